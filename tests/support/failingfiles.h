// SPDX-License-Identifier: GPL-3.0-or-later
// The calls of a whole-file write, one step of which fails as a full disk, a
// read-only folder or a failing device would.
#pragma once

#include "core/wholefile.h"

#include <cerrno>

class FailingCalls : public FileCalls
{
public:
    WriteFailure::Step step = WriteFailure::None;
    int call = 0;                // fails only the n-th call of the step; 0: every call
    int error = ENOSPC;          // 0 for a write: it takes nothing and says nothing
    bool halfFirstWrite = false; // the first write takes half of what it is given
    int failures = 0;

    FailingCalls() = default;
    FailingCalls(WriteFailure::Step failing, int errorNumber) : step(failing), error(errorNumber) {}

    int create(const char *path, mode_t mode) override
    {
        return fails(WriteFailure::Create) ? -1 : FileCalls::create(path, mode);
    }
    ssize_t write(int fd, const char *data, size_t size) override
    {
        if (fails(WriteFailure::Write))
            return error ? -1 : 0;
        if (halfFirstWrite && ++writes_ == 1)
            size /= 2;
        return FileCalls::write(fd, data, size);
    }
    int sync(int fd) override { return fails(WriteFailure::Sync) ? -1 : FileCalls::sync(fd); }
    off_t size(int fd) override
    {
        // A file shorter than was written, as a device that lost its end.
        return FileCalls::size(fd) - (fails(WriteFailure::Size) ? 1 : 0);
    }
    int flush(int fd) override
    {
        const int closed = FileCalls::flush(fd);
        return fails(WriteFailure::Flush) ? -1 : closed;
    }
    int rename(const char *from, const char *to) override
    {
        return fails(WriteFailure::Rename) ? -1 : FileCalls::rename(from, to);
    }

private:
    bool fails(WriteFailure::Step s)
    {
        if (s != step || (call != 0 && ++seen_ != call))
            return false;
        ++failures;
        errno = s == WriteFailure::Size ? 0 : error;
        return true;
    }

    int seen_ = 0;
    int writes_ = 0;
};
