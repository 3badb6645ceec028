/*
 * Wraps the Win32 calls both programs use. UTF-8 strings go through widen before each wide API
 * call, and results come back through narrow. A failure is returned as a Failure holding the
 * system's message, read from GetLastError right after the failing call, so no other API call may
 * come between them. The path helpers split and test paths, read or clear file attributes, and
 * fetch system directories. The batch helpers write a file in the console code page and start it
 * with cmd.exe without waiting.
 */
#include "common/win32_util.h"

namespace kestrup::win32 {

std::string errorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address in
    // buffer, hence the cast of &buffer and the LocalFree; n counts wide characters without the
    // terminator.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = n != 0 && buffer != nullptr ? narrow(std::wstring(buffer, n)) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // A code with no system text still gives a reason, e.g. "System error 1234.", never an empty
    // one.
    if (text.empty()) text = "System error " + std::to_string(code) + ".";
    return text;
}

std::string lastErrorText() { return errorText(GetLastError()); }

Failure failureIf(bool failed) {
    if (!failed) return std::nullopt;
    return lastErrorText();
}

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call, given no output buffer, returns the length needed in UTF-16 units; the
    // second fills a string of exactly that length. The input length is passed explicitly, so no
    // terminator is counted or written.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string narrow(const wchar_t* text) { return text == nullptr ? std::string() : narrow(std::wstring(text)); }

// buttons is passed through as given; the Icon only adds its MB_ICON flag, and Icon::none adds
// nothing.
int messageBox(const std::string& text, const std::string& title, UINT buttons, Icon icon) {
    UINT style = buttons;
    switch (icon) {
        case Icon::none:
            break;
        case Icon::question:
            style |= MB_ICONQUESTION;
            break;
        case Icon::exclamation:
            style |= MB_ICONEXCLAMATION;
            break;
        case Icon::stop:
            style |= MB_ICONSTOP;
            break;
        case Icon::information:
            style |= MB_ICONINFORMATION;
            break;
    }
    // No window of our own: bring the box to the front so it is not hidden
    // behind the window the program was started from.
    return MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), style | MB_SETFOREGROUND);
}

std::string moduleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A return equal to the buffer size means the path was truncated, so the buffer doubles
        // (260, 520, ...) and the call is repeated; 0 means failure and gives an empty string.
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return narrow(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string directoryOf(const std::string& path) {
    // For "C:\Dir\a.exe" the cut falls on the last backslash: directoryOf gives "C:\Dir\" and
    // fileNameOf gives "a.exe". With no separator, the directory is empty and the name is the
    // whole path.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool isDirectory(const std::string& path) {
    const DWORD a = GetFileAttributesW(widen(path).c_str());
    // A missing path yields INVALID_FILE_ATTRIBUTES, so isDirectory and isFile both report false
    // for it.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFile(const std::string& path) {
    const DWORD a = GetFileAttributesW(widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint64_t fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    // The size arrives as two 32-bit halves; high 1 and low 16 give 4294967312 bytes.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool fileInUse(const std::string& path) {
    // Opening for writing is what fails for a running program's file; the
    // file is neither changed nor kept open.
    const HANDLE h =
        CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    // Any other failure, such as a missing file or denied access, counts as not in use.
    const DWORD err = GetLastError();
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

void makeWritable(const std::string& path) {
    const std::wstring w = widen(path);
    const DWORD a = GetFileAttributesW(w.c_str());
    // Only a plain file that is read-only is changed, and its other attributes are kept.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0 && (a & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(w.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
}

Failure deleteFile(const std::string& path) {
    makeWritable(path);
    if (DeleteFileW(widen(path).c_str())) return std::nullopt;
    const DWORD err = GetLastError();
    // A file that is already gone counts as deleted, so deleting twice succeeds.
    if (err == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return errorText(err);
}

Failure createDirectory(const std::string& path) { return failureIf(!CreateDirectoryW(widen(path).c_str(), nullptr)); }

std::vector<std::string> listFiles(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // dir must end in a backslash: "C:\X\" becomes the pattern "C:\X\*". The attribute test skips
    // subdirectories, "." and "..". An empty or unreadable directory gives an empty list.
    HANDLE h = FindFirstFileW(widen(dir + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(narrow(found.cFileName));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

namespace {

Failure directoryFrom(UINT (*get)(LPWSTR, UINT), std::string& dir) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    // On success these calls return the characters copied without the terminator. When the buffer
    // is too small they return the size needed, so n >= size means the buffer grows to n + 1 and
    // the call is repeated.
    UINT n = get(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {  // too small: n is the size needed
        buffer.resize(n + 1);
        n = get(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    // 0 is a failure, and so is a result that still does not fit after the second call.
    if (n == 0 || n >= buffer.size()) return lastErrorText();
    dir = narrow(std::wstring(buffer.data(), n));
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();  // "C:\" for a root
    return std::nullopt;
}

}  // namespace

Failure windowsDirectory(std::string& dir) { return directoryFrom(GetWindowsDirectoryW, dir); }
Failure systemDirectory(std::string& dir) { return directoryFrom(GetSystemDirectoryW, dir); }

Failure tempDirectory(std::string& dir) {
    std::vector<wchar_t> buffer(MAX_PATH + 2);
    const DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    // A value at least the buffer size means the path did not fit; it is treated as a failure, not
    // retried.
    if (n == 0 || n >= buffer.size()) return lastErrorText();
    dir = narrow(std::wstring(buffer.data(), n));
    // n is nonzero here, so dir is not empty and back() is valid.
    if (dir.back() != '\\') dir += '\\';
    return std::nullopt;
}

Failure writeBatchFile(const std::string& path, const std::string& utf8Text) {
    const std::wstring wide = widen(utf8Text);
    std::string bytes;
    if (!wide.empty()) {
        BOOL lost = FALSE;
        const int n =
            WideCharToMultiByte(CP_OEMCP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
        if (lost) return std::string("A name in it cannot be written in the console's code page.");
        bytes.resize(static_cast<std::size_t>(n));
        WideCharToMultiByte(CP_OEMCP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n, nullptr, nullptr);
    }
    makeWritable(path);
    HANDLE h =
        CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastErrorText();
    DWORD written = 0;
    const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // A short write is a failure too.
    Failure result = ok && written == bytes.size() ? std::nullopt : Failure(lastErrorText());
    // A close failure is reported only if the write had worked, so the first reason is kept.
    if (!CloseHandle(h) && !result) result = lastErrorText();
    return result;
}

Failure startBatchFile(const std::string& systemDir, const std::string& directory, const std::string& fileName,
                       WORD showWindow) {
    const std::wstring cmd = widen(systemDir + "cmd.exe");
    // The batch file runs in its own directory, so it is named without a
    // path; its name holds no blanks or quotes.
    std::wstring commandLine = L"\"" + cmd + L"\" /c " + widen(fileName);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = showWindow;
    PROCESS_INFORMATION pi{};
    // CREATE_NEW_CONSOLE gives cmd.exe its own console, whose window takes showWindow. Passing the
    // batch file's directory as the working directory lets the bare fileName be found.
    if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        widen(directory).c_str(), &si, &pi)) {
        return lastErrorText();
    }
    // Both handles are closed at once, so the child runs on unwatched and nothing waits for it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return std::nullopt;
}

}  // namespace kestrup::win32
