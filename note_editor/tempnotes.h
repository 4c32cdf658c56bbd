#pragma once

#include <QString>

// The temporary files that hold a text note while the editor window is open. Each is created
// new and exclusively in the run time's private temporary folder, under a name no other editor
// uses, and is deleted when the window closes.

// Creates a new empty temporary note file "TmpFl<part>…<.extension>" and returns its path; an
// empty path when it cannot be created.
QString ChmFichTemp(const QString &part, const QString &extension);
QString ChmTempTxt();
QString ChmTempRtf();

// Writes the text into the file exactly as it is: RTF in Windows-1252, as RTF files are; plain
// text in UTF-8, which the rich text box reads back as such. False when it cannot be written,
// or when the text holds half of a surrogate pair alone, which no file holds as it stands.
bool EcrireTexteFich(const QString &text, const QString &path);
