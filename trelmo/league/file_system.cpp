#include "league/file_system.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

#include "league/text_compare.h"

namespace scorvale {
namespace {

bool endsWithIgnoringAsciiCase(std::string_view name, std::string_view ext) {
    return name.size() >= ext.size() && equalsIgnoringAsciiCase(name.substr(name.size() - ext.size()), ext);
}

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

std::string withoutTrailingNuls(std::string path) {
    while (!path.empty() && path.back() == '\0') path.pop_back();
    return path;
}

// A path without interior NULs, or nullopt: the system calls would cut it.
bool hasInteriorNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Visits the names in a directory (not "." and ".."); false when it cannot
// be listed. The visitor returns false to stop.
template <typename Visit>
bool forEachDirectoryEntry(const std::string& dir, Visit visit) {
    if (hasInteriorNul(dir)) return false;
#ifdef _WIN32
    std::string pattern = dir.empty() ? std::string(".") : dir;
    if (!isSeparator(pattern.back())) pattern.push_back('\\');
    pattern.push_back('*');
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(widePath(pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::string name = utf8FromWide(data.cFileName);
        if (name == "." || name == "..") continue;
        const bool isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!visit(name, isDir)) break;
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return true;
#else
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = false;
#ifdef DT_DIR
        if (e->d_type == DT_DIR) {
            isDir = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)
#endif
        {
            std::string full = dir;
            if (!full.empty() && !isSeparator(full.back())) full.push_back('/');
            struct stat st {};
            isDir = ::stat((full + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (!visit(name, isDir)) break;
    }
    closedir(d);
    return true;
#endif
}

}  // namespace

#ifdef _WIN32
// Paths and names are UTF-8 in the program; the system's wide calls take
// UTF-16, so every name, whatever its letters, reaches the disk unchanged.
std::wstring widePath(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    }
    return utf8;
}
#endif

std::filesystem::path filesystemPath(const std::string& path) {
    const std::u8string_view u8(reinterpret_cast<const char8_t*>(path.data()), path.size());
    return std::filesystem::path(u8);
}

std::string pathText(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

char directorySeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string systemErrorText(int err) {
    std::string text;
#ifdef _WIN32
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (n != 0 && buffer != nullptr) text = utf8FromWide(std::wstring_view(buffer, n));
    if (buffer != nullptr) LocalFree(buffer);
#else
    text = std::strerror(err);
#endif
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '.')) {
        text.pop_back();
    }
    if (text.empty()) text = "System error " + std::to_string(err);
    return text;
}

std::string ioErrorText(int err) { return err == -1 ? std::string("Input/output error") : systemErrorText(err); }

std::string withTrailingSeparator(std::string path) {
    if (path.empty() || !isSeparator(path.back())) path.push_back(directorySeparator());
    return path;
}

bool isNotFoundError(int err) {
#ifdef _WIN32
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
#else
    return err == ENOENT || err == ENOTDIR;
#endif
}

std::string notFoundText() {
#ifdef _WIN32
    return systemErrorText(ERROR_PATH_NOT_FOUND);
#else
    return systemErrorText(ENOENT);
#endif
}

Failure fileError(const std::string& fileName, const std::string& path, int err) {
    return Failure{fileName, path, ioErrorText(err)};
}

bool fileExists(const std::string& rawPath) {
    const std::string path = withoutTrailingNuls(rawPath);
    if (path.empty() || hasInteriorNul(path)) return false;
#ifdef _WIN32
    const DWORD attrs = GetFileAttributesW(widePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

bool directoryExists(const std::string& rawPath) {
    std::string path = rawPath;
    bool sawSeparator = false;
    while (!path.empty() && (path.back() == '\0' || path.back() == ' ' || isSeparator(path.back()))) {
        if (isSeparator(path.back())) sawSeparator = true;
        path.pop_back();
    }
    // Nothing but separators is the root; "C:" alone would mean the drive's
    // current directory.
    if (path.empty()) {
        if (!sawSeparator) return false;
        path = std::string(1, directorySeparator());
    }
#ifdef _WIN32
    if (path.size() == 2 && path[1] == ':') path.push_back('\\');
#endif
    if (hasInteriorNul(path)) return false;
#ifdef _WIN32
    return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
#endif
}

bool isPlainFile(const std::string& path) {
    if (path.empty() || hasInteriorNul(path)) return false;
#ifdef _WIN32
    const DWORD attrs = GetFileAttributesW(widePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES &&
           (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
#else
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool isDirectory(const std::string& rawPath) {
    std::string path = withoutTrailingNuls(rawPath);
    if (path.empty() || hasInteriorNul(path)) return false;
#ifdef _WIN32
    const DWORD attrs = GetFileAttributesW(widePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool isPlainDirectory(const std::string& path) {
    if (path.empty() || hasInteriorNul(path)) return false;
#ifdef _WIN32
    const DWORD attrs = GetFileAttributesW(widePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attrs & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
#else
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

int makeDirectory(const std::string& path) {
#ifdef _WIN32
    if (hasInteriorNul(path)) return ERROR_INVALID_NAME;
    return CreateDirectoryW(widePath(path).c_str(), nullptr) ? 0 : static_cast<int>(GetLastError());
#else
    if (hasInteriorNul(path)) return ENOENT;
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
#endif
}

int removeDirectory(const std::string& path) {
#ifdef _WIN32
    if (hasInteriorNul(path)) return ERROR_INVALID_NAME;
    return RemoveDirectoryW(widePath(path).c_str()) ? 0 : static_cast<int>(GetLastError());
#else
    if (hasInteriorNul(path)) return ENOENT;
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
#endif
}

std::optional<std::vector<std::string>> directoryNames(const std::string& dir) {
    std::vector<std::string> names;
    if (!forEachDirectoryEntry(dir, [&names](const std::string& name, bool) {
            names.push_back(name);
            return true;
        }))
        return std::nullopt;
    return names;
}

std::vector<std::string> listFilesWithExtension(const std::string& dir, std::string_view ext) {
    std::vector<std::string> names;
    forEachDirectoryEntry(dir, [&](const std::string& name, bool isDir) {
        if (!isDir && endsWithIgnoringAsciiCase(name, ext)) names.push_back(name);
        return true;
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = compareIgnoringAsciiCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::optional<std::string> findFileIgnoringCase(const std::string& dir, const std::string& name) {
    if (fileExists(dir + name)) {
#ifdef _WIN32
        // The name in the letter case the directory holds it in.
        if (name.find_first_of("?*") == std::string::npos && !hasInteriorNul(dir + name)) {
            WIN32_FIND_DATAW data;
            HANDLE h = FindFirstFileW(widePath(dir + name).c_str(), &data);
            if (h != INVALID_HANDLE_VALUE) {
                const std::string actual = utf8FromWide(data.cFileName);
                FindClose(h);
                if (equalsIgnoringAsciiCase(actual, name)) return actual;
            }
        }
#endif
        return name;
    }
    std::optional<std::string> found;
    forEachDirectoryEntry(dir, [&](const std::string& entry, bool isDir) {
        if (!isDir && equalsIgnoringAsciiCase(entry, name)) {
            found = entry;
            return false;
        }
        return true;
    });
    return found;
}

// ---------------------------------------------------------------- reading

InputFile::~InputFile() { close(); }

#ifdef _WIN32

int InputFile::open(const std::string& path) {
    close();
    error_ = 0;
    size_ = 0;
    if (hasInteriorNul(path)) return error_ = ERROR_INVALID_NAME;
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return error_ = static_cast<int>(GetLastError());
    handle_ = h;
    LARGE_INTEGER sz;
    if (GetFileSizeEx(h, &sz)) size_ = static_cast<std::uint64_t>(sz.QuadPart);
    return 0;
}

std::ptrdiff_t InputFile::read(char* buf, std::size_t size) {
    if (handle_ == nullptr) return 0;
    const DWORD want = size > 0x40000000U ? 0x40000000U : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(handle_), buf, want, &got, nullptr)) {
        error_ = static_cast<int>(GetLastError());
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

void InputFile::close() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

namespace {

std::optional<FileStamp> stampOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandle(h, &info) ||
        !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
        return std::nullopt;
    }
    FileStamp s;
    s.device = info.dwVolumeSerialNumber;
    s.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    s.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    s.modified = basic.LastWriteTime.QuadPart;
    s.changed = basic.ChangeTime.QuadPart;
    return s;
}

}  // namespace

std::optional<FileStamp> InputFile::stamp() const {
    if (handle_ == nullptr) return std::nullopt;
    return stampOfHandle(static_cast<HANDLE>(handle_));
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    if (hasInteriorNul(path)) return std::nullopt;
    HANDLE h = CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileStamp> s = stampOfHandle(h);
    CloseHandle(h);
    return s;
}

#else

int InputFile::open(const std::string& path) {
    close();
    error_ = 0;
    size_ = 0;
    if (hasInteriorNul(path)) return error_ = ENOENT;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return error_ = errno;
    fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) size_ = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

std::ptrdiff_t InputFile::read(char* buf, std::size_t size) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<std::ptrdiff_t>(n);
        if (errno == EINTR) continue;
        error_ = errno;
        return -1;
    }
}

void InputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.file = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

}  // namespace

std::optional<FileStamp> InputFile::stamp() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (hasInteriorNul(path) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

#endif

int readFileStart(const std::string& path, std::size_t limit, std::string& text) {
    text.clear();
    InputFile in;
    if (const int err = in.open(path); err != 0) return err;
    text.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const std::ptrdiff_t n = in.read(text.data() + got, limit - got);
        if (n < 0) {
            text.clear();
            return in.error() != 0 ? in.error() : -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return 0;
}

// ---------------------------------------------------------------- writing

namespace {

#ifdef _WIN32

class RealOutputFile : public OutputFile {
public:
    explicit RealOutputFile(HANDLE h) : h_(h) {}
    ~RealOutputFile() override { close(); }
    int write(std::string_view data) override {
        while (!data.empty()) {
            const DWORD want = data.size() > 0x40000000U ? 0x40000000U : static_cast<DWORD>(data.size());
            DWORD done = 0;
            if (!WriteFile(h_, data.data(), want, &done, nullptr)) return static_cast<int>(GetLastError());
            if (done == 0) return ERROR_WRITE_FAULT;
            data.remove_prefix(done);
        }
        return 0;
    }
    int flush() override { return FlushFileBuffers(h_) ? 0 : static_cast<int>(GetLastError()); }
    int close() override {
        if (h_ == INVALID_HANDLE_VALUE) return 0;
        const BOOL ok = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok ? 0 : static_cast<int>(GetLastError());
    }

private:
    HANDLE h_;
};

class RealFileOps : public FileOps {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, int& error) override {
        if (hasInteriorNul(path)) {
            error = ERROR_INVALID_NAME;
            return nullptr;
        }
        HANDLE h =
            CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            error = static_cast<int>(GetLastError());
            return nullptr;
        }
        error = 0;
        return std::make_unique<RealOutputFile>(h);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (hasInteriorNul(from) || hasInteriorNul(to)) return ERROR_INVALID_NAME;
        return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : static_cast<int>(GetLastError());
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (hasInteriorNul(from) || hasInteriorNul(to)) return ERROR_INVALID_NAME;
        return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : static_cast<int>(GetLastError());
    }
    int remove(const std::string& path) override {
        if (hasInteriorNul(path)) return ERROR_INVALID_NAME;
        return DeleteFileW(widePath(path).c_str()) ? 0 : static_cast<int>(GetLastError());
    }
};

#else

class RealOutputFile : public OutputFile {
public:
    explicit RealOutputFile(int fd) : fd_(fd) {}
    ~RealOutputFile() override { close(); }
    int write(std::string_view data) override {
        while (!data.empty()) {
            const ssize_t n = ::write(fd_, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) return EIO;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }
    int flush() override {
        while (::fsync(fd_) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }
    int close() override {
        if (fd_ < 0) return 0;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 || errno == EINTR ? 0 : errno;
    }
    int copyPermissionsFrom(const std::string& model) override {
        struct stat st {};
        if (fd_ < 0 || hasInteriorNul(model) || ::stat(model.c_str(), &st) != 0) return 0;
        // The owner too where we may (as root); a failure there is no loss.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) errno = 0;
        return ::fchmod(fd_, st.st_mode & 07777) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Makes a rename durable: the directory entry is on disk only after the
// directory itself is synced. File systems that cannot sync a directory
// say so with EINVAL; that is no failure of ours.
int syncParentDirectory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return 0;
    int rc = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno != EINVAL && errno != EROFS) rc = errno;
        break;
    }
    ::close(fd);
    return rc;
}

class RealFileOps : public FileOps {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, int& error) override {
        if (hasInteriorNul(path)) {
            error = ENOENT;
            return nullptr;
        }
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        error = 0;
        return std::make_unique<RealOutputFile>(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (hasInteriorNul(from) || hasInteriorNul(to)) return ENOENT;
        if (::rename(from.c_str(), to.c_str()) != 0) return errno;
        return syncParentDirectory(to);
    }
    int remove(const std::string& path) override {
        if (hasInteriorNul(path)) return ENOENT;
        if (::unlink(path.c_str()) != 0) return errno;
        return syncParentDirectory(path);
    }
    // A folder of pages goes with one sync, not one per file.
    int removeFiles(const std::string& dir, const std::vector<std::string>& names) override {
        const std::string prefix = withTrailingSeparator(dir);
        int first = 0;
        for (const std::string& name : names) {
            const std::string path = prefix + name;
            const int err = hasInteriorNul(path) ? ENOENT : ::unlink(path.c_str()) == 0 ? 0 : errno;
            if (first == 0) first = err;
        }
        const int synced = names.empty() ? 0 : syncParentDirectory(prefix + names.front());
        return first != 0 ? first : synced;
    }
};

// A new name that fails when the target exists: link, then drop the old
// name. Where links are not to be had (some USB sticks), a test and a
// rename, which is as good while no other program writes there.
int realRenameNoReplace(const std::string& from, const std::string& to) {
    if (hasInteriorNul(from) || hasInteriorNul(to)) return ENOENT;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return syncParentDirectory(to);
    }
    const int err = errno;
    if (err != EPERM && err != ENOTSUP && err != EXDEV && err != EMLINK) return err;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    return syncParentDirectory(to);
}

#endif

}  // namespace

#ifdef _WIN32
int FileOps::renameNoReplace(const std::string& from, const std::string& to) {
    if (hasInteriorNul(from) || hasInteriorNul(to)) return ERROR_INVALID_NAME;
    return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH)
               ? 0
               : static_cast<int>(GetLastError());
}

bool isExistsError(int err) { return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS; }

int exchangeNames(const std::string&, const std::string&) { return ERROR_NOT_SUPPORTED; }

int syncFileSystemOf(const std::string&) { return 0; }

// Links are rare on Windows and MoveFileEx replaces a link itself; the path
// is taken as it stands.
std::string linkTarget(const std::string& path) { return path; }

long currentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}
#else
int FileOps::renameNoReplace(const std::string& from, const std::string& to) { return realRenameNoReplace(from, to); }

bool isExistsError(int err) { return err == EEXIST; }

int syncFileSystemOf(const std::string& path) {
    if (hasInteriorNul(path)) return ENOENT;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

int exchangeNames(const std::string& a, const std::string& b) {
    if (hasInteriorNul(a) || hasInteriorNul(b)) return ENOENT;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return errno;
    return syncParentDirectory(b);
#else
    return ENOSYS;
#endif
}

std::string linkTarget(const std::string& path) {
    std::string current = path;
    // As the system itself, give up after 40 links (a loop).
    for (int i = 0; i < 40; ++i) {
        if (hasInteriorNul(current)) return current;
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0) return current;
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : directoryOf(current) + target;
    }
    return current;
}

long currentProcessId() { return static_cast<long>(::getpid()); }

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }
#endif

std::string directoryOf(const std::string& path) {
    std::size_t cut = std::string::npos;
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isSeparator(path[i])) {
            cut = i;
            break;
        }
    }
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

int FileOps::syncFileSystem(const std::string& path) { return syncFileSystemOf(path); }

int FileOps::removeFiles(const std::string& dir, const std::vector<std::string>& names) {
    int first = 0;
    for (const std::string& name : names) {
        const int err = remove(withTrailingSeparator(dir) + name);
        if (first == 0) first = err;
    }
    return first;
}

FileOps& realFileOps() {
    static RealFileOps ops;
    return ops;
}

}  // namespace scorvale
