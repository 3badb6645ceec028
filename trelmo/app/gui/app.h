// The application: owns the one league record and the few program-wide
// things every window needs, and hands them by reference to the procedures
// that work on them.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/dialogs.h"
#include "app/startup.h"
#include "league/league_data.h"
#include "league/messages.h"

class QWidget;

namespace scorvale::gui {

class MainMenu;

// What the program asks of the desktop, replaceable in tests.
struct Desktop {
    // Starts a program without waiting; false with a reason when it cannot.
    std::function<bool(const std::string& program, const std::vector<std::string>& args, std::string* error)>
        startDetached;
    std::function<bool(const std::string& url, std::string* error)> openUrl;
    // The uninstaller of this installation: program and arguments (empty
    // program when there is none).
    std::function<std::pair<std::string, std::vector<std::string>>(const std::string& windowsDir)> uninstaller;
    // A directory the user picks for the league files (start-up only).
    std::function<std::optional<std::string>()> pickDirectory;
    // Ends the program at once (the first choice of a league file cancelled,
    // the uninstaller started).
    std::function<void()> quit;
};

struct App {
    LeagueData league;
    DialogState dialogs;
    Messenger* messenger = nullptr;
    Desktop desktop;
    // The manual shipped with the program, shown when the data directory has
    // no TRELMO.TXT of its own.
    std::string shippedManual;

    std::unique_ptr<WaitForm> waitForm;
    MainMenu* mainMenu = nullptr;

    // Forms of the score entry and the reports that live for the whole run
    // (added by those parts of the program).
    struct EntryForms;
    struct EntryFormsDeleter {
        void operator()(EntryForms* forms) const;
    };
    std::unique_ptr<EntryForms, EntryFormsDeleter> entryForms;

    // Forms of the file maintenance that live for the whole run.
    struct MaintenanceForms;
    std::shared_ptr<MaintenanceForms> maintenance;

    Messenger& messages() { return *messenger; }
    WaitForm& wait();
};

// The league file set with the wait window and the messages of a failure.
void loadLeague(App& app);
// False (after telling the user which file and why) when a file could not
// be written; the league stays in memory.
bool saveLeague(App& app);
bool updateHistory(App& app);

inline constexpr const char* makerName = "The Scorvale Team";
inline constexpr const char* legalNotice =
    "Copyright (C) 2026 The Scorvale Team. This program is free to use for keeping your league's scores.";
inline constexpr const char* webAddress = "https://www.scorvale.example/";

}  // namespace scorvale::gui
