// Names beyond plain English: the league files hold Windows-1252 on every
// system, the program works in UTF-8, typed text the files cannot keep is
// refused by name, and every kind of file is written (twice) and read in
// folders whose names are neither ASCII nor in any one code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "exchange/league_csv.h"
#include "handicap/engine.h"
#include "league/atomic_file.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "league/league_setup.h"
#include "league/text_encoding.h"
#include "league_fixture.h"
#include "maintenance/add_player.h"
#include "maintenance/backup.h"
#include "maintenance/player.h"
#include "maintenance/settings.h"
#include "publish/site.h"
#include "reports/report_file.h"
#include "reports/report_run.h"
#include "startup/startup.h"

namespace scorvale {
namespace {

namespace fs = std::filesystem;

// The characters of 80..9F in Windows-1252, as its published table has them
// (the five undefined bytes as the C1 controls Windows maps them to).
constexpr char32_t table80[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                  0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(TextEncoding, EveryByteOfTheCodePageReadsAndWritesBack) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const char32_t c = b < 0xA0 ? table80[b - 0x80] : static_cast<char32_t>(b);
        // A lone byte past ASCII is no UTF-8, so the file's code page is read.
        const std::string inFile = "A" + std::string(1, static_cast<char>(b)) + "z";
        const std::string inMemory = "A" + utf8(c) + "z";
        EXPECT_EQ(textFromLeagueFile(inFile), inMemory);
        std::string converted = inFile;
        convertFromLeagueFile(converted);
        EXPECT_EQ(converted, inMemory);
        EXPECT_EQ(firstUnkeptCharacter(inMemory), std::nullopt);
        EXPECT_EQ(textForLeagueFile(inMemory), inFile);
    }
    EXPECT_EQ(textFromLeagueFile("Ann Smith"), "Ann Smith");
    EXPECT_EQ(textForLeagueFile("Ann Smith"), "Ann Smith");
}

// The ASCII test reads a text in overlapping words: a byte beyond ASCII
// is seen wherever it stands, in texts of every length up to three words,
// and no byte outside the text is taken for one.
TEST(TextEncoding, AByteBeyondAsciiIsSeenAtEveryPlace) {
    const std::string around(32, '\xE9');
    for (std::size_t size = 0; size <= 24; ++size) {
        // The text sits between bytes beyond ASCII that it must not see.
        const std::string plain = around + std::string(size, 'a') + around;
        const std::string_view text(plain.data() + around.size(), size);
        EXPECT_TRUE(isAscii(text)) << size << " bytes";
        for (std::size_t at = 0; at < size; ++at) {
            std::string marked = plain;
            marked[around.size() + at] = '\x80';
            EXPECT_FALSE(isAscii(std::string_view(marked.data() + around.size(), size)))
                << size << " bytes, beyond ASCII at " << at;
        }
    }
}

TEST(TextEncoding, TextsTheLinuxProgramWroteInUtf8ReadAsUtf8) {
    struct Case {
        std::string file, memory;
    };
    const std::vector<Case> cases = {
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},                                  // written in UTF-8 before
        {"\xC5\x81ukasz", "\xC5\x81ukasz"},                              // and beyond the code page
        {"Jos\xE9", "Jos\xC3\xA9"},                                      // Windows-1252
        {"\xC5\x81ukasz Jos\xE9", "\xC3\x85\xC2\x81ukasz Jos\xC3\xA9"},  // no UTF-8 as a whole: the code page
    };
    for (const Case& c : cases) EXPECT_EQ(textFromLeagueFile(c.file), c.memory) << c.file;
}

TEST(TextEncoding, ACharacterTheFilesCannotKeepIsNamedAndNeverBecomesAQuestionMark) {
    struct Case {
        std::string text;
        std::optional<std::string> unkept;
    };
    const std::vector<Case> cases = {
        {"Jos\xC3\xA9 \xE2\x82\xAC", std::nullopt},         // é and €
        {"\xC5\x81ukasz", "\xC5\x81"},                      // Ł
        {"Liga \xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1"},  // 東京
        {"Ann \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},       // an emoji
        {"Jos\xE9", "\xE9"},                                // a byte that is no UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(firstUnkeptCharacter(c.text), c.unkept);
        if (!c.unkept) continue;
        // Kept as it is, never as '?', and read back unchanged.
        EXPECT_EQ(textForLeagueFile(c.text), c.text);
    }
    const auto message = unkeptCharacterMessage("\xC5\x81ukasz");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text,
              "The letter \xE2\x80\x9C\xC5\x81\xE2\x80\x9D cannot be kept in the league's files. "
              "Please type another.");
    EXPECT_EQ(message->icon, Icon::exclamation);
    EXPECT_EQ(unkeptCharacterMessage("Jos\xC3\xA9"), std::nullopt);
}

TEST(TextEncoding, TypedNamesAndHeadingsTheFilesCannotKeepAreRefused) {
    const std::string lukasz = "\xC5\x81ukasz";
    const std::string refusal =
        "The letter \xE2\x80\x9C\xC5\x81\xE2\x80\x9D cannot be kept in the league's files. Please type another.";
    LeagueData league = test::makeLeague();
    test::addPlayer(league, 1, "Ann");

    // A new player.
    ASSERT_TRUE(playerNameRefusal(lukasz));
    EXPECT_EQ(playerNameRefusal(lukasz)->text, refusal);
    EXPECT_FALSE(acceptablePlayerName(lukasz));
    EXPECT_EQ(playerNameRefusal("Jos\xC3\xA9"), std::nullopt);
    EXPECT_EQ(playerNameRefusal("1 Ann")->text, invalidNameMessage().text);

    // A new name.
    EXPECT_FALSE(applyRename(league, 1, lukasz));
    EXPECT_EQ(league.player(1).name, "Ann");
    EXPECT_TRUE(applyRename(league, 1, "Ren\xC3\xA9"));
    EXPECT_EQ(league.player(1).name, "Ren\xC3\xA9");

    // The page heading.
    const auto headingRefusal = applyPageHeading(league, "Liga " + lukasz, true);
    ASSERT_TRUE(headingRefusal);
    EXPECT_EQ(headingRefusal->text, refusal);
    EXPECT_EQ(league.pageHeading, "Test League");
    EXPECT_EQ(applyPageHeading(league, "Liga Espa\xC3\xB1ola", true), std::nullopt);
    EXPECT_EQ(league.pageHeading, "Liga Espa\xC3\xB1ola");

    // The heading of a new league, its box named for the cursor.
    NewLeagueInput in{"20", "20", "72", "113", "80", "Liga " + lukasz};
    const auto setup = checkNewLeague(in);
    ASSERT_TRUE(std::holds_alternative<SetupProblem>(setup));
    EXPECT_EQ(std::get<SetupProblem>(setup).message, refusal);
    EXPECT_EQ(std::get<SetupProblem>(setup).focusBox, 6);
    in.heading = "Liga Espa\xC3\xB1ola";
    EXPECT_TRUE(std::holds_alternative<NewLeagueSettings>(checkNewLeague(in)));
}

// ---------------------------------------------------------------- real folders

// A scratch folder named in letters of three scripts, below the system's
// temporary directory.
class NamesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        top_ =
            fs::temp_directory_path() / ("scorvale-names-" + std::to_string(currentProcessId()) + "-" + info->name());
        fs::remove_all(top_);
        root_ = pathText(top_ / filesystemPath("Liga \xE6\x9D\xB1\xE4\xBA\xAC") / filesystemPath("\xC5\x81ukasz"));
        data_ = withTrailingSeparator(root_ + directorySeparator() + "Jos\xC3\xA9");
        fs::create_directories(filesystemPath(data_));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(top_, ec);
    }

    static std::string read(const std::string& path) {
        std::string text;
        EXPECT_EQ(readFileStart(path, 1 << 20, text), 0) << path;
        return text;
    }
    static void write(const std::string& path, const std::string& bytes) {
        ASSERT_EQ(writeFileAtomically(path, bytes), 0) << path;
    }
    static std::vector<std::string> names(const std::string& dir) {
        std::vector<std::string> n = directoryNames(dir).value_or(std::vector<std::string>{"(unlisted)"});
        std::sort(n.begin(), n.end());
        return n;
    }

    // Player 2 deleted; the names file's numbers as the sample's.
    LeagueData accented() const {
        LeagueData l;
        l.dataDir = data_;
        l.leagueName = "GOLF";
        l.today = "03-19-2026";
        l.clearRecords();
        l.maxPlayers = 4;
        l.gamesPerPlayer = 6;
        l.reservedValue = -1.5F;
        l.defaultRating = 71.5F;
        l.defaultSlope = 125.0F;
        l.pageHeading = "Liga Espa\xC3\xB1ola";
        l.handicapFraction = 0.8F;
        l.createLists();
        l.player(1).name = "Jos\xC3\xA9";
        l.player(1).maxIndex = 18.4F;
        l.player(1).games = {test::game(82, 71.5F, 125.0F, "Mar 05, 2026")};
        l.player(3).name = "M\xC3\xBCller \xE2\x82\xAC";
        l.player(3).games = {test::game(95, 69.8F, 130.0F, "03-19-2026")};
        l.highestPlayer = 3;
        return l;
    }
    LeagueData loaded() const {
        LeagueData l;
        l.dataDir = data_;
        l.leagueName = "GOLF";
        l.today = "03-19-2026";
        EXPECT_TRUE(loadLeagueFileCollect(l).empty());
        return l;
    }

    fs::path top_;
    std::string root_;
    std::string data_;
};

// The names file as the Windows program writes it: names and heading in
// Windows-1252.
const std::string windowsNames =
    " 4 \r\n 6 \r\n-1.5 \r\n 3 \r\n 71.5 \r\n 125 \r\nLiga Espa\xF1ola\r\n .8 \r\n"
    "Jos\xE9\r\n\r\nM\xFCller \x80\r\n 18.4 \r\n 0 \r\n 0 \r\n";
// The same league as the Linux program wrote it before: UTF-8.
const std::string linuxNames =
    " 4 \r\n 6 \r\n-1.5 \r\n 3 \r\n 71.5 \r\n 125 \r\nLiga Espa\xC3\xB1ola\r\n .8 \r\n"
    "Jos\xC3\xA9\r\n\r\nM\xC3\xBCller \xE2\x82\xAC\r\n 18.4 \r\n 0 \r\n 0 \r\n";

TEST_F(NamesOnDisk, ALeagueKeepsItsNamesByteForByteFromEitherProgram) {
    LeagueData made = accented();
    ASSERT_TRUE(saveLeagueFile(made));
    EXPECT_EQ(read(data_ + "GOLF.NAM"), windowsNames);
    const std::string scores = read(data_ + "GOLF.SCR");

    // Written by the Windows program: read as the same names, saved unchanged.
    LeagueData windows = loaded();
    EXPECT_EQ(test::stored(windows), test::stored(made));
    ASSERT_TRUE(saveLeagueFile(windows));
    EXPECT_EQ(read(data_ + "GOLF.NAM"), windowsNames);
    EXPECT_EQ(read(data_ + "GOLF.SCR"), scores);

    // Written by the Linux program before: the same names, saved in the
    // files' one encoding.
    write(data_ + "GOLF.NAM", linuxNames);
    LeagueData legacy = loaded();
    EXPECT_EQ(test::stored(legacy), test::stored(made));
    ASSERT_TRUE(saveLeagueFile(legacy));
    EXPECT_EQ(read(data_ + "GOLF.NAM"), windowsNames);

    // The low-score history, a league file too, names today's players alike.
    legacy.todayLowGross = 95;
    legacy.todayLowGrossPlayer = 3;
    legacy.todayLowNet = 82;
    legacy.todayLowNetPlayer = 1;
    LeagueFileState files;
    ASSERT_TRUE(saveLeagueFile(legacy, files, SavedGames::changed, LowScoreHistory::updated));
    EXPECT_EQ(read(data_ + "GOLF.LSD"),
              "03-19-2026:\r\nLowest gross score= 95 earned by M\xFCller \x80\r\n"
              "Lowest net score= 82 earned by Jos\xE9\r\n");
}

// A game dated with a regional month name ("déc.") is in the files' code
// page on disk and UTF-8 in memory, whichever program wrote it, and the
// scores file the Windows program wrote is saved back byte for byte.
TEST_F(NamesOnDisk, RegionalDatesKeepTheFilesCodePage) {
    LeagueData made = accented();
    made.player(1).games.push_back(test::game(88, 71.5F, 125.0F,
                                              "5 d\xC3\xA9"
                                              "c. 2024"));
    made.player(3).games.push_back(test::game(90, 70.0F, 120.0F, "M\xC3\xA4r 7, 2025"));
    ASSERT_TRUE(saveLeagueFile(made));
    const std::string scores = read(data_ + "GOLF.SCR");
    EXPECT_NE(scores.find("\r\n5 d\xE9"
                          "c. 2024\r\n"),
              std::string::npos);
    EXPECT_NE(scores.find("\r\nM\xE4r 7, 2025\r\n"), std::string::npos);

    LeagueData windows = loaded();
    EXPECT_EQ(test::stored(windows), test::stored(made));
    ASSERT_TRUE(saveLeagueFile(windows));
    EXPECT_EQ(read(data_ + "GOLF.SCR"), scores);

    std::string utf8Scores = scores;
    utf8Scores.replace(utf8Scores.find("d\xE9"
                                       "c."),
                       4,
                       "d\xC3\xA9"
                       "c.");
    utf8Scores.replace(utf8Scores.find("M\xE4r"), 3, "M\xC3\xA4r");
    write(data_ + "GOLF.SCR", utf8Scores);
    LeagueData legacy = loaded();
    EXPECT_EQ(test::stored(legacy), test::stored(made));
    ASSERT_TRUE(saveLeagueFile(legacy));
    EXPECT_EQ(read(data_ + "GOLF.SCR"), scores);
}

TEST_F(NamesOnDisk, CsvCarriesNamesOutInUtf8AndBackToTheLeague) {
    LeagueData league = accented();
    ASSERT_TRUE(saveLeagueFile(league));
    const std::string csv = root_ + directorySeparator() + "Wyniki \xE6\x9D\xB1\xE4\xBA\xAC.csv";
    ASSERT_TRUE(exportCsvFile(league, CsvTable::handicaps, csv));
    const std::string out = read(csv);
    EXPECT_NE(out.find("1,Jos\xC3\xA9,"), std::string::npos) << out;
    EXPECT_NE(out.find("3,M\xC3\xBC"
                       "ller \xE2\x82\xAC,"),
              std::string::npos)
        << out;

    // Named in UTF-8 (as exported) and in the Windows code page (as a
    // spreadsheet saves it).
    write(csv, "player,date,gross\r\nJos\xC3\xA9,Mar 12 2026,88\r\n");
    const Result<std::string> in = readImportFile(csv);
    ASSERT_TRUE(in);
    ImportPlan plan = planImport(league, in.value(), {});
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    EXPECT_EQ(plan.rows.front().player, 1);
    plan = planImport(league, "M\xFCller \x80,Mar 12 2026,91\r\n", {});
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    EXPECT_EQ(plan.rows.front().player, 3);
    enterImport(league, plan);
    ASSERT_TRUE(saveLeagueFile(league));
    EXPECT_EQ(read(data_ + "GOLF.NAM"), windowsNames);
    EXPECT_EQ(loaded().player(3).games.size(), 2U);

    // A date the files could not keep is refused by name.
    plan = planImport(league,
                      "1,\xC5\x81\xC3\xB3"
                      "d\xC5\xBA 12 2026,88\r\n",
                      {});
    ASSERT_EQ(plan.problems.size(), 1U);
    EXPECT_EQ(problemText(plan.problems.front()),
              "line 1: the date holds \xE2\x80\x9C\xC5\x81\xE2\x80\x9D, which the league's files cannot keep");
}

TEST_F(NamesOnDisk, TheDataDirectoryIsReadFromTheSettingsFileInEitherEncoding) {
    const std::string programDir = withTrailingSeparator(root_);
    const std::string ini = programDir + settingsFileName;
    ASSERT_TRUE(writeSettingsFile(ini, data_));
    EXPECT_EQ(read(ini), data_ + "\r\n");

    struct Ui : StartupUi {
        void showTitlePage() override {}
        bool chooseLeagueFile() override { return true; }
        std::optional<std::string> pickDataDirectory() override { return std::nullopt; }
    } ui;
    const auto start = [&] {
        StartupEnv env;
        env.programDir = programDir;
        env.fixedDir = programDir;
        env.today = Date{2026, 3, 19};
        LeagueData league;
        test::RecordingMessenger messenger;
        EXPECT_EQ(startUp(league, env, messenger, ui), StartOutcome::ready);
        EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;
        return league.dataDir;
    };
    EXPECT_EQ(start(), data_);

    // A settings file of a version before: the path in the Windows code page.
    const std::string spanish = pathText(top_) + directorySeparator() + "Liga Espa\xC3\xB1ola";
    fs::create_directories(filesystemPath(spanish));
    write(ini, pathText(top_) + directorySeparator() + "Liga Espa\xF1ola\r\n");
    const Result<std::string> named = readSettingsFile(ini);
    ASSERT_TRUE(named);
    EXPECT_EQ(named.value(), spanish);
    EXPECT_EQ(start(), withTrailingSeparator(spanish));
}

// Report.txt holds the names and heading in the league files' code page, as
// the Windows program always wrote it, one byte a letter: the short form's
// cells after an accented name stand where they stand after a plain one.
TEST_F(NamesOnDisk, TheSavedReportHoldsNamesInTheFilesCodePage) {
    LeagueData league = accented();
    for (const ReportKind kind : {ReportKind::handicapsOnly, ReportKind::shortForm, ReportKind::longForm}) {
        auto saved = [&](const LeagueData& l) {
            StringSink sink;
            ReportOutputs outputs;
            outputs.file = &sink;
            EXPECT_EQ(runReport(l, 0, ReportOptions{kind, false, true, false}, outputs).end, ReportEnd::completed);
            return sink.text;
        };
        const std::string text = saved(league);
        EXPECT_NE(text.find("Liga Espa\xF1ola\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(": Jos\xE9\r"), std::string::npos) << text;
        EXPECT_NE(text.find(": M\xFCller \x80\r"), std::string::npos) << text;
        // The same report of plain names of as many letters, byte for byte
        // once the names are put back.
        LeagueData plain = league;
        plain.pageHeading = "Liga Espanola";
        plain.player(1).name = "Jose";
        plain.player(3).name = "Muller E";
        std::string expected = saved(plain);
        for (const auto& [from, to] :
             std::vector<std::pair<std::string, std::string>>{{"Liga Espanola", "Liga Espa\xF1ola"},
                                                              {": Jose\r", ": Jos\xE9\r"},
                                                              {": Muller E\r", ": M\xFCller \x80\r"}}) {
            expected.replace(expected.find(from), from.size(), to);
        }
        EXPECT_EQ(text, expected);
    }
}

// Every kind of file the program writes, written twice over in such
// folders: the second write replaces the first on every system.
TEST_F(NamesOnDisk, EveryKindOfFileIsWrittenTwiceInFoldersOfAnyName) {
    LeagueData league = accented();
    ASSERT_TRUE(saveLeagueFile(league));
    const std::string disk = withTrailingSeparator(root_ + directorySeparator() +
                                                   "Kopia \xC5\x81\xC3\xB3"
                                                   "d\xC5\xBA");
    fs::create_directories(filesystemPath(disk));
    const std::string site = root_ + directorySeparator() + "Strona \xE6\x9D\xB1\xE4\xBA\xAC";
    const std::string csv = root_ + directorySeparator() + "Wyniki.csv";
    const std::string report = data_ + "Report.txt";
    struct Case {
        const char* label;
        std::function<bool(int round)> write;
        std::function<bool(int round)> check;  // what the second write left
    };
    const std::vector<Case> cases = {
        {"league and settings files",
         [&](int round) {
             league.rules = HandicapRules::whs;
             league.player(1).name = round == 1 ? "Jos\xC3\xA9" : "Ren\xC3\xA9";
             return saveLeagueFile(league).ok();
         },
         [&](int) {
             return loaded().player(1).name == "Ren\xC3\xA9" && loaded().whs() && fileExists(data_ + "GOLF.SET");
         }},
        {"Report.txt",
         [&](int round) {
             ReportFileSink sink(data_);
             return sink.open() && sink.write("report " + std::to_string(round) + "\r\n") && sink.commit();
         },
         [&](int) { return read(report) == "report 2\r\n"; }},
        {"TRELM.INI", [&](int) { return writeSettingsFile(data_ + settingsFileName, data_).ok(); },
         [&](int) {
             const Result<std::string> named = readSettingsFile(data_ + settingsFileName);
             return named && named.value() == data_;
         }},
        {"UseAll.dat", [&](int) { return setUseAllGamesFlag(data_, true).ok(); },
         [&](int) { return useAllGamesFlag(data_); }},
        {"CSV export",
         [&](int round) { return exportCsvFile(league, round == 1 ? CsvTable::games : CsvTable::handicaps, csv).ok(); },
         [&](int) { return read(csv).find("player,name,games,") != std::string::npos; }},
        {"backup and retrieval",
         [&](int round) {
             const auto mode = round == 1 ? BackupMode::backUp : BackupMode::retrieve;
             const CopyResult r = copyLeagueFiles(mode, disk, data_, [](const std::string&) {});
             return r.failures.empty() && !r.copied.empty();
         },
         [&](int) { return read(disk + "GOLF.NAM") == read(data_ + "GOLF.NAM"); }},
        {"web pages",
         [&](int round) { return publishSite(league, site, round == 1 ? "Mar 05, 2026" : "Mar 12, 2026").ok(); },
         [&](int) { return fileExists(withTrailingSeparator(site) + "index.html"); }},
        {"remembered publish folder", [&](int) { return rememberPublishFolder(data_, "GOLF", site).ok(); },
         [&](int) { return rememberedPublishFolder(data_, "GOLF") == site; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.write(1));
        EXPECT_TRUE(c.write(2));
        EXPECT_TRUE(c.check(2));
    }
    // Nothing left beside the files: no temporaries, no second copies.
    EXPECT_EQ(names(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR", "GOLF.SET", "Publish.dat",
                                                      "Report.txt", "TRELM.INI", "UseAll.dat"}));
    EXPECT_EQ(names(root_), (std::vector<std::string>{"Jos\xC3\xA9",
                                                      "Kopia \xC5\x81\xC3\xB3"
                                                      "d\xC5\xBA",
                                                      "Strona \xE6\x9D\xB1\xE4\xBA\xAC", "Wyniki.csv"}));
}

}  // namespace
}  // namespace scorvale
