// The uninstaller's steps as plain functions over a small interface to the
// system. It removes what the installer made (the program files in
// C:\TRELMO\, the desktop shortcut, the uninstall entry and itself) and
// touches the user's league files and reports only when asked separately.
#pragma once

#include <string>
#include <vector>

#include "common/outcome.h"
#include "common/paths.h"

namespace kestrup {

class RemoverSystem {
public:
    virtual ~RemoverSystem() = default;

    // A message box with Yes and No; true for Yes. defaultNo makes No the
    // button that Enter presses.
    virtual bool askYesNo(const std::string& text, const std::string& title, Icon icon, bool defaultNo) = 0;
    virtual void showMessage(const std::string& text, const std::string& title, Icon icon) = 0;

    // As the system reports them, without a trailing backslash.
    virtual Failure windowsDirectory(std::string& dir) = 0;
    virtual Failure desktopDirectory(std::string& dir) = 0;
    virtual std::string ownPath() = 0;  // full path of the running uninstaller

    virtual bool fileExists(const std::string& path) = 0;
    virtual bool directoryExists(const std::string& path) = 0;
    // Names of the plain files in dir (which ends in a backslash).
    virtual std::vector<std::string> listFiles(const std::string& dir) = 0;
    // Waits a little for a file that is still in use (Trelmo ends right
    // after starting the uninstaller).
    virtual Failure deleteFile(const std::string& path) = 0;
    virtual Failure removeDirectory(const std::string& path) = 0;  // only an empty one
    virtual bool registryKeyExists(const std::string& keyPath) = 0;  // under HKEY_LOCAL_MACHINE
    virtual Failure deleteRegistryKey(const std::string& keyPath) = 0;
    // Has the file deleted once this program has ended.
    virtual Failure deleteAfterExit(const std::string& path) = 0;
};

inline constexpr const char* removeTitle = "Uninstalling Scorvale";
inline constexpr const char* removeAskText =
    "This will remove Scorvale from your computer.\r\nDo you wish to continue?";
inline constexpr const char* removedText = "Scorvale has been removed from your computer.";

enum class RemoveOutcome { declined, removed, incomplete };

// The same with or without the argument "uninstall".
RemoveOutcome runRemover(RemoverSystem& sys);

// The question about the files the user keeps in the install directory.
std::string keepFilesQuestion(const std::string& dir, std::size_t fileCount);

// The batch file that deletes path once the uninstaller has ended, then
// itself (batchName, in its current directory); its tries are bounded.
std::string deleteAfterExitBatchText(const std::string& path, const std::string& batchName);

}  // namespace kestrup
