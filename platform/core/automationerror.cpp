/*
 * Builds the automation exception and the standard texts for error numbers. The what() text "Error
 * N: description" is built once, in UTF-8, in the constructor, so what() can hand out a pointer
 * that lives as long as the exception. raiseError is the one path that throws, and it fills an
 * empty description from standardErrorText.
 */
#include "automationerror.h"

namespace ctl {

// m_what reads the member m_description, not the moved-from parameter; this works because
// m_description is declared, and so initialised, before m_what.
AutomationError::AutomationError(int number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_what(QStringLiteral("Error %1: %2").arg(number).arg(m_description).toUtf8())
{}

// Any number not listed gets the generic application-defined text.
QString standardErrorText(int number)
{
    switch (number) {
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 70:
        return QStringLiteral("Permission denied");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 438:
        return QStringLiteral("Object doesn't support this property or method");
    case 449:
        return QStringLiteral("Argument not optional");
    case 450:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void raiseError(int number, const QString &description, const QString &source)
{
    // An empty description, given or defaulted, takes the standard text, so raiseError(6) carries
    // "Overflow".
    throw AutomationError(number, description.isEmpty() ? standardErrorText(number) : description,
                          source);
}

} // namespace ctl
