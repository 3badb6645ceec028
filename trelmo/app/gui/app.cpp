#include "app/gui/app.h"

#include "league/league_files.h"

namespace scorvale::gui {

WaitForm& App::wait() {
    if (!waitForm) waitForm = std::make_unique<WaitForm>();
    return *waitForm;
}

namespace {

bool tellFailure(App& app, const FileError& e) {
    app.messages().show({"Scorvale could not write the file " + e.fileName + " (" + e.path + "): " + e.reason +
                             ". Your league is still in memory and nothing on disk was damaged; free some space "
                             "or fix the problem, then try again.",
                         "Error!", Icon::stop, Buttons::ok});
    return false;
}

}  // namespace

void loadLeague(App& app) {
    WaitWindow wait(app.wait(), "Loading data file");
    loadLeagueFile(app.league, app.messages());
}

bool saveLeague(App& app) {
    std::optional<FileError> failure;
    {
        WaitWindow wait(app.wait(), "Saving data to disk.");
        failure = saveLeagueFile(app.league);
    }
    return failure ? tellFailure(app, *failure) : true;
}

bool updateHistory(App& app) {
    if (auto failure = updateLowScoreHistory(app.league)) return tellFailure(app, *failure);
    return true;
}

}  // namespace scorvale::gui
