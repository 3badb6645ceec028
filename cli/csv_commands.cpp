#include "csv_commands.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "courses/course_library.h"
#include "exchange/league_csv.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "league/numbers.h"

namespace scorvale::cli {

int saveFailure(const Failure& e) {
    std::cerr << "trelmo-cli: could not write " << e.fileName << " (" << e.path << "): " << e.reason << "\n";
    return 1;
}

int writeFailure(const std::string& target, const std::string& reason) {
    std::cerr << "trelmo-cli: could not write " << target << ": " << reason << "\n";
    return 1;
}

int standardOutputFailure(int err) { return writeFailure("standard output", ioErrorText(err != 0 ? err : -1)); }

bool standardOutputWritten() {
    // A write that failed part way left its reason behind; a failing push
    // gives its own.
    int err = errno;
    if (std::cout && !std::ferror(stdout)) {
        if (std::cout.flush() && std::fflush(stdout) == 0) return true;
        err = errno;
    }
    standardOutputFailure(err);
    return false;
}

int exportCsv(LeagueData& league, const std::string& what, const std::optional<std::string>& output) {
    const CsvTable table = what == "games" ? CsvTable::games : CsvTable::handicaps;
    if (!output) {
        scorvale::exportCsv(league, table, std::cout);
        return standardOutputWritten() ? 0 : 1;
    }
    if (const Result<> written = exportCsvFile(league, table, *output); !written) {
        return writeFailure(*output, written.failure().reason);
    }
    return 0;
}

int importCsv(LeagueData& league, LeagueFileState& files, const std::string& path) {
    const Result<std::string> file = readImportFile(path);
    if (!file) {
        std::cerr << "trelmo-cli: cannot read " << path << ": " << file.failure().reason << "\n";
        return 1;
    }
    // A damaged library has no tees: a row that names one is refused, and
    // the damage told.
    const LoadedCourseLibrary courses = loadCourseLibrary(league.dataDir);
    const ImportPlan plan = planImport(league, file.value(), courses.library);
    if (!plan.ok()) {
        std::cerr << "trelmo-cli: " << path << " refused, nothing entered:\n";
        for (const ImportProblem& p : plan.problems) std::cerr << "  " << problemText(p) << "\n";
        if (plan.namesTees && courses.damage) std::cerr << "trelmo-cli: " << courses.damage->text << "\n";
        return 1;
    }
    const std::vector<StoredGame> stored = enterImport(league, plan);
    // One save for the whole file, as leaving the player's menu saves, the
    // history in the same commit: the games are entered wholly or not at all.
    if (Result<> saved = saveLeagueFile(league, files, SavedGames::changed, LowScoreHistory::updated); !saved) {
        saveFailure(saved.failure());
        std::cerr << "trelmo-cli: " << path << ": nothing was entered; " << league.leagueName
                  << "'s files are as they were\n";
        return 1;
    }

    std::cout << "line\tplayer\tname\tslot\tgross\thandicap\tnet\tnext_index\tnext_handicap\n";
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const ImportRow& row = plan.rows[i];
        const StoredGame& s = stored[i];
        std::cout << row.line << '\t' << row.player << '\t' << league.playerName(row.player) << '\t' << s.slot << '\t'
                  << row.game.score << '\t' << s.courseHandicap << '\t' << s.net << '\t' << plainText(s.nextIndex)
                  << '\t' << s.nextHandicap << '\n';
    }
    std::cout << stored.size() << (stored.size() == 1 ? " game" : " games") << " entered\n";
    return 0;
}

}  // namespace scorvale::cli
