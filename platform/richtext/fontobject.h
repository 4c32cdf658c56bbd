#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include "controlrt_export.h"

namespace ctl {

// A font object shared by reference: whoever holds it sees a change made through any holder
// (the rich text box applies it to its text at once).
class CONTROLRT_EXPORT FontObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(double Size READ Size WRITE setSize)
    Q_PROPERTY(bool Bold READ Bold WRITE setBold)
    Q_PROPERTY(bool Italic READ Italic WRITE setItalic)
    Q_PROPERTY(bool Underline READ Underline WRITE setUnderline)
    Q_PROPERTY(bool Strikethrough READ Strikethrough WRITE setStrikethrough)
public:
    explicit FontObject(const QFont &font = QFont(), QObject *parent = nullptr);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    QString Name() const { return m_font.family(); }
    void setName(const QString &name);
    double Size() const { return m_font.pointSizeF(); }
    void setSize(double points);
    bool Bold() const { return m_font.bold(); }
    void setBold(bool on);
    bool Italic() const { return m_font.italic(); }
    void setItalic(bool on);
    bool Underline() const { return m_font.underline(); }
    void setUnderline(bool on);
    bool Strikethrough() const { return m_font.strikeOut(); }
    void setStrikethrough(bool on);

signals:
    void changed();

private:
    QFont m_font;
};

} // namespace ctl
