#include "ui/app.h"

#include "league/league_files.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

WaitForm& App::wait() {
    if (!waitForm) waitForm = std::make_unique<WaitForm>();
    return *waitForm;
}

namespace {

bool tellFailure(App& app, const Failure& e) {
    app.messages().show({"Scorvale could not write the file " + e.fileName + " (" + e.path + "): " + e.reason +
                             ". Your league is still in memory and nothing on disk was damaged; free some space "
                             "or fix the problem, then try again.",
                         "Error!", Icon::stop, Buttons::ok});
    return false;
}

// Another program has the league open (a refusal), or its lock file cannot
// be used (an error).
Message lockedMessage(const std::string& leagueName, const std::string& refusal) {
    if (refusal == lockedElsewhereText(leagueName)) {
        return {
            refusal + ". This program cannot save it, and nothing on disk was changed; close the league there first.",
            "Sorry!", Icon::exclamation, Buttons::ok};
    }
    return {
        refusal + ". This program cannot save it, and nothing on disk was changed; fix the problem, then try again.",
        "Error!", Icon::stop, Buttons::ok};
}

}  // namespace

void loadLeague(App& app) {
    if (!app.lock.acquire(app.league.dataDir, app.league.leagueName)) {
        app.messages().show(lockedMessage(app.league.leagueName, app.lock.refusal()));
    }
    WaitWindow wait(app.wait(), u"Loading data file"_s);
    loadLeagueFile(app.league, app.leagueFiles, app.messages());
}

bool mayWriteLeague(App& app) { return app.lock.acquire(app.league.dataDir, app.league.leagueName); }

bool saveLeague(App& app, LowScoreHistory history) {
    if (!mayWriteLeague(app)) {
        app.messages().show(lockedMessage(app.league.leagueName, app.lock.refusal()));
        return false;
    }
    Result<> saved;
    {
        WaitWindow wait(app.wait(), u"Saving data to disk."_s);
        saved = saveLeagueFile(app.league, app.leagueFiles, SavedGames::changed, history);
    }
    for (const Message& m : keptOriginalMessages(app.league, app.leagueFiles)) app.messages().show(m);
    return saved ? true : tellFailure(app, saved.failure());
}

}  // namespace scorvale::gui
