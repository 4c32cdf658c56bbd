#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QVariant>

class QJSManagedValue;

// Turns a script value into the variant a control receives, in one walk that is bounded
// before it grows: a value that holds itself or nests more than 64 deep is error 5; more than
// a million elements in all (a part shared by several places counts at each of them, as the
// control would receive it), or one array longer than that, is error 7 before any element is
// read; a value with no variant form (a symbol, a function, a regular expression, a proxy a
// script made, a member whose getter throws) is error 13. No script code runs during the
// walk but plain getters of the value's own members.
class ScriptVariant {
public:
    static constexpr qsizetype kMaxNesting = 64;
    static constexpr qsizetype kMaxElements = 1000000;

    // `classify` answers, for an object: true for a proxy a script made, the raw object behind
    // a control's script face, undefined for anything else.
    ScriptVariant(QJSEngine &engine, QJSValue classify);

    QVariant convert(const QJSValue &value);
    // True for a by-reference argument: a plain object with its own `value`.
    bool isBox(const QJSValue &value);
    // The variant of a box's `value`.
    QVariant convertBoxed(const QJSValue &box);

private:
    QVariant convertArray(const QJSManagedValue &array, const QJSValue &value);
    QVariant convertObject(const QJSManagedValue &object, const QJSValue &value);
    // A member as read: a getter that threw leaves no value.
    QJSValue checked(QJSValue member);
    void enter(const QJSValue &container);
    void count(double elements);

    QJSEngine &m_engine;
    QJSValue m_classify;
    QList<QJSValue> m_open; // the containers between the outermost and the one being read
    double m_elements = 0;
};
