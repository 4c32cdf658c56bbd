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

// Whether an evaluation that gave `trace` ended by a throw: a thrown value, and an error of the
// script's syntax, come with the stack they were thrown from (at least the program's own
// place); a program that ran to its end gives its last statement's value with none, an `Error`
// as well as anything else.
bool scriptThrew(const QStringList &trace);

// How the host tells what a script threw: "Error N: DESCRIPTION" for an automation error (a value
// with a numeric `number`), "Error: WHAT" for anything else (an object the script made as its
// JSON); then, on a line of its own, where it arose, as far as that is known:
// "    at MEMBER, FILE line N", the member that raised it and the line of one of `scriptFiles`
// nearest to it on the stack.
QString scriptErrorText(QJSEngine &engine, const ScriptThrow &thrown,
                        const QStringList &scriptFiles);
