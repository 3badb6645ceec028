// The one fake file system of the tests: the real files underneath, with
// any failure a test wants made through the FileOps seam. Free of the test
// framework, so the fuzz targets use it too.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "league/file_system.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace scorvale::test {

class FakeDisk : public FileOps {
public:
    // Failures below touch only paths that contain this (every path when empty).
    std::string failOn;
    bool failCreate = false, failFlush = false, failRename = false, failRemove = false;
    int error = EACCES;        // the error of those failures
    long failAfterBytes = -1;  // each matching file takes this many bytes, then fails with fullError
    long byteBudget = -1;      // all files together take this many bytes, then fail with fullError
    int fullError = ENOSPC;
    long failOperation = -1;  // the operation of this number (creates, renames, removes, from 0) fails
    int operationError = EIO;
    bool sync = true;  // false: flushes skip the disk, for tests that save thousands of times
    // Called with each operation's number before it runs (a test may end the process there).
    std::function<void(long)> beforeOperation;

    long operations = 0;
    long bytesWritten = 0;

    std::unique_ptr<OutputFile> create(const std::string& path, int& err) override {
        if (const int e = step(failCreate, path); e != 0) {
            err = e;
            return nullptr;
        }
        std::unique_ptr<OutputFile> real = realFileOps().create(path, err);
        if (!real) return nullptr;
        return std::make_unique<File>(std::move(real), *this, matches(path));
    }
    int rename(const std::string& from, const std::string& to) override {
        if (const int e = step(failRename, from); e != 0) return e;
        return sync ? realFileOps().rename(from, to) : plainRename(from, to);
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (const int e = step(failRename, from); e != 0) return e;
        return realFileOps().renameNoReplace(from, to);
    }
    int remove(const std::string& path) override {
        if (const int e = step(failRemove, path); e != 0) return e;
        return realFileOps().remove(path);
    }
    int syncFileSystem(const std::string& path) override { return sync ? realFileOps().syncFileSystem(path) : 0; }

private:
    bool matches(const std::string& path) const { return failOn.empty() || path.find(failOn) != std::string::npos; }

    int step(bool failHere, const std::string& path) {
        const long n = operations++;
        if (beforeOperation) beforeOperation(n);
        if (n == failOperation) return operationError;
        return failHere && matches(path) ? error : 0;
    }

    // Replaces `to` as the real rename does, without waiting for the disk.
    // (The C library's rename on Windows refuses an existing target.)
    static int plainRename(const std::string& from, const std::string& to) {
#ifdef _WIN32
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : static_cast<int>(GetLastError());
#else
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
    }

    class File : public OutputFile {
    public:
        File(std::unique_ptr<OutputFile> real, FakeDisk& disk, bool matching)
            : real_(std::move(real)), disk_(disk), matching_(matching) {}
        int write(std::string_view data) override {
            long room = static_cast<long>(data.size());
            if (matching_ && disk_.failAfterBytes >= 0)
                room = std::min(room, std::max(0L, disk_.failAfterBytes - written_));
            if (disk_.byteBudget >= 0) room = std::min(room, std::max(0L, disk_.byteBudget - disk_.bytesWritten));
            const int e = real_->write(data.substr(0, static_cast<std::size_t>(room)));
            written_ += room;
            disk_.bytesWritten += room;
            if (e != 0) return e;
            return room < static_cast<long>(data.size()) ? disk_.fullError : 0;
        }
        int flush() override {
            if (matching_ && disk_.failFlush) return disk_.error;
            return disk_.sync ? real_->flush() : 0;
        }
        int close() override { return real_->close(); }
        int copyPermissionsFrom(const std::string& model) override { return real_->copyPermissionsFrom(model); }

    private:
        std::unique_ptr<OutputFile> real_;
        FakeDisk& disk_;
        bool matching_;
        long written_ = 0;
    };
};

}  // namespace scorvale::test
