// The Windows side of the platform layer.
#include "app/platform/platform.h"

#ifdef _WIN32

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

namespace scorvale::platform {

namespace {

std::string narrow(const std::wstring& wide) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

std::string errorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = n != 0 && buffer != nullptr ? narrow(std::wstring(buffer, n)) : std::string();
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

// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack.
constexpr DWORD elevationRequired = 740;

// The program's texts are UTF-8 on every system.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

}  // namespace

std::string windowsDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    UINT n = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return {};
    std::string dir = narrow(std::wstring(buffer.data(), n));
    if (dir.back() != '\\') dir += '\\';  // a root such as C:\ has one already
    return dir;
}

bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
    // Through the shell, not CreateProcess: the uninstaller's manifest asks
    // for administrator rights, which CreateProcess refuses (error 740) and
    // the shell asks the user for.
    const std::wstring file = widen(program);
    // The arguments as windowsCommandLine writes them, after the quoted program.
    const std::string line = windowsCommandLine(program, args);
    const std::wstring parameters = widen(line.size() > program.size() + 3 ? line.substr(program.size() + 3) : "");
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    BOOL ok = ShellExecuteExW(&info);
    DWORD err = ok ? 0 : GetLastError();
    if (!ok && err == elevationRequired) {
        // A program that needs the rights without saying so in a manifest.
        info.lpVerb = L"runas";
        ok = ShellExecuteExW(&info);
        err = ok ? 0 : GetLastError();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    if (!ok) {
        setError(error, errorText(err));
        return false;
    }
    return true;
}

bool openUrl(const std::string& url, std::string* error) {
    if (!isWebAddress(url)) {
        setError(error, "not a web address");
        return false;
    }
    // The shell may hand the address on through COM.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring address = widen(url);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWNORMAL;
    const BOOL ok = ShellExecuteExW(&info);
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
