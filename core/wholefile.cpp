// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int FileCalls::create(const char *path, mode_t mode)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t FileCalls::write(int fd, const char *data, size_t size)
{
    return ::write(fd, data, size);
}

int FileCalls::sync(int fd)
{
    return ::fsync(fd);
}

off_t FileCalls::size(int fd)
{
    struct stat status
    {
    };
    return ::fstat(fd, &status) == 0 ? status.st_size : -1;
}

int FileCalls::flush(int fd)
{
    return ::close(fd);
}

int FileCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

FileCalls &FileCalls::system()
{
    static FileCalls calls;
    return calls;
}

namespace {

// The new file, removed unless it took the place of the old one.
class NewFile
{
public:
    NewFile(FileCalls &calls, const QByteArray &target) : calls_(calls)
    {
        static std::atomic<unsigned> counter{0};
        // Named after the target, so that a file left by a killed run is
        // recognised for what it is; unique among the runs and the calls.
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = target + '.' + QByteArray::number(::getpid()) + '-' +
                    QByteArray::number(counter++) + ".tmp";
            fd_ = calls_.create(name_.constData(), 0666);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
    }
    ~NewFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlink(name_.constData());
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    int fd() const { return fd_; }
    const QByteArray &name() const { return name_; }
    // Closed by the caller, whether or not the close succeeded.
    void closed() { fd_ = -1; }
    void keep() { kept_ = true; }

private:
    FileCalls &calls_;
    QByteArray name_;
    int fd_ = -1;
    bool kept_ = false;
};

WriteFailure failed(WriteFailure::Step step, int error)
{
    // A call that fails without saying why is taken for a device that failed.
    return {step, error ? error : EIO};
}

} // namespace

WriteFailure writeWholeFile(const QString &path, QByteArrayView bytes, FileCalls &calls,
                            const std::function<void()> &beforeRename)
{
    // A link is followed, as the learner who made it means: the file it
    // names is replaced, and the link stays.
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QByteArray target = QFile::encodeName(info.isSymLink() ? path : info.filePath());
    NewFile file(calls, target);
    if (file.fd() < 0)
        return failed(WriteFailure::Create, errno);
    // The new file is as open to others as the one it replaces.
    if (struct stat old{}; ::stat(target.constData(), &old) == 0)
        ::fchmod(file.fd(), old.st_mode & 07777);

    const char *data = bytes.data();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        errno = 0;
        const ssize_t written = calls.write(file.fd(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        // Nothing written and no error is a disk that took no more.
        if (written <= 0)
            return failed(WriteFailure::Write, written == 0 ? ENOSPC : errno);
        data += written;
        left -= size_t(written);
    }
    if (calls.sync(file.fd()) != 0)
        return failed(WriteFailure::Sync, errno);
    errno = 0;
    if (calls.size(file.fd()) != off_t(bytes.size()))
        return failed(WriteFailure::Size, errno);
    const int fd = file.fd();
    file.closed();
    if (calls.flush(fd) != 0)
        return failed(WriteFailure::Flush, errno);
    if (beforeRename)
        beforeRename();
    if (calls.rename(file.name().constData(), target.constData()) != 0)
        return failed(WriteFailure::Rename, errno);
    file.keep();

    // The rename itself reaches the disk with its folder. Should that fail,
    // a crash leaves the old file or the new one, both whole: nothing to tell.
    const QByteArray folder = QFile::encodeName(QFileInfo(info.filePath()).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

namespace {

class WholeFile
{
    Q_DECLARE_TR_FUNCTIONS(WholeFile)
};

} // namespace

QString reasonOf(const WriteFailure &failure)
{
    if (failure.step == WriteFailure::Size)
        return WholeFile::tr("le fichier écrit est incomplet");
    switch (failure.error) {
    case ENOSPC:
        return WholeFile::tr("le disque est plein");
    case EDQUOT:
        return WholeFile::tr("le quota du disque est atteint");
    case EROFS:
    case EACCES:
    case EPERM:
        return WholeFile::tr("le dossier est en lecture seule");
    default:
        return WholeFile::tr("erreur du système : %1")
            .arg(QString::fromLocal8Bit(std::strerror(failure.error)));
    }
}

void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral(R"(\.(\d+)-\d+\.tmp)")));
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList({target.fileName() + QStringLiteral(".*.tmp")},
                                                QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = leftover.match(name);
        bool number = false;
        const pid_t pid = match.hasMatch() ? pid_t(match.captured(1).toLongLong(&number)) : 0;
        if (number && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}
