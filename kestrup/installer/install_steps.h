// The installer's steps as plain functions over a small interface to the
// system, so the order of the steps and which of them may stop the
// installation can be read here and tested without Windows.
#pragma once

#include <string>

#include "common/outcome.h"
#include "common/paths.h"

namespace kestrup {

class InstallerSystem {
public:
    virtual ~InstallerSystem() = default;

    // A message box with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title, Icon icon) = 0;
    // A message box with an OK button.
    virtual void showMessage(const std::string& text, const std::string& title, Icon icon) = 0;

    // The directory of the running installer, ending in a backslash, and
    // its own file name (e.g. "Kestrup.exe").
    virtual std::string ownDirectory() = 0;
    virtual std::string ownFileName() = 0;

    // As the system reports them, without a trailing backslash.
    virtual Failure windowsDirectory(std::string& dir) = 0;
    virtual Failure systemDirectory(std::string& dir) = 0;

    virtual bool directoryExists(const std::string& path) = 0;
    virtual Failure createDirectory(const std::string& path) = 0;
    // Replaces a file of the same name.
    virtual Failure copyFile(const std::string& from, const std::string& to) = 0;
    // A REG_SZ value under HKEY_LOCAL_MACHINE; the key is created when missing.
    virtual Failure writeRegistryString(const std::string& keyPath, const std::string& valueName,
                                        const std::string& text) = 0;
    // The shortcut "<desktop>\<description>.lnk" starting workingDir\programFile in workingDir.
    virtual Failure createDesktopShortcut(const std::string& description, const std::string& workingDir,
                                          const std::string& programFile) = 0;
    virtual Failure deleteFile(const std::string& path) = 0;
    // Creates or replaces the file with exactly these bytes.
    virtual Failure writeFile(const std::string& path, const std::string& bytes) = 0;
    // Starts the batch file through systemDir's cmd.exe, in the batch file's
    // directory and a minimised window, without waiting.
    virtual Failure startBatchFile(const std::string& systemDir, const std::string& directory,
                                   const std::string& fileName) = 0;
};

// The fixed names and texts of the installation.
inline constexpr const char* displayName = "Scorvale";
inline constexpr const char* installDirectory = "C:\\TRELMO\\";
inline constexpr const char* shortcutWorkingDirectory = "C:\\Trelmo";
inline constexpr const char* shortcutProgramFile = "Trelmo.exe";
inline constexpr const char* uninstallKeyBase = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char* installedUninstallerName = "Scorvale.exe";
inline constexpr const char* batchFileName = "KillSU.bat";

inline constexpr const char* askTitle = "Installing Scorvale";
inline constexpr const char* askText =
    "This program will install Scorvale on your computer.\r\nDo you wish to continue?";
inline constexpr const char* finishedTitle = "Finished.";
inline constexpr const char* finishedText =
    "Scorvale is now installed. An Icon labelled Scorvale should now appear on your desktop.";
inline constexpr const char* failedTitle = "Error!";

enum class InstallOutcome { declined, stopped, installed };

// Runs the whole installation; the program ends when this returns.
InstallOutcome runInstaller(InstallerSystem& sys);

// The lines of the batch file that deletes the installer once it has ended
// and then itself; installerFile is the installer's own file name.
std::string killBatchText(const std::string& installerFile);

}  // namespace kestrup
