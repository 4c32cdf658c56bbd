#include "supportlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "extratorderesfile.h"
#include "system/folders.h"

namespace {

const QString kFileName = QStringLiteral("~jxcrc32.so");
// How far the file's size may stray from the carried copy's and still count as installed.
constexpr qint64 kSizeTolerance = 2;

QMutex loadMutex;
// Loaded libraries by path; a library stays loaded for the life of the process.
std::map<QString, SupportFunctions> &loadedLibraries()
{
    static std::map<QString, SupportFunctions> loaded;
    return loaded;
}

// The folder exists, is a folder and belongs to the user; write access for others is taken away.
bool isUsersOwnFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const mode_t othersWrite = S_IWGRP | S_IWOTH;
    if ((st.st_mode & othersWrite) == 0)
        return true;
    return ::chmod(path.constData(), (st.st_mode & 07777) & ~othersWrite) == 0;
}

bool sizeAccepted(const QString &path, qint64 carriedSize)
{
    const QFileInfo info(path);
    return info.isFile() && qAbs(info.size() - carriedSize) <= kSizeTolerance;
}

bool contentEquals(const QString &path, const QByteArray &carried)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != carried.size())
        return false;
    return file.readAll() == carried;
}

} // namespace

QString SupportLibrary::pathIn(const QString &folder)
{
    return ctl::joinPath(folder, kFileName);
}

bool SupportLibrary::install(const QString &folder)
{
    using namespace ExtratorDeResFile;
    if (!isUsersOwnFolder(folder))
        return false;
    const QString path = pathIn(folder);
    const qint64 carriedSize = ResourceData(kSupportLibrary).size();
    if (!QFileInfo::exists(path) && ExtractResToFile(kSupportLibrary, path) != 0)
        return false;
    if (sizeAccepted(path, carriedSize))
        return true;
    return ExtractResToFile(kSupportLibrary, path) == 0 && sizeAccepted(path, carriedSize);
}

const SupportFunctions *SupportLibrary::load(const QString &folder)
{
    using namespace ExtratorDeResFile;
    const QString path = QFileInfo(pathIn(folder)).absoluteFilePath();
    QMutexLocker lock(&loadMutex);
    auto &loaded = loadedLibraries();
    if (auto it = loaded.find(path); it != loaded.end())
        return &it->second;

    if (!install(folder))
        return nullptr;
    const QByteArray carried = ResourceData(kSupportLibrary);
    if (!contentEquals(path, carried) &&
        (ExtractResToFile(kSupportLibrary, path) != 0 || !contentEquals(path, carried)))
        return nullptr;

    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    SupportFunctions functions;
    functions.crc32 = reinterpret_cast<ChecksumFunction>(::dlsym(handle, "crc32"));
    functions.adler32 = reinterpret_cast<ChecksumFunction>(::dlsym(handle, "adler32"));
    if (!functions.crc32 || !functions.adler32) {
        ::dlclose(handle);
        return nullptr;
    }
    return &loaded.emplace(path, functions).first->second;
}
