// Small Win32 helpers shared by the installer and the uninstaller. Texts are
// UTF-8 on our side and UTF-16 towards Windows: only the wide functions are
// called, so paths with any characters work whatever the ANSI code page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/outcome.h"

namespace kestrup::win32 {

// The system's text for an error code, without the trailing line end.
std::string errorText(DWORD code);
// The text for GetLastError(), read at once.
std::string lastErrorText();
Failure failureIf(bool failed);  // lastErrorText() when failed

std::wstring widen(const std::string& utf8);
std::string narrow(const wchar_t* text);
std::string narrow(const std::wstring& text);

// MessageBoxW with the icon; returns the button pressed.
int messageBox(const std::string& text, const std::string& title, UINT buttons, Icon icon);

std::string moduleFileName();                      // full path of the running program
std::string directoryOf(const std::string& path);  // with its trailing backslash
std::string fileNameOf(const std::string& path);

bool isDirectory(const std::string& path);
bool isFile(const std::string& path);
std::uint64_t fileSize(const std::string& path);  // 0 when it cannot be read
// Whether a running program holds the file so that it cannot be replaced
// (a running program's own file, for one). False for a missing file.
bool fileInUse(const std::string& path);
// Clears the read-only attribute (files copied from a CD carry it), which
// would make copying over, replacing and deleting the file fail.
void makeWritable(const std::string& path);
Failure deleteFile(const std::string& path);  // read-only or not
Failure createDirectory(const std::string& path);
std::vector<std::string> listFiles(const std::string& dir);  // plain files in dir (ends in a backslash)

Failure windowsDirectory(std::string& dir);
Failure systemDirectory(std::string& dir);
Failure tempDirectory(std::string& dir);  // with its trailing backslash

// Writes a batch file: cmd.exe reads it in the console's (OEM) code page.
Failure writeBatchFile(const std::string& path, const std::string& utf8Text);

// Starts systemDir + "cmd.exe" /c fileName in directory (systemDir ends in
// a backslash) with the given show state, without waiting.
Failure startBatchFile(const std::string& systemDir, const std::string& directory, const std::string& fileName,
                       WORD showWindow);

}  // namespace kestrup::win32
