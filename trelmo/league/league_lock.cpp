#include "league/league_lock.h"

#include <cctype>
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

std::string lockPath(const std::string& dataDir, const std::string& leagueName) {
    std::string name = leagueName;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(dataDir + name + lockExtension, ec);
    return ec ? dataDir + name + lockExtension : p.lexically_normal().string();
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
Take takeLock(const std::string& path, void*& handle) {
    // Gone with the last handle, as the POSIX side removes it on letting go,
    // also when the program dies.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? Take::busy : Take::impossible;
    OVERLAPPED ov{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        const DWORD err = GetLastError();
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
Take takeLock(const std::string& path, int& fdOut) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return Take::impossible;
        int rc = 0;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int err = errno;
            ::close(fd);
            return err == EWOULDBLOCK ? Take::busy : Take::impossible;
        }
        // The holder before us removes the file as it lets go; a lock on a
        // file no longer under that name guards nothing: try again.
        struct stat mine {
        }, named{};
        if (::fstat(fd, &mine) != 0 || ::lstat(path.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
            mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(currentProcessId()) + "\n";
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) errno = 0;
        fdOut = fd;
        return Take::taken;
    }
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
#ifdef _WIN32
    const Take t = takeLock(path, h.handle);
#else
    const Take t = takeLock(path, h.fd);
#endif
    if (t == Take::busy) return false;
    if (t == Take::impossible) return true;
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

}  // namespace scorvale
