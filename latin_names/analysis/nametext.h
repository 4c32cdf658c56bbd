#pragma once

#include <QString>

// The text routines of the name analyser: space normalising, trailing bracket groups and the
// removal of a delimited part.
namespace latin {

// The text with no-break spaces as spaces, runs of spaces as one space and no leading or
// trailing space; with `removeUnderscores`, every "___" deleted and every other "_" a space
// (which turns the pseudo-rank of a quoted cultivar back into plain text).
QString sNormEspaces(const QString &text, bool removeUnderscores);

// The text without the delimited groups at its very end; `groups` receives them in their
// order, one space apart. A group followed by other text stays in the name.
QString sExtraitCrochetsFin(const QString &open, const QString &close, const QString &text,
                            QString &groups);

// Removes the first delimited part of `text` (when its opening comes before its closing) and
// returns the text, changed or not.
QString sOteDelimite(const QString &open, const QString &close, QString &text);

} // namespace latin
