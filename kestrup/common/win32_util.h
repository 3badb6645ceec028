// Small Win32 helpers shared by the installer and the uninstaller.
#pragma once

#include <windows.h>

#include <string>

#include "common/outcome.h"

namespace kestrup::win32 {

// The system's text for an error code, without the trailing line end.
std::string errorText(DWORD code);
// The text for GetLastError(), read at once.
std::string lastErrorText();
Failure failureIf(bool failed);  // lastErrorText() when failed

std::wstring widen(const std::string& text);  // from the ANSI code page
std::string narrow(const wchar_t* text);

// MessageBoxA with the icon; returns the button pressed.
int messageBox(const std::string& text, const std::string& title, UINT buttons, Icon icon);

std::string moduleFileName();  // full path of the running program
std::string directoryOf(const std::string& path);  // with its trailing backslash
std::string fileNameOf(const std::string& path);

bool isDirectory(const std::string& path);
bool isFile(const std::string& path);

Failure windowsDirectory(std::string& dir);
Failure systemDirectory(std::string& dir);

// Starts systemDir + "cmd.exe" /c fileName in directory (systemDir ends in
// a backslash) with the given show state, without waiting.
Failure startBatchFile(const std::string& systemDir, const std::string& directory, const std::string& fileName,
                       WORD showWindow);

}  // namespace kestrup::win32
