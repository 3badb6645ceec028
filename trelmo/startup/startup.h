// The start-up sequence of the desktop program without its windows: the data
// directory, the settings file TRELM.INI, today's date and the switches. The
// program directory, the fixed directory and the clock are passed in.
#pragma once

#include <optional>
#include <string>

#include "league/dates.h"
#include "league/file_system.h"
#include "league/league_data.h"
#include "league/messages.h"
#include "league/result.h"

namespace scorvale {

inline constexpr const char* settingsFileName = "TRELM.INI";

struct StartupEnv {
    std::string programDir;  // the directory that holds the program file
    std::string fixedDir;    // C:\TRELMO\ on Windows, the per-user data directory elsewhere
    Date today;
    std::string versionText;
    std::string windowsDir;
    Regional regional;
};

// What start-up needs from the windows.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    virtual void showTitlePage() = 0;
    // The league file choice; false when the user cancelled it.
    virtual bool chooseLeagueFile() = 0;
    // A directory the user picks when the data directory cannot be made;
    // nullopt when the user gives up.
    virtual std::optional<std::string> pickDataDirectory() = 0;
};

// Succeeds when a file can be created, written, renamed and removed in dir.
bool probeProgramDir(const std::string& dir);

// The data directory: the first line, without outer blanks and only up to a
// first comma; UTF-8, or, when it is not, Windows-1252 (as versions before
// wrote it). The failure's reason is the system's, or "the file is empty".
Result<std::string> readSettingsFile(const std::string& path);
// Writes dir (UTF-8) as the one line (CR LF); the system's reason on failure.
Result<> writeSettingsFile(const std::string& path, const std::string& dir, FileOps& ops = realFileOps());

enum class StartOutcome { ready, cancelled };

StartOutcome startUp(LeagueData& league, const StartupEnv& env, Messenger& messenger, StartupUi& ui);

}  // namespace scorvale
