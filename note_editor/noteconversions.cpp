// Converting the note between RTF and plain text, into the file of the other extension.
#include <QFileInfo>
#include <QLabel>

#include "core/automationerror.h"
#include "core/cp1252.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/messagebox.h"
#include "notefile.h"
#include "notemessage.h"
#include "notepaths.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"
#include "system/filelayer.h"

namespace {

// Plain text in Windows-1252 when every character has a byte there, else in UTF-8, so that no
// character of the note is lost.
ctl::TextFile::Encoding encodingFor(const QString &text)
{
    for (const QChar c : text)
        if (ctl::unicodeToCp1252(c.unicode()) < 0)
            return ctl::TextFile::Encoding::Utf8;
    return ctl::TextFile::Encoding::Windows1252;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

void NoteWindow::prepareConversions()
{
    const bool rtf = etatNote().ExtFch == QLatin1String("rtf");
    m_popup.setEnabled(CommandId::RichTextText, rtf);
    m_popup.setEnabled(CommandId::TextRichText, !rtf);
}

bool NoteWindow::mayReplace(const QString &path)
{
    if (!QFileInfo(path).isFile() || m_produced.contains(absolute(path)))
        return true;
    return askReplace(path);
}

bool NoteWindow::askReplace(const QString &path)
{
    return noteMessage(QStringLiteral("Le fichier\r\n") + path +
                           QStringLiteral("\r\nexiste déjà. Le remplacer ?"),
                       ctl::MsgBoxStyle::YesNo | ctl::MsgBoxStyle::Exclamation,
                       QStringLiteral("Attention")) == ctl::MsgBoxResult::Yes;
}

void NoteWindow::convertNote(bool toRtf)
{
    EtatNote &e = etatNote();
    // The old file goes once the new one is written: a note that may not be changed stays.
    if (e.LectureSeule) {
        noteMessage(QStringLiteral("Fichier en 'lecture seule'\r\nAbandon de la conversion"),
                    ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
        return;
    }
    // The note handed to an outside editor comes back in its own file.
    if (handOffRunning())
        return;
    const QString extension = toRtf ? QStringLiteral("rtf") : QStringLiteral("txt");
    const QString oldPath = e.CheminFch;
    const QString newPath = ChmExts(oldPath, extension);
    if (newPath.isEmpty())
        return;
    const bool samePath = absolute(newPath) == absolute(oldPath);
    if (!samePath && !mayReplace(newPath))
        return;
    // A write that fails raises before anything changed: file, path, label and box stay.
    const ctl::TextFile::Encoding encoding =
        toRtf ? ctl::TextFile::Encoding::Windows1252 : encodingFor(m_box->Text());
    saveNoteFile(m_box, newPath, !toRtf, encoding);
    markProduced(newPath);
    m_encoding = loadNoteFile(m_box, newPath, !toRtf);
    e.ExtFch = extension;
    m_format->setText(QString::fromUtf8(toRtf ? flavour().formatRtf : flavour().formatTxt));
    m_estModifie = false;
    if (QFileInfo::exists(newPath)) {
        e.CheminFch = newPath;
        m_statusPanel->setText(EspDvtDer(e.CheminFch));
        if (!samePath) {
            QString error;
            if (!ctl::FileLayer::removeFile(oldPath, true, &error))
                ctl::raiseError(75, error);
        }
    }
}
