#include "league/league_lock.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "league/file_system.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace scorvale {
namespace {

std::string lockPath(const std::string& dataDir, const std::string& leagueName, const char* extension = lockExtension) {
    std::string name = leagueName;
    // ASCII letters only: a UTF-8 name's bytes stay as they are.
    for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(filesystemPath(dataDir + name + extension), ec);
    return ec ? dataDir + name + extension : pathText(p.lexically_normal());
}

// The locks this program holds, by path, with the number of objects that
// share each: a second lock of the same league within one program must not
// lock the program out of its own league (flock would refuse it).
std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
struct Held {
    int users = 0;
#ifdef _WIN32
    void* handle = nullptr;
#else
    int fd = -1;
#endif
};
std::map<std::string, Held>& held() {
    static std::map<std::string, Held> h;
    return h;
}

enum class Take { taken, busy, impossible };

#ifdef _WIN32
// A name that is a directory or a link is no lock file of ours.
bool isOddName(const std::string& path, int& err) {
    const DWORD attrs = GetFileAttributesW(widePath(path).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return false;
    if ((attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) return false;
    err = (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_DIRECTORY : ERROR_CANT_ACCESS_FILE;
    return true;
}

bool isPlainFile(HANDLE h, int& err) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        err = static_cast<int>(GetLastError());
        return false;
    }
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        err = ERROR_CANT_ACCESS_FILE;
        return false;
    }
    return true;
}

Take takeLock(const std::string& path, void*& handle, int& err) {
    if (isOddName(path, err)) return Take::impossible;
    // Gone with the last handle, as the POSIX side removes it on letting go,
    // also when the program dies.
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        err = static_cast<int>(GetLastError());
        return err == ERROR_SHARING_VIOLATION ? Take::busy : Take::impossible;
    }
    if (!isPlainFile(h, err)) {
        CloseHandle(h);
        return Take::impossible;
    }
    OVERLAPPED ov{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        err = static_cast<int>(GetLastError());
        CloseHandle(h);
        return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING ? Take::busy : Take::impossible;
    }
    // The process id, for a person who wonders who holds it.
    const std::string pid = std::to_string(currentProcessId()) + "\r\n";
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    DWORD done = 0;
    WriteFile(h, pid.data(), static_cast<DWORD>(pid.size()), &done, nullptr);
    SetEndOfFile(h);
    handle = h;
    return Take::taken;
}

void dropLock(const std::string&, void*& handle) {
    if (handle == nullptr) return;
    OVERLAPPED ov{};
    UnlockFileEx(static_cast<HANDLE>(handle), 0, 1, 0, &ov);
    CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}
#else
Take takeLock(const std::string& path, int& fdOut, int& err) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            err = errno;
            return Take::impossible;
        }
        struct stat mine {};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            err = S_ISREG(mine.st_mode) ? errno : EINVAL;
            ::close(fd);
            return Take::impossible;
        }
        int rc = 0;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            err = errno;
            ::close(fd);
            return err == EWOULDBLOCK ? Take::busy : Take::impossible;
        }
        // The holder before us removes the file as it lets go; a lock on a
        // file no longer under that name guards nothing: try again.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(currentProcessId()) + "\n";
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) errno = 0;
        fdOut = fd;
        return Take::taken;
    }
    err = EAGAIN;
    return Take::impossible;
}

void dropLock(const std::string& path, int& fd) {
    if (fd < 0) return;
    // Removed while still held, so nobody locks the old file after us.
    ::unlink(path.c_str());
    ::close(fd);
    fd = -1;
}
#endif

}  // namespace

std::string lockedElsewhereText(const std::string& leagueName) {
    return leagueName + " is open in another Scorvale program";
}

std::string lockFailureText(const std::string& leagueName, const std::string& lockPath, const std::string& reason) {
    return leagueName + " cannot be locked: its lock file " + lockPath + " cannot be used (" + reason + ")";
}

bool holdsLeagueLock(const std::string& dataDir, const std::string& leagueName) {
    std::lock_guard<std::mutex> guard(heldMutex());
    return held().count(lockPath(dataDir, leagueName)) != 0;
}

LockState leagueLockState(const std::string& dataDir, const std::string& leagueName) {
    const std::string path = lockPath(dataDir, leagueName);
    {
        std::lock_guard<std::mutex> guard(heldMutex());
        if (held().count(path) != 0) return LockState::ours;
    }
    LeagueLock probe;
    if (!probe.acquire(dataDir, leagueName)) return LockState::elsewhere;
    return LockState::free;
}

LeagueLock::~LeagueLock() { release(); }

bool LeagueLock::acquire(const std::string& dataDir, const std::string& leagueName) {
    const std::string path = lockPath(dataDir, leagueName);
    refusal_.clear();
    if (!key_.empty() && key_ == path) return true;
    release();
    std::lock_guard<std::mutex> guard(heldMutex());
    auto it = held().find(path);
    if (it != held().end()) {
        ++it->second.users;
        key_ = path;
        return true;
    }
    Held h;
    int err = 0;
#ifdef _WIN32
    const Take t = takeLock(path, h.handle, err);
#else
    const Take t = takeLock(path, h.fd, err);
#endif
    if (t == Take::busy) {
        refusal_ = lockedElsewhereText(leagueName);
        return false;
    }
    if (t == Take::impossible) {
        refusal_ = lockFailureText(leagueName, path, systemErrorText(err));
        return false;
    }
    h.users = 1;
    held()[path] = h;
    key_ = path;
    return true;
}

void LeagueLock::release() {
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(heldMutex());
    auto it = held().find(key_);
    if (it != held().end() && --it->second.users <= 0) {
#ifdef _WIN32
        dropLock(key_, it->second.handle);
#else
        dropLock(key_, it->second.fd);
#endif
        held().erase(it);
    }
    key_.clear();
}

bool LeagueLock::holds(const std::string& dataDir, const std::string& leagueName) const {
    return !key_.empty() && key_ == lockPath(dataDir, leagueName);
}

// ---------------------------------------------------------------- the commit lock
//
// Like the open lock, the commit lock's file exists only while somebody uses
// it: an exclusive holder removes it as it lets go, a shared one when it
// finds itself the last; whoever locks a file that is no longer under its
// name tries again.

namespace {

enum class Open { opened, retry, readOnlyMedia, failed };

#ifdef _WIN32
constexpr int lockBusyError = ERROR_LOCK_VIOLATION;
#else
constexpr int lockBusyError = EWOULDBLOCK;
#endif

#ifdef _WIN32
Open openCommitLock(const std::string& path, void*& handle, int& err) {
    if (isOddName(path, err)) return Open::failed;
    // Every handle deletes the file as the last one closes; while that is
    // pending, a new open is refused for a moment.
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        err = static_cast<int>(GetLastError());
        if (err == ERROR_ACCESS_DENIED) return Open::retry;
        return err == ERROR_WRITE_PROTECT ? Open::readOnlyMedia : Open::failed;
    }
    if (!isPlainFile(h, err)) {
        CloseHandle(h);
        return Open::failed;
    }
    handle = h;
    return Open::opened;
}

bool tryCommitLock(void* handle, bool exclusive, int& err) {
    OVERLAPPED ov{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(static_cast<HANDLE>(handle), flags, 0, 1, 0, &ov)) return true;
    err = static_cast<int>(GetLastError());
    return false;
}

bool isBusy(int err) { return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING; }

// The file goes with its last handle.
bool stillNamed(void*, const std::string&) { return true; }

void closeCommitLock(void*& handle, const std::string&, bool) {
    if (handle == nullptr) return;
    OVERLAPPED ov{};
    UnlockFileEx(static_cast<HANDLE>(handle), 0, 1, 0, &ov);
    CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}

void pause() { Sleep(5); }
#else
Open openCommitLock(const std::string& path, int& fd, int& err) {
    fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // Another user's lock file in a shared folder locks as well when read.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == EROFS || err == EACCES ? Open::readOnlyMedia : Open::failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        fd = -1;
        return Open::failed;
    }
    return Open::opened;
}

bool tryCommitLock(int fd, bool exclusive, int& err) {
    for (;;) {
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
        if (errno != EINTR) break;
    }
    err = errno;
    return false;
}

bool isBusy(int err) { return err == EWOULDBLOCK; }

bool stillNamed(int fd, const std::string& path) {
    struct stat mine {
    }, named{};
    return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
           mine.st_dev == named.st_dev;
}

void closeCommitLock(int& fd, const std::string& path, bool exclusive) {
    if (fd < 0) return;
    // Removed while still held alone, so nobody locks the old file after us.
    if (exclusive || ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
    fd = -1;
}

void pause() { ::usleep(5000); }
#endif

}  // namespace

CommitLock::~CommitLock() { release(); }

bool CommitLock::acquire(const std::string& dataDir, const std::string& leagueName, Mode mode,
                         std::chrono::milliseconds patience) {
    release();
    refusal_.clear();
    path_ = lockPath(dataDir, leagueName, commitLockExtension);
    exclusive_ = mode == Mode::exclusive;
    int err = 0;
#ifdef _WIN32
    auto& lockFile = handle_;
#else
    auto& lockFile = fd_;
#endif
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Open opened = openCommitLock(path_, lockFile, err);
        if (opened == Open::readOnlyMedia && !exclusive_) {
            unlocked_ = true;
            return true;
        }
        if (opened == Open::opened) {
            if (tryCommitLock(lockFile, exclusive_, err)) {
                if (stillNamed(lockFile, path_)) return true;
                err = lockBusyError;
            }
#ifdef _WIN32
            CloseHandle(static_cast<HANDLE>(lockFile));
            lockFile = nullptr;
#else
            ::close(lockFile);
            lockFile = -1;
#endif
            if (!isBusy(err)) break;
        } else if (opened != Open::retry) {
            break;
        } else if (std::chrono::steady_clock::now() - (deadline - patience) > std::chrono::seconds(1)) {
            // Refused for longer than a deletion takes: no lock file can be
            // made here, and a reader reads without one.
            if (!exclusive_) {
                unlocked_ = true;
                return true;
            }
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        pause();
    }
    refusal_ = isBusy(err) ? leagueName + " is being saved or read by another Scorvale program; try again in a moment"
                           : lockFailureText(leagueName, path_, systemErrorText(err));
    return false;
}

void CommitLock::release() {
#ifdef _WIN32
    closeCommitLock(handle_, path_, exclusive_);
#else
    closeCommitLock(fd_, path_, exclusive_);
#endif
    unlocked_ = false;
}

}  // namespace scorvale
