// The installer's steps as plain functions over a small interface to the
// system, so the order of the steps and which of them may stop the
// installation can be read here and tested without Windows.
#pragma once

#include <cstdint>
#include <string>

#include "common/outcome.h"
#include "common/paths.h"

namespace kestrup {

class InstallerSystem {
public:
    virtual ~InstallerSystem() = default;

    // A message box with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title, Icon icon) = 0;
    // A message box with Retry and Cancel; true for Retry.
    virtual bool askRetryCancel(const std::string& text, const std::string& title, Icon icon) = 0;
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
    // Whether a running program holds the file so that it cannot be
    // replaced; false for a missing file.
    virtual bool fileInUse(const std::string& path) = 0;
    // Clears the read-only attribute of the file, if it exists and has it.
    virtual void makeWritable(const std::string& path) = 0;
    // Replaces a file of the same name.
    virtual Failure copyFile(const std::string& from, const std::string& to) = 0;
    // Renames from to to, replacing to (both in one directory).
    virtual Failure moveReplacing(const std::string& from, const std::string& to) = 0;
    virtual std::uint64_t fileSize(const std::string& path) = 0;  // 0 when not known
    // Values under HKEY_LOCAL_MACHINE, REG_SZ and REG_DWORD; the key is
    // created when missing.
    virtual Failure writeRegistryString(const std::string& keyPath, const std::string& valueName,
                                        const std::string& text) = 0;
    virtual Failure writeRegistryNumber(const std::string& keyPath, const std::string& valueName,
                                        std::uint32_t number) = 0;
    // The shortcut "<desktop>\<description>.lnk" starting workingDir\programFile in workingDir.
    virtual Failure createDesktopShortcut(const std::string& description, const std::string& workingDir,
                                          const std::string& programFile) = 0;
    // Deletes the file, read-only or not.
    virtual Failure deleteFile(const std::string& path) = 0;
    // Creates or replaces the batch file with these lines.
    virtual Failure writeBatchFile(const std::string& path, const std::string& text) = 0;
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
inline constexpr const char* quietUninstallArgument = "/quiet";
inline constexpr const char* batchFileName = "KillSU.bat";
inline constexpr const char* publisher = "Scorvale";
inline constexpr const char* webAddress = "https://www.scorvale.example/";
// A new file waits under its final name with this added until all are there.
inline constexpr const char* stagedSuffix = ".new";

inline constexpr const char* askTitle = "Installing Scorvale";
inline constexpr const char* askText =
    "This program will install Scorvale on your computer.\r\nDo you wish to continue?";
inline constexpr const char* finishedTitle = "Finished.";
inline constexpr const char* finishedText =
    "Scorvale is now installed. An Icon labelled Scorvale should now appear on your desktop.";
inline constexpr const char* failedTitle = "Error!";

enum class InstallOutcome { declined, stopped, installed };

// Runs the whole installation; the program ends when this returns.
// version is the product's version text (e.g. "1.0.0").
InstallOutcome runInstaller(InstallerSystem& sys, const std::string& version);

// The lines of the batch file that deletes the installer once it has ended
// and then itself; installerFile is the installer's own file name.
std::string killBatchText(const std::string& installerFile);

// What the installer says when a file it is to replace is in use.
std::string closeScorvaleText(const std::string& fileInUse);
// The "Finished." message when no shortcut could be made.
std::string finishedWithoutShortcutText(const std::string& reason);

}  // namespace kestrup
