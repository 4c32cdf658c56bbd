#include "supportlibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "extratorderesfile.h"
#include "system/filelayer.h"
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

// The installed file, opened without following a link at its name. It is trusted only as a
// regular file of the user's with no other name: a link or a hard link someone planted while
// the folder was open to others could lead a write or a load to a file they choose.
class InstalledFile {
public:
    enum class State { Missing, Foreign, Open };

    explicit InstalledFile(const QString &path)
    {
        m_fd = ctl::FileLayer::openRegularFile(path, false, &m_stat);
        if (m_fd < 0) {
            m_state = errno == ENOENT ? State::Missing : State::Foreign;
            return;
        }
        if (m_stat.st_uid != ::geteuid() || m_stat.st_nlink != 1)
            m_state = State::Foreign;
        else
            m_state = State::Open;
    }
    ~InstalledFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InstalledFile(const InstalledFile &) = delete;
    InstalledFile &operator=(const InstalledFile &) = delete;

    State state() const { return m_state; }
    qint64 size() const { return qint64(m_stat.st_size); }
    int descriptor() const { return m_fd; }

    // The whole content, read through the descriptor that was checked.
    QByteArray content() const
    {
        QByteArray out(qsizetype(m_stat.st_size), Qt::Uninitialized);
        qint64 done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(m_fd, out.data() + done, size_t(out.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return {};
            done += n;
        }
        return out;
    }

private:
    int m_fd = -1;
    State m_state = State::Missing;
    struct stat m_stat {};
};

// Writes the carried copy in place of whatever stands at `path`. Something that is not the
// user's own file is removed first (the name unlinked, never written through).
bool installAfresh(const QString &path, InstalledFile::State state)
{
    const QByteArray name = QFile::encodeName(path);
    if (state == InstalledFile::State::Foreign && ::unlink(name.constData()) != 0 &&
        errno != ENOENT)
        return false;
    return ctl::FileLayer::replaceFile(
        path, ExtratorDeResFile::ResourceData(ExtratorDeResFile::kSupportLibrary));
}

// Writes `bytes` into a new file at `path`, readable and runnable by the user alone.
bool writeNewFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IXUSR);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return ::close(fd) == 0 && done == bytes.size();
}

// Loads `bytes` from a copy of our own where no descriptor can be named: a new folder only the
// user may enter, made in `folder` (the user's own, closed to others), holds it while it is
// loaded; both go at once, the library staying mapped.
void *loadPrivateCopy(const QString &folder, const QByteArray &bytes)
{
    QByteArray copyFolder = QFile::encodeName(folder) + "/~jxcrc32-XXXXXX";
    if (!::mkdtemp(copyFolder.data()))
        return nullptr;
    const QByteArray copy = copyFolder + '/' + QFile::encodeName(kFileName);
    void *handle = nullptr;
    if (writeNewFile(copy, bytes))
        handle = ::dlopen(copy.constData(), RTLD_NOW | RTLD_LOCAL);
    ::unlink(copy.constData());
    ::rmdir(copyFolder.constData());
    return handle;
}

// Loads the very file whose bytes were compared: through its descriptor, no name looked up
// again. Where /proc does not show the process's descriptors (a minimal container, a chroot)
// or refuses them, the same bytes are loaded from a private copy.
void *loadCompared(const InstalledFile &file, const QString &folder, const QByteArray &bytes)
{
    const QByteArray byDescriptor = "/proc/self/fd/" + QByteArray::number(file.descriptor());
    const int reopened = ::open(byDescriptor.constData(), O_RDONLY | O_CLOEXEC);
    if (reopened < 0) {
        const bool noDescriptors = errno == ENOENT || errno == ENOTDIR || errno == EACCES;
        return noDescriptors ? loadPrivateCopy(folder, bytes) : nullptr;
    }
    ::close(reopened);
    return ::dlopen(byDescriptor.constData(), RTLD_NOW | RTLD_LOCAL);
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
    const auto accepted = [&] {
        const InstalledFile file(path);
        return file.state() == InstalledFile::State::Open &&
               qAbs(file.size() - carriedSize) <= kSizeTolerance;
    };
    InstalledFile::State state;
    {
        const InstalledFile file(path);
        state = file.state();
        if (state == InstalledFile::State::Open &&
            qAbs(file.size() - carriedSize) <= kSizeTolerance)
            return true;
    }
    return installAfresh(path, state) && accepted();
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
    auto file = std::make_unique<InstalledFile>(path);
    if (file->state() != InstalledFile::State::Open || file->content() != carried) {
        const InstalledFile::State state = file->state();
        file.reset();
        if (!installAfresh(path, state))
            return nullptr;
        file = std::make_unique<InstalledFile>(path);
        if (file->state() != InstalledFile::State::Open || file->content() != carried)
            return nullptr;
    }

    void *handle = loadCompared(*file, folder, carried);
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
