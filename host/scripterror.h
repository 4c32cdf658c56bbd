#pragma once

#include <QJSValue>
#include <QStringList>

class QJSEngine;

// What a script threw, with the engine's stack where it was thrown ("function:line:column:file",
// innermost first), as QJSEngine::evaluate reports it.
struct ScriptThrow {
    QJSValue value;
    QStringList trace;
};

// Whether an evaluation that gave `result` and `trace` ended by a throw: a thrown value comes
// with the stack it was thrown from; an error of the script's syntax, with none.
bool scriptThrew(const QJSValue &result, const QStringList &trace);

// How the host tells what a script threw: "Error N: DESCRIPTION" for an automation error (a value
// with a numeric `number`), "Error: WHAT" for anything else (an object the script made as its
// JSON); then, on a line of its own, where it arose, as far as that is known:
// "    at MEMBER, FILE line N", the member that raised it and the line of one of `scriptFiles`
// nearest to it on the stack.
QString scriptErrorText(QJSEngine &engine, const ScriptThrow &thrown,
                        const QStringList &scriptFiles);
