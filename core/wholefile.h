// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

#include <sys/types.h>

// The system calls that writing a file whole is made of, one virtual function
// each, so that a test can fail any one of them as a full disk, a read-only
// folder or a failing device would. Each returns what the call returns and
// leaves errno set on failure.
class FileCalls
{
public:
    virtual ~FileCalls() = default;
    virtual int create(const char *path, mode_t mode);
    virtual ssize_t write(int fd, const char *data, size_t size);
    virtual int sync(int fd);
    virtual off_t size(int fd);
    // close(2), where the file system flushes what it still holds: network
    // file systems report the writes they deferred only there.
    virtual int flush(int fd);
    virtual int rename(const char *from, const char *to);

    static FileCalls &system();
};

// Why a whole-file write failed: the step and its errno.
struct WriteFailure
{
    enum Step
    {
        None,
        Create,
        Write,
        Sync,
        Size,
        Flush,
        Rename
    };
    Step step = None;
    int error = 0;
    explicit operator bool() const { return step != None; }
};

// Writes bytes as the whole of path, or leaves path as it was: into a new file
// beside it, every write checked, synced to the disk, its size checked and
// closed, then renamed over path. On any failure the new file is removed and
// the failure returned; path is untouched. beforeRename runs when all is
// written, before the rename (tests stop there). A link is followed: the file
// it names is replaced and the link kept.
WriteFailure writeWholeFile(const QString &path, QByteArrayView bytes,
                            FileCalls &calls = FileCalls::system(),
                            const std::function<void()> &beforeRename = {});

// Why a write failed, as a learner or a teacher is told (« le disque est plein »).
QString reasonOf(const WriteFailure &failure);

// Removes what writes to path left beside it when their program was killed
// before the rename: new files of programs that are no longer running.
void removeLeftovers(const QString &path);
