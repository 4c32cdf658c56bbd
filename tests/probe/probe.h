#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include "automation/control.h"

// A control that exists only to prove the chain from a host script to a control and back:
// properties, optional arguments, arrays with bounds, by-reference arguments and events,
// errors, message boxes and the property bag.
namespace ctl {
class Picture;
}

class Probe : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_CLASSINFO("Published:EstCorrige", "EstCorrigé")
    Q_CLASSINFO("PropertyPages", "Legende;StandardPicture")
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(short Count READ Count WRITE setCount)
    Q_PROPERTY(bool EstCorrige MEMBER m_corrected)
    // Two picture properties (a picture object, or Nothing to clear), for the picture page.
    Q_PROPERTY(QVariant Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QVariant Icon READ Icon WRITE setIcon)
public:
    explicit Probe(QWidget *parent = nullptr);
    ~Probe() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    short Count() const { return m_count; }
    void setCount(short count);
    QVariant Picture() const;
    void setPicture(const QVariant &picture);
    QVariant Icon() const;
    void setIcon(const QVariant &picture);

    // "Bonjour NAME" and the suffix when one is given.
    Q_INVOKABLE QString Greet(const QString &name, const QVariant &suffix = QVariant()) const;
    // The squares 1..n in an array indexed from 1.
    Q_INVOKABLE QVariant Squares(short n) const;
    // A (0 To 3, 1 To 3) table of i*10+j.
    Q_INVOKABLE QVariant Grid() const;
    // Raises the automation error `number`.
    Q_INVOKABLE void Fail(int number) const;
    // Types `text`, raising KeyPress for each character; the text the box ends up with.
    Q_INVOKABLE QString Type(const QString &text);
    // Asks a yes/no question; the answer's code.
    Q_INVOKABLE int Ask(const QString &prompt) const;
    // A property with an argument, and a write-only one.
    Q_INVOKABLE QString Item(short index) const;
    Q_INVOKABLE void let_Item(short index, const QString &value);
    Q_INVOKABLE void let_Secret(const QString &value) { m_secret = value; }
    Q_INVOKABLE int SecretLength() const { return int(m_secret.size()); }
    // Takes the first `count` characters off `text` and returns them; `taken`, optional,
    // receives how many there were.
    Q_INVOKABLE QString Take(QString &text, short count, QVariant &taken);
    // How many times the container was told of a change.
    Q_INVOKABLE int Terminations() const;

    void InitProperties() override;
    void ReadProperties(ctl::PropertyBag &bag) override;
    void WriteProperties(ctl::PropertyBag &bag) override;

signals:
    void KeyPress(short &KeyAscii);
    void Changed(const QString &what);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    short m_count = 0;
    bool m_corrected = false;
    QString m_items[4];
    QString m_secret;
    ctl::Picture *m_picture;
    ctl::Picture *m_icon;
};
