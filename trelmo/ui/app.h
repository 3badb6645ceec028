// The application: owns the one league record and the few program-wide
// things every window needs, and hands them by reference to the procedures
// that work on them.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "league/league_data.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league/messages.h"
#include "ui/dialogs.h"

namespace scorvale::gui {

// The forms that live for the whole run, one of each kind: each is created
// by the code that shows it, at its first use, and lives as long as the
// application record.
class KeptForms {
public:
    template <class F, class... Args>
    F& get(Args&&... args) {
        std::unique_ptr<QWidget>& slot = forms_[std::type_index(typeid(F))];
        if (!slot) slot = std::make_unique<F>(std::forward<Args>(args)...);
        return static_cast<F&>(*slot);
    }
    // Nothing when the form was never used.
    template <class F>
    F* find() const {
        const auto it = forms_.find(std::type_index(typeid(F)));
        return it == forms_.end() ? nullptr : static_cast<F*>(it->second.get());
    }

private:
    std::map<std::type_index, std::unique_ptr<QWidget>> forms_;
};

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
    // What the last load found of the league's files (damage, the scores
    // file read exactly), for the saves that follow.
    LeagueFileState leagueFiles;
    // Held while a league is open here, so no other program changes it.
    LeagueLock lock;
    DialogState dialogs;
    Messenger* messenger = nullptr;
    Desktop desktop;
    // The manual shipped with the program, shown when the data directory has
    // no TRELMO.TXT of its own.
    std::string shippedManual;

    std::unique_ptr<WaitForm> waitForm;
    // The main menu, hidden while a command has its own window up.
    QWidget* mainMenu = nullptr;
    // Shows the open league's name in the main menu (set by the menu).
    std::function<void()> showLeagueName;
    KeptForms forms;
    // False: "Hard copy" goes straight to the PDF file, as with no printer.
    bool useSystemPrinter = true;

    Messenger& messages() { return *messenger; }
    WaitForm& wait();
};

// The league file set with the wait window and the messages of a failure.
void loadLeague(App& app);
// False (after telling the user which file and why) when a file could not
// be written; the league stays in memory. With LowScoreHistory::updated the
// low-score history goes into the same commit as the league's other files.
bool saveLeague(App& app, LowScoreHistory history = LowScoreHistory::asItIs);
// Whether this program may write the open league (takes its lock when it
// is free); false when another program has it open or it cannot be locked.
bool mayWriteLeague(App& app);

inline constexpr const char* makerName = "The Scorvale Team";
inline constexpr const char* legalNotice =
    "Copyright (C) 2026 The Scorvale Team. This program is free to use for keeping your league's scores.";
inline constexpr const char* webAddress = "https://www.scorvale.example/";

}  // namespace scorvale::gui
