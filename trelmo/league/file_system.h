// The little of the file system the league files need: existence tests,
// listings, sequential reading, and writing through a replaceable seam so
// tests can make a write or a rename fail. POSIX and Win32 underneath; error
// codes are the platform's own (errno, or GetLastError on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/result.h"

namespace scorvale {

// Paths are UTF-8 everywhere in the program. A path as std::filesystem
// takes it, and back.
std::filesystem::path filesystemPath(const std::string& path);
std::string pathText(const std::filesystem::path& path);
#ifdef _WIN32
// The one conversion for the system's wide calls: UTF-8 to UTF-16 and back.
std::wstring widePath(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);
#endif

// The platform's directory separator ('\\' on Windows, '/' elsewhere).
char directorySeparator();
// The path with a directory separator at its end: the platform's own is
// added unless the path ends in one already ('/', and on Windows '\\' too).
// An empty path gives the separator alone.
std::string withTrailingSeparator(std::string path);

// The system's text for an error code ("No such file or directory").
std::string systemErrorText(int err);
// The same for an error of this file layer, where -1 stands for a failure
// without a system code (a short write): "Input/output error".
std::string ioErrorText(int err);
// Whether an error code means that the file or its directory is missing.
bool isNotFoundError(int err);
// The system's text for a directory that is not there.
std::string notFoundText();
// The one place an error code of this layer becomes a Failure: the file's
// name as the user knows it, its path, and ioErrorText(err).
Failure fileError(const std::string& fileName, const std::string& path, int err);

// True for an existing file that is not a directory, hidden ones included.
// A trailing NUL is dropped first; any error gives false.
bool fileExists(const std::string& path);
// True when anything exists under that name (a plain file too). Trailing
// NULs, directory separators and blanks are dropped first; errors give false.
bool directoryExists(const std::string& path);

// True for an existing regular file that is no link (nor, on Windows, any
// other reparse point): what the program itself creates.
bool isPlainFile(const std::string& path);

// True for an existing directory (a link to one included); a plain file,
// or any error, gives false.
bool isDirectory(const std::string& path);

// True for a directory that is no link (nor, on Windows, a reparse point).
bool isPlainDirectory(const std::string& path);

// Folders the program writes whole (a published site). Each gives 0 or the
// error code. A new directory fails when anything is there already; only
// an empty directory is removed.
int makeDirectory(const std::string& path);
int removeDirectory(const std::string& path);
// Every name in a directory ("." and ".." left out), unsorted; nullopt when
// it cannot be listed.
std::optional<std::vector<std::string>> directoryNames(const std::string& dir);
// Pushes every file written on the file system that holds `path` to the
// disk at once (one call for a folder of many new files). Windows has no
// such call: there it does nothing.
int syncFileSystemOf(const std::string& path);
// Swaps what two existing names stand for in one step, made durable. Not
// every system can (Windows, some file systems): the error code then says
// so, and nothing has changed.
int exchangeNames(const std::string& a, const std::string& b);

// Names (without directory) of the files in `dir` ending in `ext`, letter
// case ignored, sorted without regard to case. Unreadable directory: empty.
std::vector<std::string> listFilesWithExtension(const std::string& dir, std::string_view ext);

// The name of the file in `dir` that equals `name` without regard to letter
// case: `name` itself when it exists as written, otherwise the first match
// of a listing; nullopt when there is none.
std::optional<std::string> findFileIgnoringCase(const std::string& dir, const std::string& name);

// A file's state as the system tells it: which file it is (device and file
// number), its size and its times of change. Two equal stamps of a path
// stand for the same bytes; any write or replacement changes the stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds (100 ns steps on Windows)
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a path names (a link followed); nullopt when there
// is none or it cannot be read.
std::optional<FileStamp> fileStamp(const std::string& path);

// Sequential reading of one whole file.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // 0, or the error code.
    int open(const std::string& path);
    // Bytes read into buf (0 at the end of the file), or -1 with error() set.
    std::ptrdiff_t read(char* buf, std::size_t size);
    int error() const { return error_; }
    // Size of the file when it was opened.
    std::uint64_t size() const { return size_; }
    // The open file's stamp now; nullopt when closed or unreadable.
    std::optional<FileStamp> stamp() const;
    void close();

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    int error_ = 0;
    std::uint64_t size_ = 0;
};

// Up to `limit` bytes from the start of a file into `text` (a small file of
// the program's own read whole); 0 or the error.
int readFileStart(const std::string& path, std::size_t limit, std::string& text);

// A file being written. Every call gives 0 or the error code.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual int write(std::string_view data) = 0;
    // Pushes what was written down to the disk (fsync / FlushFileBuffers).
    virtual int flush() = 0;
    virtual int close() = 0;
    // Gives the file the permission bits of the file at `model` (nothing
    // when there is none, and nothing on Windows).
    virtual int copyPermissionsFrom(const std::string& model) {
        (void)model;
        return 0;
    }
};

// Every write of the program goes through this.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates a new file, exclusively: fails (EEXIST / ERROR_FILE_EXISTS)
    // when anything, a link included, is there already; never follows a
    // link. nullptr with `error` set on failure.
    virtual std::unique_ptr<OutputFile> create(const std::string& path, int& error) = 0;
    // Gives `from` the name `to`, replacing `to` in one step, and makes the
    // new name durable.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // The same, but fails with the "exists" error when `to` exists.
    virtual int renameNoReplace(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path) = 0;
    // Removes the files `names` of the directory `dir` (with its separator
    // or without), going on past a failure; 0 or the first error. The real
    // file system makes the directory durable once, at the end.
    virtual int removeFiles(const std::string& dir, const std::vector<std::string>& names);
    // Everything written on the file system of `path` pushed to the disk
    // (syncFileSystemOf).
    virtual int syncFileSystem(const std::string& path);
};

// The error code of an exclusive creation that met an existing name.
bool isExistsError(int err);

// The file a path finally names: a symbolic link is followed (relative
// targets from the link's directory) until a name that is no link; a path
// that is no link is given back as it is.
std::string linkTarget(const std::string& path);

// The directory part of a path, with its separator ("" for a bare name).
std::string directoryOf(const std::string& path);

// A program's arguments in UTF-8. Windows hands main() the ANSI code page's
// bytes, which lose letters outside it: there they are taken from the wide
// command line; elsewhere argv is taken as it is.
std::vector<std::string> programArguments(int argc, char** argv);

// The process id, for unique names and lock files.
long currentProcessId();

// The real file system.
FileOps& realFileOps();

}  // namespace scorvale
