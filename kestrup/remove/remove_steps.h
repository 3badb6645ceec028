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
    // A message box with Retry and Cancel; true for Retry.
    virtual bool askRetryCancel(const std::string& text, const std::string& title, Icon icon) = 0;
    virtual void showMessage(const std::string& text, const std::string& title, Icon icon) = 0;
    // A small window with the text and a bar filled to percent (0 to 100),
    // shown or updated; endProgress closes it.
    virtual void showProgress(const std::string& text, int percent) = 0;
    virtual void endProgress() = 0;
    // Waits, keeping a progress window alive.
    virtual void pause(int milliseconds) = 0;

    // As the system reports them, without a trailing backslash.
    virtual Failure windowsDirectory(std::string& dir) = 0;
    virtual Failure desktopDirectory(std::string& dir) = 0;
    virtual std::string ownPath() = 0;  // full path of the running uninstaller

    virtual bool fileExists(const std::string& path) = 0;
    virtual bool directoryExists(const std::string& path) = 0;
    // Whether a running program holds the file so that it cannot be
    // deleted; false for a missing file.
    virtual bool fileInUse(const std::string& path) = 0;
    // Names of the plain files in dir (which ends in a backslash).
    virtual std::vector<std::string> listFiles(const std::string& dir) = 0;
    // Deletes the file, read-only or not.
    virtual Failure deleteFile(const std::string& path) = 0;
    virtual Failure removeDirectory(const std::string& path) = 0;    // only an empty one
    virtual bool registryKeyExists(const std::string& keyPath) = 0;  // under HKEY_LOCAL_MACHINE
    virtual Failure deleteRegistryKey(const std::string& keyPath) = 0;
    // Has the file deleted once this program has ended.
    virtual Failure deleteAfterExit(const std::string& path) = 0;
};

inline constexpr const char* removeTitle = "Uninstalling Scorvale";
inline constexpr const char* removeAskText =
    "This will remove Scorvale from your computer.\r\nDo you wish to continue?";
inline constexpr const char* removedText = "Scorvale has been removed from your computer.";
inline constexpr const char* waitingText = "Waiting for Scorvale to end...";
// How long the uninstaller waits for Scorvale to end before it asks the
// user to close it (Scorvale ends right after starting the uninstaller).
inline constexpr int waitSteps = 50;
inline constexpr int waitStepMilliseconds = 200;

// interactive: asks first and about the user's files, and tells the result.
// quiet (the argument "/quiet"): asks and tells nothing, keeps the user's
// files, and removes nothing while Scorvale runs.
enum class RemoveMode { interactive, quiet };
enum class RemoveOutcome { declined, removed, incomplete, stillRunning };

// The same with or without the argument "uninstall".
RemoveOutcome runRemover(RemoverSystem& sys, RemoveMode mode);

// The mode for the program's arguments (after the program name).
RemoveMode removeModeFor(const std::vector<std::string>& args);

// The question about the files the user keeps in the install directory.
std::string keepFilesQuestion(const std::string& dir, std::size_t fileCount);
// What the final message adds when they are kept.
std::string keptFilesText(const std::string& dir, std::size_t fileCount);
// Asked when a program file is still in use after the wait.
std::string stillRunningText(const std::string& fileInUse);

// The batch file that deletes path once the uninstaller has ended, then
// itself (batchName, in its current directory); its tries are bounded.
std::string deleteAfterExitBatchText(const std::string& path, const std::string& batchName);

}  // namespace kestrup
