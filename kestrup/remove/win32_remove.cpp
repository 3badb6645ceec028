// The uninstaller on the real Win32 API.
#include <windows.h>
#include <shlobj.h>

#include "common/win32_util.h"
#include "remove/remove_steps.h"

namespace kestrup {
namespace {

constexpr const char* selfDeleteBatch = "ScorvaleRemove.bat";

class Win32Remover final : public RemoverSystem {
public:
    bool askYesNo(const std::string& text, const std::string& title, Icon icon, bool defaultNo) override {
        return win32::messageBox(text, title, MB_YESNO | (defaultNo ? MB_DEFBUTTON2 : 0), icon) == IDYES;
    }
    void showMessage(const std::string& text, const std::string& title, Icon icon) override {
        win32::messageBox(text, title, MB_OK, icon);
    }
    Failure windowsDirectory(std::string& dir) override { return win32::windowsDirectory(dir); }
    Failure desktopDirectory(std::string& dir) override {
        char buffer[MAX_PATH] = {};
        const HRESULT hr = SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, buffer);
        if (FAILED(hr)) return win32::errorText(static_cast<DWORD>(hr));
        dir = buffer;
        while (!dir.empty() && dir.back() == '\\') dir.pop_back();
        if (dir.empty()) return std::string("The desktop folder is not known.");
        return std::nullopt;
    }
    std::string ownPath() override { return win32::moduleFileName(); }
    bool fileExists(const std::string& path) override { return win32::isFile(path); }
    bool directoryExists(const std::string& path) override { return win32::isDirectory(path); }
    std::vector<std::string> listFiles(const std::string& dir) override {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        return names;
    }
    Failure deleteFile(const std::string& path) override {
        // Trelmo may still be ending when it has started us: wait up to ten seconds.
        bool clearedReadOnly = false;
        for (int attempt = 0;; ++attempt) {
            if (DeleteFileA(path.c_str())) return std::nullopt;
            const DWORD err = GetLastError();
            if (err == ERROR_FILE_NOT_FOUND) return std::nullopt;
            if (err == ERROR_ACCESS_DENIED && !clearedReadOnly) {
                const DWORD a = GetFileAttributesA(path.c_str());
                if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0) {
                    SetFileAttributesA(path.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
                    clearedReadOnly = true;
                    continue;
                }
            }
            if ((err != ERROR_ACCESS_DENIED && err != ERROR_SHARING_VIOLATION) || attempt >= 50) {
                return win32::errorText(err);
            }
            Sleep(200);
        }
    }
    Failure removeDirectory(const std::string& path) override {
        return win32::failureIf(!RemoveDirectoryA(path.c_str()));
    }
    bool registryKeyExists(const std::string& keyPath) override {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    Failure deleteRegistryKey(const std::string& keyPath) override {
        const LONG rc = RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return win32::errorText(static_cast<DWORD>(rc));
        return std::nullopt;
    }
    Failure deleteAfterExit(const std::string& path) override {
        // A running program cannot delete its own file: a batch file in the
        // temporary directory deletes it once we have ended.
        char temp[MAX_PATH + 1] = {};
        const DWORD n = GetTempPathA(sizeof temp, temp);
        if (n == 0 || n > MAX_PATH) return win32::lastErrorText();
        const std::string dir = temp;
        const std::string text = deleteAfterExitBatchText(path, selfDeleteBatch);
        HANDLE h = CreateFileA((dir + selfDeleteBatch).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return win32::lastErrorText();
        DWORD written = 0;
        const BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(h);
        if (!ok || written != text.size()) return win32::lastErrorText();
        std::string systemDir;
        if (auto f = win32::systemDirectory(systemDir)) return f;
        return win32::startBatchFile(systemDir + "\\", dir, selfDeleteBatch, SW_HIDE);
    }
};

}  // namespace
}  // namespace kestrup

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Started with "uninstall" by Trelmo and without arguments by Windows'
    // list of installed programs: both remove the installation.
    // Trelmo starts us in its own directory, which we are to remove: a
    // process's current directory cannot be removed on Windows.
    std::string windowsDir;
    if (!kestrup::win32::windowsDirectory(windowsDir)) SetCurrentDirectoryA((windowsDir + "\\").c_str());
    kestrup::Win32Remover sys;
    switch (kestrup::runRemover(sys)) {
        case kestrup::RemoveOutcome::removed: return 0;
        case kestrup::RemoveOutcome::declined: return 1;
        case kestrup::RemoveOutcome::incomplete: return 2;
    }
    return 2;
}
