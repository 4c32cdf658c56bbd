/*
 * Hands documents, web links and mail links to the desktop after checking that each has the right
 * form. All three go through one helper, which in unattended mode records the request instead of
 * opening anything.
 */
#include "opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "forms/unattended.h"

namespace ctl {

namespace {

bool open(const QUrl &url, const QString &what)
{
    if (!url.isValid())
        return false;
    // After recording, unattended mode reports success, so callers see the result a real open
    // would give.
    if (Unattended::enabled()) {
        Unattended::record(
            {QStringLiteral("open"), what, url.toString(QUrl::FullyEncoded), {}, {}});
        return true;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace

bool Opener::openDocument(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // A relative path is made absolute first, because a file URL needs the full path.
    return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
                QStringLiteral("document"));
}

bool Opener::openWebLink(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))
        return false;
    return open(u, QStringLiteral("web"));
}

bool Opener::openMailLink(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (u.scheme() != QLatin1String("mailto"))
        return false;
    return open(u, QStringLiteral("mail"));
}

} // namespace ctl
