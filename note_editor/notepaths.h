#pragma once

#include <QString>

// Path routines of the note editor.

// Whether a note value names a file: a drive-letter path longer than 7 characters (":\" as its
// 2nd and 3rd characters), or an absolute path of this system ("/" first, no line break) whose
// parent folder exists. Everything else is the note's text.
bool isNoteFilePath(const QString &value);

// Where the correction list lives for a host application path: its folder and "ListCorr.txt".
QString correctionListPath(const QString &applicationPath);

// The path with its last three characters replaced by `Exts` (a new extension without a dot);
// empty for a path shorter than three characters.
QString ChmExts(const QString &Chm, const QString &Exts);

// The last three characters of a path in lower case: "rtf", "txt" or another extension.
QString extensionOf(const QString &path);

// Three blanks, the text, three blanks (the status bar's path).
QString EspDvtDer(const QString &Chm);

// The run time's private temporary folder, without a trailing separator.
QString DossierTemp();
