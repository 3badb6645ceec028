// The installer on the real Win32 API.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <vector>

#include "common/win32_util.h"
#include "installer/install_steps.h"

namespace kestrup {
namespace {

// A VARIANT that clears itself.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    explicit Variant(const std::string& text) {
        VariantInit(&v);
        const std::wstring w = win32::widen(text);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// An IDispatch pointer that releases itself.
struct Dispatch {
    IDispatch* p = nullptr;
    ~Dispatch() {
        if (p != nullptr) p->Release();
    }
    Dispatch() = default;
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
};

std::string comError(HRESULT hr) { return win32::errorText(static_cast<DWORD>(hr)); }

// Late-bound call of a method or property by name; args in natural order.
HRESULT invoke(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT*> args, VARIANT* result) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    std::vector<VARIANTARG> reversed;  // IDispatch takes arguments last first
    // These are shallow copies of the caller's VARIANTs. Any BSTR they point to stays owned by the
    // caller's Variant, and the vector never clears the copies, so each BSTR is freed only once.
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(**it);
    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(reversed.size());
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    // A property put must name its single value DISPID_PROPERTYPUT. namedPut is declared outside
    // the if so that it still exists when Invoke reads it. The flags are compared exactly, so the
    // named argument is attached only when DISPATCH_PROPERTYPUT is the only flag.
    DISPID namedPut = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &namedPut;
    }
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

// Sets a string property by name. The Variant frees the BSTR after the call, whether the call
// succeeds or fails.
Failure putText(IDispatch* object, const wchar_t* name, const std::string& text) {
    Variant value(text);
    const HRESULT hr = invoke(object, name, DISPATCH_PROPERTYPUT, {&value.v}, nullptr);
    if (FAILED(hr)) return comError(hr);
    return std::nullopt;
}

// Runs these steps in order: ProgID to CLSID, create the shell object, read its SpecialFolders
// collection, call Item("Desktop"), call CreateShortcut(path), set three properties, Save, then
// check that the file exists. The first failure returns its text. The Variants are declared after
// shell, so their dispatch pointers are released before the shell object is.
Failure makeShortcut(const std::string& description, const std::string& workingDir, const std::string& programFile) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(L"WScript.Shell", &clsid);
    if (FAILED(hr)) return comError(hr);
    Dispatch shell;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&shell.p));
    if (FAILED(hr)) return comError(hr);

    // SpecialFolders("Desktop")
    Variant folders;
    hr = invoke(shell.p, L"SpecialFolders", DISPATCH_PROPERTYGET, {}, &folders.v);
    if (FAILED(hr)) return comError(hr);
    if (folders.v.vt != VT_DISPATCH || folders.v.pdispVal == nullptr) return std::string("No special folders.");
    Variant which("Desktop");
    Variant desktop;
    // Both METHOD and PROPERTYGET are passed so the call works whichever way Item is exposed.
    hr = invoke(folders.v.pdispVal, L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {&which.v}, &desktop.v);
    if (FAILED(hr)) return comError(hr);
    if (desktop.v.vt != VT_BSTR) return std::string("The desktop folder is not known.");
    const std::string desktopDir = win32::narrow(desktop.v.bstrVal);
    // An empty answer would put the shortcut into the current directory.
    if (desktopDir.empty()) return std::string("The desktop folder is not known.");

    // The path is built as desktopDir + "\" + description + ".lnk". For example, a desktopDir of
    // D:\Desk and a description of Game give D:\Desk\Game.lnk. The same string is rebuilt below
    // for the existence check.
    Variant path(desktopDir + "\\" + description + ".lnk");
    Variant shortcut;
    hr = invoke(shell.p, L"CreateShortcut", DISPATCH_METHOD, {&path.v}, &shortcut.v);
    if (FAILED(hr)) return comError(hr);
    if (shortcut.v.vt != VT_DISPATCH || shortcut.v.pdispVal == nullptr) return std::string("No shortcut object.");
    // Borrowed from shortcut without an extra reference, so it stays valid only while shortcut is
    // alive.
    IDispatch* link = shortcut.v.pdispVal;
    if (auto f = putText(link, L"Description", description)) return f;
    // workingDir is joined with a backslash, so it must not end in one.
    if (auto f = putText(link, L"TargetPath", workingDir + "\\" + programFile)) return f;
    if (auto f = putText(link, L"WorkingDirectory", workingDir)) return f;
    Variant saved;
    hr = invoke(link, L"Save", DISPATCH_METHOD, {}, &saved.v);
    if (FAILED(hr)) return comError(hr);
    // The "Finished." message tells the user to look for the icon: be sure it is there.
    if (!win32::isFile(desktopDir + "\\" + description + ".lnk")) return std::string("The shortcut was not saved.");
    return std::nullopt;
}

// Implements InstallerSystem by forwarding each call to the win32 helpers or straight to the API.
class Win32Installer final : public InstallerSystem {
public:
    bool askYesNo(const std::string& text, const std::string& title, Icon icon) override {
        // messageBox returns the ID of the button that was pressed. Closing the box any other way
        // therefore counts as No or Cancel.
        return win32::messageBox(text, title, MB_YESNO, icon) == IDYES;
    }
    bool askRetryCancel(const std::string& text, const std::string& title, Icon icon) override {
        return win32::messageBox(text, title, MB_RETRYCANCEL, icon) == IDRETRY;
    }
    void showMessage(const std::string& text, const std::string& title, Icon icon) override {
        win32::messageBox(text, title, MB_OK, icon);
    }
    std::string ownDirectory() override { return win32::directoryOf(win32::moduleFileName()); }
    std::string ownFileName() override { return win32::fileNameOf(win32::moduleFileName()); }
    Failure windowsDirectory(std::string& dir) override { return win32::windowsDirectory(dir); }
    Failure systemDirectory(std::string& dir) override { return win32::systemDirectory(dir); }
    bool directoryExists(const std::string& path) override { return win32::isDirectory(path); }
    Failure createDirectory(const std::string& path) override { return win32::createDirectory(path); }
    bool fileInUse(const std::string& path) override { return win32::fileInUse(path); }
    void makeWritable(const std::string& path) override { win32::makeWritable(path); }
    Failure copyFile(const std::string& from, const std::string& to) override {
        // With FALSE, CopyFileW overwrites an existing target, but it refuses one whose read-only
        // attribute is set.
        win32::makeWritable(to);  // a copy left read-only by an earlier run
        return win32::failureIf(!CopyFileW(win32::widen(from).c_str(), win32::widen(to).c_str(), FALSE));
    }
    Failure moveReplacing(const std::string& from, const std::string& to) override {
        // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to
        // disk.
        return win32::failureIf(!MoveFileExW(win32::widen(from).c_str(), win32::widen(to).c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    }
    std::uint64_t fileSize(const std::string& path) override { return win32::fileSize(path); }
    Failure writeRegistryString(const std::string& keyPath, const std::string& valueName,
                                const std::string& text) override {
        const std::wstring w = win32::widen(text);
        // The size counts the terminating null in bytes. For example, "abc" becomes (3 + 1) * 2 =
        // 8 bytes.
        return writeValue(keyPath, valueName, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
    }
    Failure writeRegistryNumber(const std::string& keyPath, const std::string& valueName,
                                std::uint32_t number) override {
        // Copied into a DWORD so that exactly sizeof(DWORD) bytes are handed to the registry.
        const DWORD value = number;
        return writeValue(keyPath, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    Failure createDesktopShortcut(const std::string& description, const std::string& workingDir,
                                  const std::string& programFile) override {
        // COM is set up only for the duration of this call. Both S_OK and S_FALSE count as success
        // and need a matching CoUninitialize. If the thread already uses another apartment model,
        // the call fails, the shortcut is still attempted, and nothing is uninitialized.
        const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Failure result = makeShortcut(description, workingDir, programFile);
        if (SUCCEEDED(init)) CoUninitialize();
        return result;
    }
    Failure deleteFile(const std::string& path) override { return win32::deleteFile(path); }
    Failure writeBatchFile(const std::string& path, const std::string& text) override {
        return win32::writeBatchFile(path, text);
    }
    Failure startBatchFile(const std::string& systemDir, const std::string& directory,
                           const std::string& fileName) override {
        return win32::startBatchFile(systemDir, directory, fileName, SW_SHOWMINNOACTIVE);
    }

private:
    // Opens the key under HKEY_LOCAL_MACHINE, creating it if it is missing, with set-value access
    // only. The key is closed even when the write fails.
    static Failure writeValue(const std::string& keyPath, const std::string& valueName, DWORD type, const BYTE* data,
                              DWORD size) {
        HKEY key = nullptr;
        LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, win32::widen(keyPath).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr);
        if (rc != ERROR_SUCCESS) return win32::errorText(static_cast<DWORD>(rc));
        rc = RegSetValueExW(key, win32::widen(valueName).c_str(), 0, type, data, size);
        const LONG closed = RegCloseKey(key);
        // The write's error takes precedence; an error from closing the key is reported only when
        // the write succeeded.
        if (rc == ERROR_SUCCESS) rc = closed;
        if (rc != ERROR_SUCCESS) return win32::errorText(static_cast<DWORD>(rc));
        return std::nullopt;
    }
};

}  // namespace
}  // namespace kestrup

// The exit code reports the outcome: 0 for installed, 1 for declined, 2 for stopped.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    kestrup::Win32Installer sys;
    switch (kestrup::runInstaller(sys, KESTRUP_VERSION_TEXT)) {
        case kestrup::InstallOutcome::installed:
            return 0;
        case kestrup::InstallOutcome::declined:
            return 1;
        case kestrup::InstallOutcome::stopped:
            return 2;
    }
    // Reached only for a value outside the three listed outcomes, which is then treated like
    // stopped.
    return 2;
}
