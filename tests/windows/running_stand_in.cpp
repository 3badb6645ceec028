// Stands in for a running Scorvale in the installer's tests: started as
// C:\TRELMO\TRELMO.exe it holds that file as Windows holds every running
// program's file. It writes RELEASE.running once it runs and ends when
// the file RELEASE appears (after two minutes at the latest).
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring release = argv[1];
    const std::wstring running = release + L".running";
    const HANDLE h =
        CreateFileW(running.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    for (int i = 0; i < 1200 && GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
    DeleteFileW(running.c_str());
    return 0;
}
