#pragma once

#include <QString>
#include <exception>

#include "controlrt_export.h"

namespace ctl {

// A failure the host must see: thrown inside a control, delivered to the host by dispatch.
class CONTROLRT_EXPORT AutomationError : public std::exception {
public:
    AutomationError(int number, QString description, QString source = {});

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// Raises an automation error; the description defaults to the run time's text for the number.
[[noreturn]] CONTROLRT_EXPORT void raiseError(int number, const QString &description = {},
                                              const QString &source = {});

// The run time's own description of a standard error number ("Overflow" for 6, ...).
CONTROLRT_EXPORT QString standardErrorText(int number);

} // namespace ctl
