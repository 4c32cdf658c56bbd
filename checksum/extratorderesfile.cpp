/*
 * Maps resource numbers to files compiled into the program's Qt resources (the ":/" paths) and
 * reads them whole. It writes them out through FileLayer, and TempFolder gives the folder they go
 * to.
 */
#include "extratorderesfile.h"

#include <QDir>
#include <QFile>

#include "system/filelayer.h"
#include "system/folders.h"

namespace ExtratorDeResFile {

namespace {

struct Resource {
    int number;
    const char *path;
};

// A number not in this table gives empty data.
constexpr Resource kResources[] = {
    {kSupportLibrary, ":/jxcrc/jxcrc32.so"},
    {kHelpFile, ":/jxcrc/jxcrc.hlp"},
};

} // namespace

QByteArray ResourceData(int number)
{
    for (const Resource &r : kResources) {
        if (r.number != number)
            continue;
        QFile file(QString::fromLatin1(r.path));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    return {};
}

int ExtractResToFile(int number, const QString &path)
{
    const QByteArray bytes = ResourceData(number);
    // Empty data counts as failure, so an unknown number, an unopenable resource or an empty
    // resource writes nothing.
    if (bytes.isEmpty())
        return 1;
    return ctl::FileLayer::writeFile(path, bytes) ? 0 : 1;
}

QString TempFolder()
{
    QString folder = ctl::folderPath(ctl::Folder::Temporary);
    // The separator is appended only when missing, so a folder that already ends in one does not
    // get two.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace ExtratorDeResFile
