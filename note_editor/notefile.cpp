#include "notefile.h"

#include <QFile>

#include "core/automationerror.h"
#include "richtext/box/richtextbox.h"
#include "system/filelayer.h"

ctl::TextFile::Encoding loadNoteFile(ctl::RichTextBox *box, const QString &path, bool plain)
{
    box->LoadFile(path, plain ? ctl::RichTextBox::TextFile : ctl::RichTextBox::RtfFile);
    // The box reads the encoding from the bytes; the save writes them back in it.
    return plain ? box->textEncoding() : ctl::TextFile::Encoding::Windows1252;
}

void saveNoteFile(ctl::RichTextBox *box, const QString &path, bool plain,
                  ctl::TextFile::Encoding encoding)
{
    // A text no encoding holds as it stands is refused before the file is touched.
    writeNoteFile(path, noteFileBytes(box, plain, encoding));
}

QByteArray noteFileBytes(ctl::RichTextBox *box, bool plain, ctl::TextFile::Encoding encoding)
{
    return box->fileBytes(plain ? ctl::RichTextBox::TextFile : ctl::RichTextBox::RtfFile, encoding);
}

void writeNoteFile(const QString &path, const QByteArray &bytes)
{
    // Through the file layer rather than the box's own SaveFile, so that every write of a note
    // passes the same atomic path (and the fault hook the tests use).
    QString error;
    if (!ctl::FileLayer::writeFile(path, bytes, &error))
        ctl::raiseError(75, error);
}
