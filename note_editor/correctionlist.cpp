#include "correctionlist.h"

#include <QFileInfo>

#include "replaceall.h"
#include "richtext/textfile.h"
#include "system/filelayer.h"

namespace {

const QString kSeparator = QStringLiteral("=:=");

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0x0B));
}

} // namespace

QList<Correction> readCorrections(const QString &listText)
{
    QList<Correction> corrections;
    QString text = listText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(kSeparator);
        if (at <= 0)
            continue;
        corrections << Correction{line.left(at), line.mid(at + kSeparator.size())};
    }
    return corrections;
}

void AppliquerListCorr(ctl::RichTextBox *box, const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    if (!ctl::FileLayer::readFile(path, &bytes))
        return;
    for (const Correction &c : readCorrections(ctl::TextFile::decode(bytes).text))
        RA(box, c.erroneous, c.corrected);
}

QString correctionRefusal(const QString &erroneous, const QString &corrected)
{
    if (erroneous.isEmpty())
        return QStringLiteral("Le texte erroné est vide.");
    if (holdsLineBreak(erroneous) || holdsLineBreak(corrected))
        return QStringLiteral("Une correction tient sur une seule ligne.");
    if (erroneous.contains(kSeparator))
        return QStringLiteral("Le texte erroné ne peut contenir \"=:=\".");
    return {};
}

bool appendCorrection(const QString &path, const QString &erroneous, const QString &corrected,
                      QString *error)
{
    ctl::TextFile::Decoded list;
    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        if (!ctl::FileLayer::readFile(path, &bytes, error))
            return false;
        list = ctl::TextFile::decode(bytes);
    }
    // A list whose last line has no end gets one first, so the new line stands on its own.
    if (!list.text.isEmpty() && !list.text.endsWith(QLatin1Char('\n')))
        list.text += QLatin1String("\r\n");
    list.text += erroneous + kSeparator + corrected + QLatin1String("\r\n");
    // Encoded whole: a line the list's code page cannot hold turns the list to UTF-8 rather
    // than losing characters. A text no encoding holds is refused, the list left as it was.
    QString refused;
    const QByteArray bytes = ctl::TextFile::encode(list.text, list.encoding, &refused);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    return ctl::FileLayer::writeFile(path, bytes, error);
}
