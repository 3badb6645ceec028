// trelmo-cli: the league engine from the command line, for scripting and for
// reports without a window.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "courses/course_library.h"
#include "csv_commands.h"
#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/atomic_file.h"
#include "league/block_buffer.h"
#include "league/dates.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league/messages.h"
#include "league/numbers.h"
#include "maintenance/backup.h"
#include "publish/site.h"
#include "reports/report_run.h"

namespace sv = scorvale;

namespace {

// The --help text around the commands' own lines (the command table below).
const char* const usageHead =
    "usage: trelmo-cli COMMAND LEAGUE [options]\n"
    "\n"
    "LEAGUE is the path of a league file without extension, e.g. data/GOLF.\n"
    "\n"
    "commands:\n";
const char* const usageOptions =
    "\n"
    "options:\n"
    "  --today MM-DD-YYYY               today's date (default: the current date)\n"
    "  --use-all-games                  use all earlier games (default: UseAll.dat beside the league)\n"
    "  --date-order mdy|dmy|ymd         order of day and month in date texts (default: mdy)\n"
    "  --decimal-comma                  the regional decimal separator is a comma\n"
    "  --rules classic|whs              the handicap rules (default: the league's own)\n"
    "  --par N                          the par for WHS course handicaps (default: the league's own)\n"
    "  --force                          save a league whose files are damaged; their originals are kept\n"
    "                                   beside the league as NAME.EXT.damaged-YYYY-MM-DD\n"
    "  --help                           this text\n";

struct UsageError {
    std::string text;
};

// Damage messages go to standard error as the user would read them.
class StderrMessenger : public sv::Messenger {
public:
    sv::Answer show(const sv::Message& m) override {
        std::cerr << m.text << "\n";
        ++count;
        return m.buttons == sv::Buttons::yesNo ? sv::Answer::no : sv::Answer::ok;
    }
    int count = 0;
};

struct Args {
    std::string command;
    std::string league;
    std::string file;       // import's CSV file
    std::string directory;  // backup and retrieve
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;
};

const std::map<std::string, bool> knownOptions = {
    // name -> takes a value
    {"--today", true},      {"--use-all-games", false}, {"--player", true},
    {"--form", true},       {"--alphabetical", false},  {"--output", true},
    {"--date-order", true}, {"--decimal-comma", false}, {"--rules", true},
    {"--par", true},        {"--what", true},           {"--force", false},
};

Args parseArgs(int argc, char** argv) {
    Args a;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            auto it = knownOptions.find(s);
            if (it == knownOptions.end()) throw UsageError{"unknown option " + s};
            if (it->second) {
                if (i + 1 >= argc) throw UsageError{"option " + s + " needs a value"};
                a.values[s] = argv[++i];
            } else {
                a.flags[s] = true;
            }
        } else {
            positional.push_back(s);
        }
    }
    if (positional.empty()) throw UsageError{"no command given (try --help)"};
    a.command = positional[0];
    if (positional.size() < 2) throw UsageError{"no league given for " + a.command};
    a.league = positional[1];
    a.positional = std::move(positional);
    return a;
}

sv::Date currentDate() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int playerOption(const Args& a, const sv::LeagueData& league) {
    auto it = a.values.find("--player");
    if (it == a.values.end()) return 0;
    auto n = sv::typedWhole(it->second);
    if (!n || *n < 1 || sv::leadingNumber(it->second) != *n) throw UsageError{"invalid player number " + it->second};
    if (!league.inUse(*n)) throw UsageError{"no player number " + it->second + " in this league"};
    return *n;
}

// Splits "data/GOLF" into the data directory "data/" and the name "GOLF".
void setLeaguePath(sv::LeagueData& league, const std::string& path) {
    std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        league.dataDir = "./";
        league.leagueName = path;
    } else {
        league.dataDir = path.substr(0, cut + 1);
        league.leagueName = path.substr(cut + 1);
    }
    if (league.leagueName.empty()) throw UsageError{"no league name in " + path};
}

void prepare(sv::LeagueData& league, const Args& a) {
    setLeaguePath(league, a.league);
    if (auto it = a.values.find("--date-order"); it != a.values.end()) {
        if (it->second == "mdy")
            league.regional.dateOrder = sv::DateOrder::MonthDayYear;
        else if (it->second == "dmy")
            league.regional.dateOrder = sv::DateOrder::DayMonthYear;
        else if (it->second == "ymd")
            league.regional.dateOrder = sv::DateOrder::YearMonthDay;
        else
            throw UsageError{"invalid date order " + it->second};
    }
    if (a.flags.count("--decimal-comma")) league.regional.decimalSeparator = ',';
    sv::Date today = currentDate();
    if (auto it = a.values.find("--today"); it != a.values.end()) {
        auto d = sv::readTodayText(it->second);
        if (!d) throw UsageError{"invalid date for --today (MM-DD-YYYY): " + it->second};
        today = *d;
    }
    league.today = sv::todayText(today);
    league.useAllGames = a.flags.count("--use-all-games") ? true : sv::useAllGamesFlag(league.dataDir);
    league.clearRecords();
    if (!sv::isDirectory(league.dataDir)) throw UsageError{"directory " + league.dataDir + " does not exist"};
    if (!sv::fileExists(sv::leagueFilePath(league, ".NAM"))) {
        throw UsageError{"no league file " + a.league + " (its .NAM file is missing)"};
    }
}

// Standard output gathered into large blocks: the tables run to millions
// of short pieces, which rows write in place.
class BlockOutput {
public:
    BlockOutput() = default;
    ~BlockOutput() { flush(); }
    BlockOutput(const BlockOutput&) = delete;
    BlockOutput& operator=(const BlockOutput&) = delete;

    // Room for n more bytes; done() keeps what was written there.
    char* room(std::size_t n) { return buffer_.room(n); }
    void done(const char* end) { buffer_.done(end); }

    BlockOutput& operator<<(std::string_view text) {
        buffer_.write(text);
        return *this;
    }
    BlockOutput& operator<<(char c) {
        char* p = room(1);
        *p = c;
        done(p + 1);
        return *this;
    }
    BlockOutput& operator<<(int v) {
        done(sv::putPlainText(room(sv::maxNumberText), static_cast<sv::Int16>(v)));
        return *this;
    }
    BlockOutput& operator<<(float v) {
        done(sv::putPlainText(room(sv::maxNumberText), v));
        return *this;
    }
    // Hands on what is gathered. A write that fails is told once, with its
    // reason, and nothing more is written; the command then fails (run).
    void flush() { buffer_.drain(); }

private:
    void write(std::string_view block) {
        if (failed_) return;
        std::cout.flush();
        if (std::fwrite(block.data(), 1, block.size(), stdout) == block.size() && std::fflush(stdout) == 0) return;
        failed_ = true;
        sv::cli::standardOutputFailure(errno);
    }

    bool failed_ = false;
    sv::BlockBuffer buffer_{256 * 1024, [this](std::string_view block) { write(block); }};
};

// --rules and --par change what this run computes, never what the league
// keeps (a command that saves refuses them).
void applyRuleOptions(sv::LeagueData& league, const Args& a) {
    if (auto it = a.values.find("--rules"); it != a.values.end()) {
        if (it->second == "classic")
            league.rules = sv::HandicapRules::classic;
        else if (it->second == "whs")
            league.rules = sv::HandicapRules::whs;
        else
            throw UsageError{"invalid rules " + it->second + " (classic or whs)"};
    }
    if (auto it = a.values.find("--par"); it != a.values.end()) {
        const std::optional<float> par = sv::typedReal(it->second);
        if (!par || !sv::isCourseFigure(*par)) throw UsageError{"invalid par " + it->second};
        league.par = *par;
    }
}

// The index column: the classic rule's plain number text; by WHS one
// decimal, "-" before the player has an index.
std::string indexColumn(const sv::LeagueData& league, float index, bool noIndex) {
    if (!league.whs()) return sv::plainText(index);
    return noIndex ? std::string("-") : sv::oneDecimalText(index, '.');
}

int cmdHandicaps(sv::LeagueData& league) {
    BlockOutput out;
    out << "player\tname\tgames\tindex\thandicap\n";
    sv::PlayerHandicaps pass;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        sv::playerHandicaps(league, p, pass, sv::PassScope::current);
        const sv::Int16 n = pass.gameCount;
        const sv::Handicap h = pass.current;
        out << p << '\t' << league.playerName(p) << '\t' << n << '\t' << indexColumn(league, h.index, h.noIndex) << '\t'
            << sv::plainText(h.course) << '\n';
    }
    return 0;
}

int cmdGames(const sv::LeagueData& league, int only) {
    BlockOutput out;
    out << "player\tslot\tdate\tgross\trating\tslope\tindex\thandicap\tnet\tcounted\tlow\tadjusted\n";
    sv::PlayerHandicaps pass;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p) || (only != 0 && p != only)) continue;
        // The same figures and marks as the reports show: the pass, and the
        // first game with the lowest net.
        sv::playerHandicaps(league, p, pass);
        const auto& games = league.player(p).games;
        const std::optional<std::size_t> lowest = sv::lowestNetGame(league, pass);
        const int low = lowest ? static_cast<int>(*lowest) : -1;
        char number[sv::maxNumberText];
        const std::string_view player(number, sv::putPlainText(number, static_cast<sv::Int16>(p)));
        for (int g = 0; g < pass.gameCount; ++g) {
            const sv::Game& game = games[static_cast<std::size_t>(g)];
            const sv::GameHandicap& h = pass.games[static_cast<std::size_t>(g)];
            const std::string index = league.whs() ? indexColumn(league, h.index, h.noIndex) : std::string();
            char* const row = out.room(player.size() + game.date.size() + index.size() + 9 * sv::maxNumberText);
            char* q = row;
            const auto put = [&q](std::string_view text) {
                std::memcpy(q, text.data(), text.size());
                q += text.size();
            };
            put(player);
            *q++ = '\t';
            q = sv::putPlainText(q, static_cast<sv::Int16>(g + 1));
            *q++ = '\t';
            put(game.date);
            *q++ = '\t';
            char* const gross = q;
            q = sv::putPlainText(q, game.score);
            const auto grossLength = q - gross;
            *q++ = '\t';
            q = sv::putPlainText(q, game.rating);
            *q++ = '\t';
            q = sv::putPlainText(q, game.slope);
            *q++ = '\t';
            if (league.whs()) {
                put(index);
            } else {
                q = sv::putPlainText(q, h.index);
            }
            *q++ = '\t';
            q = sv::putPlainText(q, h.course);
            *q++ = '\t';
            q = sv::putPlainText(q, h.net);
            *q++ = '\t';
            *q++ = h.counted ? '1' : '0';
            *q++ = '\t';
            *q++ = g == low ? '1' : '0';
            // The score the handicap counted: the gross unless played hole by
            // hole. The gross's text (at most "-32768") is copied in one move
            // of 8 bytes; the row has room past it.
            *q++ = '\t';
            if (h.adjusted == game.score) {
                std::memcpy(q, gross, 8);
                q += grossLength;
            } else {
                q = sv::putPlainText(q, h.adjusted);
            }
            *q++ = '\n';
            out.done(q);
        }
    }
    return 0;
}

void printRecord(const sv::LeagueData& league, const char* label, sv::Int16 score, sv::Int16 holder) {
    std::cout << label << '\t';
    if (score == sv::noScore) {
        std::cout << "-\t-\t-\n";
    } else {
        std::cout << sv::plainText(score) << '\t' << holder << '\t' << league.playerName(holder) << '\n';
    }
}

int cmdRecords(const sv::LeagueData& league) {
    printRecord(league, "season-gross", league.seasonLowGross, league.seasonLowGrossPlayer);
    printRecord(league, "season-net", league.seasonLowNet, league.seasonLowNetPlayer);
    printRecord(league, "today-gross", league.todayLowGross, league.todayLowGrossPlayer);
    printRecord(league, "today-net", league.todayLowNet, league.todayLowNetPlayer);
    return sv::cli::standardOutputWritten() ? 0 : 1;
}

// A league whose load reported damage is saved only with --force, and then
// only after the damaged files are kept aside (the save does that).
bool maySave(const sv::LeagueData& league, const sv::LeagueFileState& files, const Args& a) {
    if (files.damagedFiles.empty() || a.flags.count("--force")) return true;
    std::cerr << "trelmo-cli: " << league.leagueName
              << " was not saved: its files are damaged (see above) and nothing on disk was changed. "
                 "--force saves what could be read and keeps the damaged files beside the league.\n";
    return false;
}

int cmdRecompute(sv::LeagueData& league, sv::LeagueFileState& files, const Args& a, sv::Messenger& messenger) {
    if (!maySave(league, files, a)) return 1;
    sv::recomputeLowScores(league);
    // The records are worked out from the games; the games themselves are
    // as loaded. The history goes in the same commit.
    if (sv::Result<> saved = sv::saveLeagueFile(league, files, sv::SavedGames::asLoaded, sv::LowScoreHistory::updated);
        !saved) {
        sv::cli::saveFailure(saved.failure());
        std::cerr << "trelmo-cli: " << league.leagueName << " was not saved; its files are as they were\n";
        return 1;
    }
    for (const sv::Message& m : sv::keptOriginalMessages(league, files)) messenger.show(m);
    return 0;
}

// backup / retrieve: the league's files, all together or none.
int cmdCopy(const Args& a, sv::BackupMode mode) {
    sv::LeagueData league;
    setLeaguePath(league, a.league);
    const std::string location = sv::withTrailingSeparator(a.directory);
    if (!sv::isDirectory(league.dataDir)) throw UsageError{"directory " + league.dataDir + " does not exist"};
    if (!sv::isDirectory(location)) throw UsageError{"directory " + a.directory + " does not exist"};
    const std::string& from = mode == sv::BackupMode::backUp ? league.dataDir : location;
    if (!sv::findFileIgnoringCase(from, league.leagueName + ".NAM")) {
        std::cerr << "trelmo-cli: no league file " << league.leagueName << " in " << from << "\n";
        return 1;
    }
    const sv::CopyResult r = sv::copyLeagueFiles(
        mode, location, league.dataDir, [](const std::string& line) { std::cout << line << "\n"; }, sv::realFileOps(),
        league.leagueName);
    std::cout.flush();
    if (!r.failures.empty()) {
        std::cerr << "trelmo-cli: " << sv::copyFailureMessage(mode, r.failures, r.pending).text << "\n";
        return 1;
    }
    return r.copied.empty() ? 1 : 0;
}

int cmdReport(const sv::LeagueData& league, const Args& a, int only) {
    auto it = a.values.find("--form");
    if (it == a.values.end()) throw UsageError{"report needs --form handicaps|short|long"};
    sv::ReportOptions options;
    if (it->second == "handicaps")
        options.kind = sv::ReportKind::handicapsOnly;
    else if (it->second == "short")
        options.kind = sv::ReportKind::shortForm;
    else if (it->second == "long")
        options.kind = sv::ReportKind::longForm;
    else
        throw UsageError{"invalid report form " + it->second};
    options.saveToFile = true;
    options.alphabetical = a.flags.count("--alphabetical") > 0 && only == 0;
    const auto selection = static_cast<sv::Int16>(only);

    auto out = a.values.find("--output");
    if (out == a.values.end()) {
        const sv::ReportResult r = sv::writeReportText(league, selection, options, std::cout);
        if (!sv::cli::standardOutputWritten()) return 1;
        return r.end == sv::ReportEnd::completed ? 0 : 1;
    }
    // Written beside the file and put in its place only when complete.
    sv::FileSink file(out->second, out->second);
    if (file.open() && sv::writeReportText(league, selection, options, file).end == sv::ReportEnd::completed &&
        file.commit())
        return 0;
    return sv::cli::writeFailure(out->second, file.failure().reason);
}

int cmdExport(sv::LeagueData& league, const Args& a) {
    auto what = a.values.find("--what");
    if (what == a.values.end()) throw UsageError{"export needs --what games|handicaps"};
    if (what->second != "games" && what->second != "handicaps") throw UsageError{"invalid export " + what->second};
    auto out = a.values.find("--output");
    return sv::cli::exportCsv(league, what->second,
                              out == a.values.end() ? std::nullopt : std::optional<std::string>(out->second));
}

// The league as web pages in a folder, dated today.
int cmdPublish(const sv::LeagueData& league, const Args& a) {
    const auto today = sv::readTodayText(league.today);
    const std::string published = today ? sv::scoreFormDate(*today, league.regional) : league.today;
    if (const sv::Result<> done = sv::publishSite(league, a.directory, published); !done) {
        std::cerr << "trelmo-cli: " << done.failure().reason << "\n";
        return 1;
    }
    std::cout << "published " << sv::withTrailingSeparator(a.directory) << "index.html\n";
    return 0;
}

// The courses and tees of the league's data directory, one line per tee.
int cmdCourses(const Args& a) {
    sv::LeagueData league;
    setLeaguePath(league, a.league);
    if (!sv::isDirectory(league.dataDir)) throw UsageError{"directory " + league.dataDir + " does not exist"};
    const sv::LoadedCourseLibrary loaded = sv::loadCourseLibrary(league.dataDir);
    if (loaded.damage) {
        std::cerr << "trelmo-cli: " << loaded.damage->text << "\n";
        return 1;
    }
    std::cout << sv::courseListText(loaded.library);
    return 0;
}

// The load's damage messages have been shown; then the nines that would
// count as 18-hole scores, by the courses of the data directory.
int cmdCheck(const sv::LeagueData& league, StderrMessenger& messenger) {
    const sv::LoadedCourseLibrary loaded = sv::loadCourseLibrary(league.dataDir);
    if (loaded.damage) messenger.show(*loaded.damage);
    for (const std::string& line : sv::ninesEnteredAsTotals(league, loaded.library))
        messenger.show(sv::Message{line, "", sv::Icon::none, sv::Buttons::ok});
    return messenger.count > 0 ? 1 : 0;
}

// What follows the league on the command line.
enum class After { nothing, file, directory };

// One run of a command on a loaded league.
struct Run {
    sv::LeagueData& league;
    sv::LeagueFileState& files;  // what the load found of the league's files
    const Args& args;
    StderrMessenger& messenger;
    int only;  // --player, 0 for all
};

struct Command {
    const char* name;
    const char* usage;  // its lines of --help
    After after;
    bool loads;         // false: works on the league's files without loading them (backup, retrieve)
    const char* saves;  // what it saves by the league's own rules, holding the league all along; nullptr: nothing
    bool computes;      // works out figures by --rules and --par, and its output must be written
    bool takesPlayer;   // --player is checked against the league
    int (*run)(Run&);
};

const Command commands[] = {
    {"handicaps", "  handicaps LEAGUE                 current index and handicap of every player\n", After::nothing,
     true, nullptr, true, true, [](Run& r) { return cmdHandicaps(r.league); }},
    {"games", "  games LEAGUE [--player N]        every stored game with its index, handicap, net and marks\n",
     After::nothing, true, nullptr, true, true, [](Run& r) { return cmdGames(r.league, r.only); }},
    {"report",
     "  report LEAGUE --form handicaps|short|long [--player N] [--alphabetical] [--output FILE]\n"
     "                                   the text a saved report holds\n",
     After::nothing, true, nullptr, true, true, [](Run& r) { return cmdReport(r.league, r.args, r.only); }},
    {"records", "  records LEAGUE                   the season's and today's low scores\n", After::nothing, true,
     nullptr, true, true, [](Run& r) { return cmdRecords(r.league); }},
    {"recompute",
     "  recompute LEAGUE [--force]       recompute the low scores from all games, save, update the history\n",
     After::nothing, true, "saves the low scores", false, true,
     [](Run& r) { return cmdRecompute(r.league, r.files, r.args, r.messenger); }},
    {"check",
     "  check LEAGUE                     load the league and print every damage message and every nine\n"
     "                                   that counts as 18 holes; exit 1 if any\n",
     After::nothing, true, nullptr, false, false, [](Run& r) { return cmdCheck(r.league, r.messenger); }},
    {"export",
     "  export LEAGUE --what games|handicaps [--output FILE]\n"
     "                                   CSV of every game or of every player's handicap\n",
     After::nothing, true, nullptr, true, false, [](Run& r) { return cmdExport(r.league, r.args); }},
    {"import",
     "  import LEAGUE FILE               enter the scores of a CSV file (player,date,gross[,rating,slope\n"
     "                                   [,course,tee,hole_1,...]]), all or none, and save\n",
     After::file, true, "enters scores", false, false,
     [](Run& r) {
         if (!maySave(r.league, r.files, r.args)) return 1;
         const int code = sv::cli::importCsv(r.league, r.files, r.args.file);
         for (const sv::Message& m : sv::keptOriginalMessages(r.league, r.files)) r.messenger.show(m);
         return code;
     }},
    {"publish",
     "  publish LEAGUE DIR               the league as web pages in the folder DIR (made or replaced whole)\n",
     After::directory, true, nullptr, true, false, [](Run& r) { return cmdPublish(r.league, r.args); }},
    {"courses", "  courses LEAGUE                   the courses and tees of the league's data directory\n",
     After::nothing, false, nullptr, false, false, [](Run& r) { return cmdCourses(r.args); }},
    {"backup", "  backup LEAGUE DIR                copy the league's files to the directory DIR, all or none\n",
     After::directory, false, nullptr, false, false, [](Run& r) { return cmdCopy(r.args, sv::BackupMode::backUp); }},
    {"retrieve", "  retrieve LEAGUE DIR              copy the league's files back from DIR, all or none\n",
     After::directory, false, nullptr, false, false, [](Run& r) { return cmdCopy(r.args, sv::BackupMode::retrieve); }},
};

const Command* findCommand(const std::string& name) {
    for (const Command& c : commands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// The file or directory after the league, as the command wants it.
void takeArguments(Args& a, After after) {
    const std::vector<std::string>& p = a.positional;
    const std::size_t wanted = after == After::nothing ? 2 : 3;
    if (p.size() < wanted) {
        throw UsageError{after == After::file ? a.command + " needs a CSV file after the league"
                                              : a.command + " needs a directory: " + a.command + " LEAGUE DIR"};
    }
    if (p.size() > wanted) throw UsageError{"unexpected argument " + p[wanted]};
    if (after == After::file) a.file = p[2];
    if (after == After::directory) a.directory = p[2];
}

int run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << usageHead;
            for (const Command& c : commands) std::cout << c.usage;
            std::cout << usageOptions;
            return 0;
        }
    }
    Args a = parseArgs(argc, argv);
    const Command* command = findCommand(a.command);
    takeArguments(a, command != nullptr ? command->after : After::nothing);
    if (command == nullptr) throw UsageError{"unknown command " + a.command + " (try --help)"};

    sv::LeagueData league;
    sv::LeagueFileState files;
    StderrMessenger messenger;
    if (!command->loads) {
        Run r{league, files, a, messenger, 0};
        return command->run(r);
    }
    prepare(league, a);
    // A command that saves holds the league for its whole run, and what it
    // saves follows the league's own rules; a run that computes by others
    // only reads.
    sv::LeagueLock lock;
    if (command->saves != nullptr && (a.values.count("--rules") || a.values.count("--par"))) {
        throw UsageError{a.command + " " + command->saves +
                         " by the league's own rules; --rules and --par do not apply"};
    }
    if (command->saves != nullptr && !lock.acquire(league.dataDir, league.leagueName)) {
        std::cerr << "trelmo-cli: " << lock.refusal() << "; nothing was changed\n";
        return 1;
    }
    sv::loadLeagueFile(league, files, messenger);
    if (command->computes) applyRuleOptions(league, a);
    Run r{league, files, a, messenger, command->takesPlayer ? playerOption(a, league) : 0};
    int code = command->run(r);
    // Every output is written and closed; the league's millions of games
    // need no taking apart one by one when the process ends anyway. Output
    // that could not be written fails a command whose product it is: its
    // writer told why, and a failure of this last push is told here. (An
    // import that saved says so whatever becomes of its table.)
    const bool written = std::cout && !std::ferror(stdout);
    const bool pushed = std::cout.flush() && std::fflush(stdout) == 0;
    if (command->computes) {
        if (written && !pushed) sv::cli::standardOutputFailure(errno);
        if (code == 0 && !(written && pushed)) code = 1;
    }
    std::cerr.flush();
    std::fflush(nullptr);
    lock.release();
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args = sv::programArguments(argc, argv);
        std::vector<char*> argp;
        for (std::string& a : args) argp.push_back(a.data());
        argp.push_back(nullptr);
        return run(static_cast<int>(args.size()), argp.data());
    } catch (const UsageError& e) {
        std::cerr << "trelmo-cli: " << e.text << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "trelmo-cli: " << e.what() << "\n";
        return 1;
    }
}
