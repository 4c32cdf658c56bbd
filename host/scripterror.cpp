#include "scripterror.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QRegularExpression>
#include <QUrl>
#include <optional>

namespace {

struct Frame {
    QString file;
    int line = 0;
};

QString localFile(const QString &url)
{
    const QUrl u(url);
    return u.isLocalFile() ? u.toLocalFile() : url;
}

// An error object's own stack ("function@file:line", innermost first), then the place its
// `fileName` and `lineNumber` give (all an error of syntax has).
QList<Frame> errorFrames(const QJSValue &error)
{
    QList<Frame> frames;
    if (!error.isObject())
        return frames;
    for (const QString &frame : error.property("stack").toString().split(QLatin1Char('\n'))) {
        const qsizetype colon = frame.lastIndexOf(QLatin1Char(':'));
        const qsizetype at = frame.indexOf(QLatin1Char('@'));
        bool isLine = false;
        const int line = colon < 0 ? 0 : frame.mid(colon + 1).toInt(&isLine);
        if (at >= 0 && at < colon && isLine)
            frames << Frame{localFile(frame.mid(at + 1, colon - at - 1)), line};
    }
    if (error.property("lineNumber").isNumber())
        frames << Frame{localFile(error.property("fileName").toString()),
                        error.property("lineNumber").toInt()};
    return frames;
}

// The engine's stack where a value was thrown ("function:line:column:file", the column -1
// where the engine does not know it).
QList<Frame> traceFrames(const QStringList &trace)
{
    static const QRegularExpression pattern(QStringLiteral("^.*?:(\\d+):-?\\d+:(.*)$"));
    QList<Frame> frames;
    for (const QString &frame : trace)
        if (const QRegularExpressionMatch m = pattern.match(frame); m.hasMatch())
            frames << Frame{localFile(m.captured(2)), m.captured(1).toInt()};
    return frames;
}

// "FILE line N" of the first frame in one of the scripts' files, or empty.
QString scriptPlace(const QList<Frame> &frames, const QStringList &scriptFiles)
{
    for (const Frame &f : frames)
        if (!f.file.isEmpty() && scriptFiles.contains(QFileInfo(f.file).absoluteFilePath()))
            return QStringLiteral("%1 line %2").arg(f.file).arg(f.line);
    return {};
}

// The value as the script's own String(value) makes it, or nothing when that throws (a
// `toString` that throws, say): the engine would give the inner error's text in its place.
std::optional<QString> scriptString(QJSEngine &engine, const QJSValue &value)
{
    const QJSValue text = engine.globalObject().property("String").call({value});
    return text.isString() ? std::optional(text.toString()) : std::nullopt;
}

// A thrown value as text: its own string, but for an object that has none of its own (a plain
// object, one made with no prototype, one whose string cannot be made), its JSON.
QString shown(QJSEngine &engine, const QJSValue &value)
{
    if (!value.isObject())
        return value.toString();
    const QString plain = QStringLiteral("[object Object]");
    if (value.isError() || value.property("toString").isCallable())
        if (const std::optional<QString> text = scriptString(engine, value); text && text != plain)
            return *text;
    const QJSValue json =
        engine.globalObject().property("JSON").property("stringify").call({value});
    return json.isString() ? json.toString() : plain;
}

} // namespace

bool scriptThrew(const QStringList &trace)
{
    return !trace.isEmpty();
}

QString scriptErrorText(QJSEngine &engine, const ScriptThrow &thrown,
                        const QStringList &scriptFiles)
{
    const QJSValue &value = thrown.value;
    const QJSValue number = value.property("number");
    const QString text = number.isNumber() ? QStringLiteral("Error %1: %2")
                                                 .arg(number.toInt())
                                                 .arg(value.property("description").toString())
                                           : QStringLiteral("Error: %1").arg(shown(engine, value));
    QStringList where;
    if (const QJSValue member = value.property("member");
        member.isString() && !member.toString().isEmpty())
        where << member.toString();
    QString place = scriptPlace(errorFrames(value), scriptFiles);
    if (place.isEmpty())
        place = scriptPlace(traceFrames(thrown.trace), scriptFiles);
    if (!place.isEmpty())
        where << place;
    return where.isEmpty() ? text
                           : text + QStringLiteral("\n    at ") + where.join(QStringLiteral(", "));
}
