#include "common/win32_util.h"

#include <vector>

namespace kestrup::win32 {

std::string errorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = n != 0 && buffer != nullptr ? std::string(buffer, n) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty()) text = "System error " + std::to_string(code) + ".";
    return text;
}

std::string lastErrorText() { return errorText(GetLastError()); }

Failure failureIf(bool failed) {
    if (!failed) return std::nullopt;
    return lastErrorText();
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string narrow(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

int messageBox(const std::string& text, const std::string& title, UINT buttons, Icon icon) {
    UINT style = buttons;
    switch (icon) {
        case Icon::none: break;
        case Icon::question: style |= MB_ICONQUESTION; break;
        case Icon::exclamation: style |= MB_ICONEXCLAMATION; break;
        case Icon::stop: style |= MB_ICONSTOP; break;
        case Icon::information: style |= MB_ICONINFORMATION; break;
    }
    // No window of our own: bring the box to the front so it is not hidden
    // behind the window the program was started from.
    return MessageBoxA(nullptr, text.c_str(), title.c_str(), style | MB_SETFOREGROUND);
}

std::string moduleFileName() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string directoryOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool isDirectory(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

Failure directoryFrom(UINT (*get)(LPSTR, UINT), std::string& dir) {
    std::vector<char> buffer(MAX_PATH + 1);
    UINT n = get(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {  // too small: n is the size needed
        buffer.resize(n + 1);
        n = get(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return lastErrorText();
    dir.assign(buffer.data(), n);
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();  // "C:\" for a root
    return std::nullopt;
}

}  // namespace

Failure windowsDirectory(std::string& dir) { return directoryFrom(GetWindowsDirectoryA, dir); }
Failure systemDirectory(std::string& dir) { return directoryFrom(GetSystemDirectoryA, dir); }

Failure startBatchFile(const std::string& systemDir, const std::string& directory, const std::string& fileName,
                       WORD showWindow) {
    const std::string cmd = systemDir + "cmd.exe";
    // The batch file runs in its own directory, so it is named without a
    // path; its name holds no blanks or quotes.
    std::string commandLine = "\"" + cmd + "\" /c " + fileName;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = showWindow;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        directory.c_str(), &si, &pi)) {
        return lastErrorText();
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return std::nullopt;
}

}  // namespace kestrup::win32
