/*
 * Builds and opens mailto links, strips substrings, joins sound paths and plays WAV files. state()
 * gives each thread its own DialogState, which is created on that thread's first call and shared
 * by all its callers.
 */
#include "mmain.h"

#include "media/soundplayer.h"
#include "system/folders.h"
#include "system/opener.h"

namespace mMain {

namespace {

// Characters a mailto link carries as they are (RFC 3986 unreserved); the address keeps
// also the delimiters an address may hold ("@", "," between addresses, ...).
const QByteArray kAddressKeeps = "!$'()*+,;:@";

// UTF-8 bytes outside the unreserved set and `keep` become %XX, so the result is ASCII; "é x"
// gives "%C3%A9%20x".
QString encode(const QString &text, const QByteArray &keep = {})
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

} // namespace

DialogState &state()
{
    thread_local DialogState s;
    return s;
}

QString MailLink(const QString &address, const QString &subject, const QString &body)
{
    QString plain = body;
    // Tabs become spaces before encoding, so "a\tb" goes out as "a%20b".
    plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return QStringLiteral("mailto:") + encode(address, kAddressKeeps) +
           QStringLiteral("?subject=") + encode(subject) + QStringLiteral("&body=") + encode(plain);
}

void SendMail(const QString &address, const QString &subject, const QString &body)
{
    ctl::Opener::openMailLink(MailLink(address, subject, body));
}

QString RemoveText(const QString &text, const QString &what)
{
    if (what.isEmpty())
        return text;
    return QString(text).remove(what, Qt::CaseSensitive);
}

QString MakeFullPath(const QString &fileName, const QString &folder)
{
    // An empty name gives an empty path, not the folder alone.
    if (fileName.isEmpty())
        return {};
    return ctl::joinPath(folder, fileName);
}

quint8 PlayWaveFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return 0;
    return ctl::SoundPlayer::playFile(fileName) ? 1 : 0;
}

} // namespace mMain
