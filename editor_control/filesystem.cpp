/*
 * Gives the file service its answers with Qt: the last component of a path, whether a path names a
 * file rather than a folder, and the decoded lines of a text file.
 */
#include "filesystem.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/automationerror.h"
#include "richtext/textfile.h"
#include "system/settingsfiles.h"

QString FileSystem::GetFileName(const QString &path) const
{
    // Trailing '/' are stepped over first, then the text after the last '/' before them is kept:
    // "a/b/" gives "b", and "abc", with no '/', gives all of it.
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

bool FileSystem::FileExists(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QStringList FileSystem::ReadLines(const QString &path) const
{
    if (!FileExists(path))
        ctl::raiseError(53, QStringLiteral("File not found"));
    QByteArray bytes;
    if (!ctl::readSettingsFile(path, &bytes))
        ctl::raiseError(75, QStringLiteral("Path/File access error"));
    const QString text = ctl::TextFile::decode(bytes).text;
    static const QRegularExpression ends(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(ends);
    // Splitting "a\r\nb\n" gives "a", "b" and an empty piece, which is dropped; an empty file
    // leaves no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
