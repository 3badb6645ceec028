// The Windows side of the platform layer.
#include "app/platform/platform.h"

#ifdef _WIN32

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

namespace scorvale::platform {

namespace {

std::string errorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = n != 0 && buffer != nullptr ? std::string(buffer, n) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    if (text.empty()) text = "system error " + std::to_string(code);
    return text;
}

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

}  // namespace

std::string windowsDirectory() {
    std::vector<char> buffer(MAX_PATH + 1);
    UINT n = GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return {};
    std::string dir(buffer.data(), n);
    if (dir.back() != '\\') dir += '\\';  // a root such as C:\ has one already
    return dir;
}

bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
    std::string commandLine = windowsCommandLine(program, args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // A path is started as it is; only a bare name is searched for.
    const bool isPath = program.find_first_of("\\/:") != std::string::npos;
    if (!CreateProcessA(isPath ? program.c_str() : nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        setError(error, errorText(GetLastError()));
        return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool openUrl(const std::string& url, std::string* error) {
    if (!isWebAddress(url)) {
        setError(error, "not a web address");
        return false;
    }
    // The shell may hand the address on through COM.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = url.c_str();
    info.nShow = SW_SHOWNORMAL;
    const BOOL ok = ShellExecuteExA(&info);
    const DWORD err = ok ? 0 : GetLastError();
    if (SUCCEEDED(init)) CoUninitialize();
    if (!ok) {
        setError(error, errorText(err));
        return false;
    }
    return true;
}

}  // namespace scorvale::platform

#endif  // _WIN32
