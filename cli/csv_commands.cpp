#include "csv_commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "exchange/league_csv.h"
#include "league/league_files.h"
#include "league/numbers.h"

namespace scorvale::cli {
namespace {

void writeCsv(LeagueData& league, const std::string& what, std::ostream& out) {
    if (what == "games")
        exportGamesCsv(league, out);
    else
        exportHandicapsCsv(league, out);
}

int saveFailure(const FileError& e) {
    std::cerr << "trelmo-cli: could not write " << e.fileName << " (" << e.path << "): " << e.reason << "\n";
    return 1;
}

}  // namespace

int exportCsv(LeagueData& league, const std::string& what, const std::optional<std::string>& output) {
    if (!output) {
        writeCsv(league, what, std::cout);
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    // Written beside the file and put in its place when whole, so a failed
    // export leaves an earlier file as it was.
    const std::string temporary = *output + ".part";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "trelmo-cli: cannot create " << temporary << "\n";
        return 1;
    }
    // The byte order mark tells a spreadsheet that the file is UTF-8.
    file << "\xEF\xBB\xBF";
    writeCsv(league, what, file);
    file.close();
    if (!file || std::rename(temporary.c_str(), output->c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "trelmo-cli: could not write " << *output << "\n";
        return 1;
    }
    return 0;
}

int importCsv(LeagueData& league, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "trelmo-cli: cannot read " << path << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        std::cerr << "trelmo-cli: cannot read " << path << "\n";
        return 1;
    }
    const ImportPlan plan = planImport(league, text.str());
    if (!plan.ok()) {
        std::cerr << "trelmo-cli: " << path << " refused, nothing entered:\n";
        for (const ImportProblem& p : plan.problems) std::cerr << "  " << problemText(p) << "\n";
        return 1;
    }
    const std::vector<StoredGame> stored = enterImport(league, plan);
    // One save for the whole file, as leaving the player's menu saves.
    if (auto e = saveLeagueFile(league)) return saveFailure(*e);
    if (auto e = updateLowScoreHistory(league)) return saveFailure(*e);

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
