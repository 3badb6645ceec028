// The uninstaller on the real Win32 API.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include "common/win32_util.h"
#include "remove/remove_steps.h"

namespace kestrup {
namespace {

constexpr const char* selfDeleteBatch = "ScorvaleRemove.bat";
constexpr const wchar_t* progressClass = L"ScorvaleRemoveProgress";
// Its own title, so that it is never taken for one of the message boxes.
constexpr const wchar_t* progressTitle = L"Uninstalling Scorvale - please wait";

LRESULT CALLBACK progressProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CLOSE) return 0;  // it goes when the wait is over
    return DefWindowProcW(window, message, w, l);
}

// A small window with a line of text and a progress bar, for the wait.
class ProgressWindow {
public:
    ~ProgressWindow() { close(); }
    void show(const std::string& text, int percent) {
        if (window_ == nullptr) create(text);
        if (window_ == nullptr) return;
        SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
        pump();
    }
    void close() {
        if (window_ != nullptr) DestroyWindow(window_);
        window_ = bar_ = nullptr;
    }
    static void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

private:
    void create(const std::string& text) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = progressProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_WAIT);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        wc.lpszClassName = progressClass;
        RegisterClassExW(&wc);  // fails harmlessly when it is registered already
        const int width = 360;
        const int height = 105;
        const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        window_ = CreateWindowExW(WS_EX_TOPMOST, progressClass, progressTitle, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y,
                                  width, height, nullptr, nullptr, instance, nullptr);
        if (window_ == nullptr) return;
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const HWND label = CreateWindowExW(0, L"STATIC", win32::widen(text).c_str(), WS_CHILD | WS_VISIBLE, 16, 12,
                                           width - 40, 20, window_, nullptr, instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        bar_ = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 16, 40, width - 40, 18, window_,
                               nullptr, instance, nullptr);
        SendMessageW(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        UpdateWindow(window_);
    }
    HWND window_ = nullptr;
    HWND bar_ = nullptr;
};

class Win32Remover final : public RemoverSystem {
public:
    bool askYesNo(const std::string& text, const std::string& title, Icon icon, bool defaultNo) override {
        return win32::messageBox(text, title, MB_YESNO | (defaultNo ? MB_DEFBUTTON2 : 0), icon) == IDYES;
    }
    bool askRetryCancel(const std::string& text, const std::string& title, Icon icon) override {
        return win32::messageBox(text, title, MB_RETRYCANCEL, icon) == IDRETRY;
    }
    void showMessage(const std::string& text, const std::string& title, Icon icon) override {
        win32::messageBox(text, title, MB_OK, icon);
    }
    void showProgress(const std::string& text, int percent) override { progress_.show(text, percent); }
    void endProgress() override { progress_.close(); }
    void pause(int milliseconds) override {
        const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
        for (;;) {
            const DWORD now = GetTickCount();
            if (static_cast<LONG>(until - now) <= 0) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
            ProgressWindow::pump();
        }
    }
    Failure windowsDirectory(std::string& dir) override { return win32::windowsDirectory(dir); }
    Failure desktopDirectory(std::string& dir) override {
        wchar_t buffer[MAX_PATH] = {};
        const HRESULT hr = SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, buffer);
        if (FAILED(hr)) return win32::errorText(static_cast<DWORD>(hr));
        dir = win32::narrow(buffer);
        while (!dir.empty() && dir.back() == '\\') dir.pop_back();
        if (dir.empty()) return std::string("The desktop folder is not known.");
        return std::nullopt;
    }
    std::string ownPath() override { return win32::moduleFileName(); }
    bool fileExists(const std::string& path) override { return win32::isFile(path); }
    bool directoryExists(const std::string& path) override { return win32::isDirectory(path); }
    bool fileInUse(const std::string& path) override {
        // A read-only file would hide that it is in use: it cannot be
        // opened for writing either way. It is about to go anyway.
        win32::makeWritable(path);
        return win32::fileInUse(path);
    }
    std::vector<std::string> listFiles(const std::string& dir) override { return win32::listFiles(dir); }
    Failure deleteFile(const std::string& path) override {
        // A short grace for a file held for a moment (a virus scanner).
        for (int attempt = 0;; ++attempt) {
            Failure f = win32::deleteFile(path);
            if (!f || attempt >= 5) return f;
            Sleep(200);
        }
    }
    Failure removeDirectory(const std::string& path) override {
        return win32::failureIf(!RemoveDirectoryW(win32::widen(path).c_str()));
    }
    bool registryKeyExists(const std::string& keyPath) override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, win32::widen(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
    Failure deleteRegistryKey(const std::string& keyPath) override {
        const LONG rc = RegDeleteKeyW(HKEY_LOCAL_MACHINE, win32::widen(keyPath).c_str());
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return win32::errorText(static_cast<DWORD>(rc));
        return std::nullopt;
    }
    Failure deleteAfterExit(const std::string& path) override {
        // A running program cannot delete its own file: a batch file in the
        // temporary directory deletes it once we have ended.
        win32::makeWritable(path);
        std::string dir;
        if (auto f = win32::tempDirectory(dir)) return f;
        if (auto f = win32::writeBatchFile(dir + selfDeleteBatch, deleteAfterExitBatchText(path, selfDeleteBatch))) {
            return f;
        }
        std::string systemDir;
        if (auto f = win32::systemDirectory(systemDir)) return f;
        return win32::startBatchFile(systemDir + "\\", dir, selfDeleteBatch, SW_HIDE);
    }

private:
    ProgressWindow progress_;
};

std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return args;
    for (int i = 1; i < argc; ++i) args.push_back(win32::narrow(argv[i]));
    LocalFree(argv);
    return args;
}

}  // namespace
}  // namespace kestrup

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Started with "uninstall" by Trelmo and without arguments by Windows'
    // list of installed programs: both remove the installation. "/quiet"
    // is Windows' quiet uninstall command.
    // Trelmo starts us in its own directory, which we are to remove: a
    // process's current directory cannot be removed on Windows.
    std::string windowsDir;
    if (!kestrup::win32::windowsDirectory(windowsDir)) {
        SetCurrentDirectoryW(kestrup::win32::widen(windowsDir + "\\").c_str());
    }
    kestrup::Win32Remover sys;
    switch (kestrup::runRemover(sys, kestrup::removeModeFor(kestrup::arguments()))) {
        case kestrup::RemoveOutcome::removed:
            return 0;
        case kestrup::RemoveOutcome::declined:
            return 1;
        case kestrup::RemoveOutcome::incomplete:
            return 2;
        case kestrup::RemoveOutcome::stillRunning:
            return 3;
    }
    return 2;
}
