#pragma once

#include <QByteArray>
#include <QString>

#include "richtext/textfile.h"

namespace ctl {
class RichTextBox;
}

// The note's file and text through the editor's rich text box: a plain-text file in the encoding
// it came in, or an RTF document.

// Loads the file into the box; the encoding of a plain-text file, to save it back the same way.
// A file that cannot be read, or is no RTF where RTF is expected, raises an automation error.
ctl::TextFile::Encoding loadNoteFile(ctl::RichTextBox *box, const QString &path, bool plain);

// Writes the box into the file through the file layer: atomically, so a write that fails
// (raised as error 75) leaves the file as it was.
void saveNoteFile(ctl::RichTextBox *box, const QString &path, bool plain,
                  ctl::TextFile::Encoding encoding);
// The two halves of saveNoteFile: the bytes the box's text is saved as (a text no encoding
// holds as it stands raises an automation error), and their write.
QByteArray noteFileBytes(ctl::RichTextBox *box, bool plain, ctl::TextFile::Encoding encoding);
void writeNoteFile(const QString &path, const QByteArray &bytes);
