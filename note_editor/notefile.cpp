#include "notefile.h"

#include <QFile>

#include "core/automationerror.h"
#include "core/cp1252.h"
#include "richtext/richtextbox.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "system/filefaults.h"

ctl::TextFile::Encoding loadNoteFile(ctl::RichTextBox *box, const QString &path, bool plain)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ctl::raiseError(75, file.errorString());
    const QByteArray bytes = file.readAll();
    if (plain) {
        box->LoadFile(path, ctl::RichTextBox::TextFile);
        return ctl::TextFile::decode(bytes).encoding;
    }
    if (!ctl::RtfReader::read(bytes, box->document()))
        ctl::raiseError(321, QStringLiteral("Invalid file format"));
    box->setFileName(path);
    box->setSelStart(0); // a loaded note is edited from its start
    return ctl::TextFile::Encoding::Windows1252;
}

void saveNoteFile(ctl::RichTextBox *box, const QString &path, bool plain,
                  ctl::TextFile::Encoding encoding)
{
    const QByteArray bytes = plain ? ctl::TextFile::encode(box->Text(), encoding)
                                   : ctl::RtfWriter::write(box->document());
    QString error;
    if (!ctl::FileLayer::writeFile(path, bytes, &error))
        ctl::raiseError(75, error);
}

QString noteRtfText(const ctl::RichTextBox *box)
{
    return ctl::fromCp1252(ctl::RtfWriter::write(box->document()));
}

void setNoteRtfText(ctl::RichTextBox *box, const QString &rtf)
{
    ctl::RtfReader::read(ctl::toCp1252(rtf), box->document());
}
