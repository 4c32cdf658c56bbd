#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include "controlrt_export.h"
#include "propertybag.h"

namespace ctl {

// One control as a form file keeps it.
struct FormControl {
    QString className;
    QString name;
    QRect geometryTwips;
    PropertyBag bag;
};

// A form file: the controls on a form with their saved properties (JSON).
class CONTROLRT_EXPORT FormFile {
public:
    // Error 75 when the file cannot be written (the old file stays as it was).
    static void save(const QString &path, const QList<FormControl> &controls);
    // Error 53 when missing, 75 when it cannot be read (a FIFO or device is not read), 13 when
    // it is not a form file, 6 when a control's geometry is out of range.
    static QList<FormControl> load(const QString &path);
    // The controls of a form file's bytes (`path` names it in errors), with load's errors.
    static QList<FormControl> parse(const QByteArray &bytes, const QString &path);
};

} // namespace ctl
