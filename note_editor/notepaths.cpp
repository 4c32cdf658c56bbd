/*
 * Path helpers of the note editor, most of which cut or pad strings by fixed character counts.
 * isNoteFilePath also asks the disk whether a parent folder exists, and DossierTemp asks the run
 * time for its temporary folder.
 */
#include "notepaths.h"

#include <QDir>
#include <QFileInfo>

#include "system/folders.h"

bool isNoteFilePath(const QString &value)
{
    // A drive-letter path passes with no disk check: "C:\a\b.rtf" (10 characters) counts as a file
    // path even where no such drive exists.
    if (value.size() > 7 && value.mid(1, 2) == QLatin1String(":\\"))
        return true;
    if (!value.startsWith(QLatin1Char('/')) || value.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('\r')))
        return false;
    return QFileInfo(QFileInfo(value).absolutePath()).isDir();
}

QString correctionListPath(const QString &applicationPath)
{
    // cleanPath collapses the doubled separator a root folder would give ("/" + "/ListCorr.txt").
    return QDir::cleanPath(QFileInfo(applicationPath).path() + QLatin1Char('/') +
                           QStringLiteral("ListCorr.txt"));
}

QString ChmExts(const QString &Chm, const QString &Exts)
{
    if (Chm.size() < 3)
        return {};
    return Chm.left(Chm.size() - 3) + Exts;
}

QString extensionOf(const QString &path)
{
    return path.right(3).toLower();
}

QString EspDvtDer(const QString &Chm)
{
    return QStringLiteral("   ") + Chm + QStringLiteral("   ");
}

QString DossierTemp()
{
    QString folder = ctl::folderPath(ctl::Folder::Temporary);
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
