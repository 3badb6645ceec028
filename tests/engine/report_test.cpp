// The player score reports: texts, the bytes of Report.txt, the printed
// pages, the screen flow, and the safe replacement of Report.txt.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "league/block_buffer.h"
#include "league/file_system.h"
#include "league_fixture.h"
#include "reports/page_model.h"
#include "reports/report_file.h"
#include "reports/report_run.h"
#include "reports/report_text.h"

namespace scorvale {

// Readable runs in failure messages.
void PrintTo(const PrintRun& run, std::ostream* os) { *os << "{" << run.column << ", \"" << run.text << "\"}"; }

namespace {

using test::addPlayer;
using test::game;

const std::string crlf = "\r\n";

// A league of four numbers: Walter with the seven games of the handicap
// worked example, a deleted player, Nina without games, and Otto with three
// games (too few for an index) whose two lowest nets are equal.
LeagueData smallLeague() {
    LeagueData league = test::makeLeague(5, 8, 125.0F, 0.8F);
    league.pageHeading = "Thursday League";
    addPlayer(league, 1, "Walter",
              {game(90, 70.0F, 120.0F, "05-01-2024"), game(85, 70.0F, 120.0F, "05-02-2024"),
               game(88, 71.5F, 125.0F, "05-03-2024"), game(84, 69.0F, 113.0F, "05-04-2024"),
               game(92, 70.0F, 120.0F, "05-05-2024"), game(83, 70.0F, 130.0F, "05-06-2024"),
               game(86, 70.0F, 120.0F, "05-07-2024")});
    addPlayer(league, 3, "Nina");
    addPlayer(league, 4, "Otto",
              {game(95, 70.0F, 120.0F, "06-01-2024"), game(91, 70.0F, 120.0F, "06-08-2024"),
               game(91, 70.0F, 120.0F, "06-15-2024")});
    return league;
}

// --- expected pieces of Report.txt for smallLeague
const std::string fileTop = "Thursday League\r\n\r\n\r\n";
const std::string walterHeading = "Player # 1: Walter\r Current Index = 12.2 Handicap (at slope 125) = 13\r\n";
const std::string ottoHeading = "Player # 4: Otto\r Current Index = 0 Handicap (at slope 125) = 0\r\n";
const std::string ninaLine = "No scores for player #  3: Nina\r\n";
const std::string walterCellsScreen =
    "  90:90     #85:85       88:88       84:84       92:92     #83:70*      86:77     ";
const std::string walterCellsPrinter = " 90:90     #85:85      88:88      84:84      92:92     #83:70*     86:77     ";
const std::string ottoCellsScreen = "  95:95       91:91*      91:91     ";
const std::string ottoCellsPrinter = " 95:95      91:91*     91:91     ";
const std::string columnLine = "   Date      Score  Handicap  Net Score  Course Rating  Course Slope  Index\r\n";
const std::string walterRows =
    "05-01-2024    90       0         90         70.0           120.0       0.0\r\n"
    "05-02-2024    85#      0         85         70.0           120.0       0.0\r\n"
    "05-03-2024    88       0         88         71.5           125.0       0.0\r\n"
    "05-04-2024    84       0         84         69.0           113.0       0.0\r\n"
    "05-05-2024    92       0         92         70.0           120.0       0.0\r\n"
    "05-06-2024    83#      16        70*        70.0           130.0       13.5\r\n"
    "05-07-2024    86       11        77         70.0           120.0       10.8\r\n";
const std::string ottoRows =
    "06-01-2024    95       0         95         70.0           120.0       0.0\r\n"
    "06-08-2024    91       0         91*        70.0           120.0       0.0\r\n"
    "06-15-2024    91       0         91         70.0           120.0       0.0\r\n";

std::string savedReport(LeagueData& league, ReportKind kind, bool hardCopy, bool alphabetical = false) {
    StringSink sink;
    ReportOptions options{kind, hardCopy, true, alphabetical};
    ReportOutputs outputs;
    outputs.file = &sink;
    const ReportResult result = runReport(league, 0, options, outputs);
    EXPECT_EQ(result.end, ReportEnd::completed);
    return sink.text;
}

// ---------------------------------------------------------------- texts

TEST(ReportTextTest, HeadingsAndNoScoresText) {
    EXPECT_EQ(screenHeading(3, "Ann", 12.3F, 113.0F, 12),
              "Player # 3: Ann  Current Index = 12.3 Handicap (at slope 113) = 12");
    EXPECT_EQ(printHeading(3, "Ann", 12.3F, 113.0F, 12),
              "Player # 3: Ann\r Current Index = 12.3 Handicap (at slope 113) = 12");
    // An index below 1 has no zero before the point in the headings.
    EXPECT_EQ(screenHeading(12, "Bo", 0.4F, 125.5F, 0),
              "Player # 12: Bo  Current Index = .4 Handicap (at slope 125.5) = 0");
    EXPECT_EQ(printHeading(2, "Cy", -1.3F, 113.0F, -1),
              "Player # 2: Cy\r Current Index = -1.3 Handicap (at slope 113) = -1");
    EXPECT_EQ(noScoresText(4, "Ann"), "No scores for player #  4: Ann");
}

TEST(ReportTextTest, ScoreCells) {
    struct Case {
        bool counted, lowMark, hardCopy;
        const char* cell;
    };
    const Case cases[] = {
        {true, true, false, "#85:73*    "},  {true, false, true, "#85:73     "}, {false, false, false, "  85:73     "},
        {false, false, true, " 85:73     "}, {false, true, true, " 85:73*    "},
    };
    for (const Case& c : cases) {
        GameFigures g;
        g.gross = 85;
        g.net = 73;
        g.counted = c.counted;
        g.lowMark = c.lowMark;
        EXPECT_EQ(scoreCell(g, c.hardCopy), c.cell) << c.counted << c.lowMark << c.hardCopy;
    }
}

GameFigures figures(std::string date, Int16 gross, bool counted, Int16 handicap, Int16 net, bool low, float rating,
                    float slope, float index) {
    GameFigures g;
    g.date = std::move(date);
    g.gross = gross;
    g.counted = counted;
    g.courseHandicap = handicap;
    g.net = net;
    g.lowMark = low;
    g.rating = rating;
    g.slope = slope;
    g.index = index;
    return g;
}

TEST(ReportTextTest, ScreenRows) {
    EXPECT_EQ(screenRow(figures("05-06-2024", 83, true, 16, 70, true, 70.0F, 130.0F, 13.5F), '.'),
              "05-06-2024       83#              16                 70*                  70.0"
              "                     130.0            13.5");
    EXPECT_EQ(screenRow(figures("05-01-2024", 90, false, 0, 90, false, 70.0F, 120.0F, 0.0F), '.'),
              "05-01-2024       90                0                   90                   70.0"
              "                     120.0            0.0");
    // A date longer than 16 characters runs straight into the gross score;
    // one-decimal texts take the regional separator and a zero before it.
    EXPECT_EQ(screenRow(figures("Saturday, May 4th 2024", 90, false, -2, 92, false, 70.0F, 120.0F, 0.4F), ','),
              "Saturday, May 4th 2024 90               -2                   92                   70,0"
              "                     120,0            0,4");
}

TEST(ReportTextTest, PageHeadingColumn) {
    struct Case {
        int length, column;
    };
    // (80 - length) / 2, a half to the even neighbour, never below 1.
    const Case cases[] = {{20, 30}, {25, 28}, {23, 28}, {21, 30}, {0, 40}, {78, 1}, {79, 1}, {80, 1}, {95, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(pageHeadingColumn(std::string(static_cast<std::size_t>(c.length), 'H')), c.column) << c.length;
    }
    // Characters, not bytes: "Zürich" is six.
    EXPECT_EQ(pageHeadingColumn("Z\xC3\xBCrich Golf Club 2024"), 30);
}

TEST(ReportTextTest, LongRowWritesToColumns) {
    const std::string rest = "72#     -3         75*        70.5           113.0       0.4\r\n";
    struct Case {
        const char* date;
        std::string bytes;
    };
    const Case cases[] = {
        // 13 characters: the gross score's leading blank follows at once.
        {"Sept 15, 2024", "Sept 15, 2024 " + rest},
        // 14: the line is ended and the row goes on from column 14.
        {"Sept. 15, 2024", "Sept. 15, 2024\r\n" + std::string(14, ' ') + rest},
    };
    for (const Case& c : cases) {
        StringSink sink;
        TextLines lines(sink);
        writeLongRow(lines, figures(c.date, 72, true, -3, 75, true, 70.5F, 113.0F, 0.4F), '.');
        EXPECT_EQ(sink.text, c.bytes) << c.date;
    }
    // The regional separator goes into the one-decimal texts only.
    StringSink sink;
    TextLines lines(sink);
    writeLongRow(lines, figures("05-01-2024", 72, false, 0, 72, false, 70.5F, 113.0F, 12.3F), ',');
    EXPECT_EQ(sink.text, "05-01-2024    72       0         72         70,5           113,0       12,3\r\n");
}

// A round entered hole by hole shows the adjusted score its handicap counted:
// on a line of its own under the score on paper, in the file and in the
// window's list, so a row keeps within its width.
TEST(ReportTextTest, AnAdjustedScoreIsMarkedUnderItsGross) {
    GameFigures game = figures("05-01-2024", 95, true, 12, 83, false, 70.5F, 113.0F, 12.3F);
    game.adjusted = 92;
    StringSink sink;
    TextLines lines(sink);
    writeLongRow(lines, game, '.');
    EXPECT_EQ(sink.text,
              "05-01-2024    95#      12        83         70.5           113.0       12.3\r\n"
              "              AGS 92\r\n");
    EXPECT_EQ(adjustedMark(game), "AGS 92");
    EXPECT_EQ(screenAdjustedRow(game), std::string(16, ' ') + "AGS 92");
    const std::string row = screenRow(game, '.');
    EXPECT_EQ(row.find("AGS"), std::string::npos);

    game.adjusted = 0;  // a game entered by its total keeps its row as it was
    EXPECT_EQ(adjustedMark(game), "");
    EXPECT_EQ(screenRow(game, '.'), row);
}

// Report.txt builds each Long Form row in one piece; every row must come out
// as writeLongRow writes it a piece at a time, also where a piece overruns
// its column or the date is not plain ASCII.
TEST(SavedReportTest, RowsBuiltInOnePieceMatchTheColumnWriter) {
    const float huge = 3.0e38F;
    std::vector<GameFigures> rows = {
        figures("05-01-2024", 72, false, 0, 72, false, 70.5F, 113.0F, 12.3F),
        figures("Sept 15, 2024", 32767, true, -32768, -32768, true, -70.5F, 155.0F, -5.4F),
        figures("Sept. 15, 2024", 72, true, 5, 67, false, 70.0F, 113.0F, 4.4F),
        figures("1.5.2024", 90, false, 40, 50, true, huge, 113.0F, 0.0F),
        figures("1.5.2024", 90, false, 40, 50, false, 70.0F, huge, 0.0F),
        figures("1.5.2024", 90, false, 40, 50, false, 70.0F, 113.0F, huge),
        figures("1.5.2024", 90, false, 40, 50, false, 71.35F, 1e-7F, 18.45F),
        figures("5 mai 2024", 90, true, 40, 50, false, 70.0F, 120.0F, 54.0F),
        figures("5 d\xc3\xa9"
                "c. 2024",
                90, true, 40, 50, false, 70.0F, 120.0F, 54.0F),
        figures("", 1, false, 0, 1, false, 0.0F, 0.0F, 0.0F),
    };
    GameFigures noIndex = figures("2024-05-01", 85, false, 3, 82, false, 70.0F, 120.0F, 0.0F);
    noIndex.noIndex = true;
    rows.push_back(noIndex);
    GameFigures adjusted = figures("2024-05-02", 95, true, 12, 83, false, 70.0F, 120.0F, 11.8F);
    adjusted.adjusted = 92;
    rows.push_back(adjusted);
    for (const char separator : {'.', ','}) {
        for (const GameFigures& row : rows) {
            StringSink expected;
            TextLines lines(expected);
            writeLongRow(lines, row, separator);
            StringSink saved;
            SavedReport report(saved, "", separator);
            report.longRow(row);
            EXPECT_EQ(saved.text, expected.text) << row.date << " " << separator;
        }
    }
}

// ---------------------------------------------------------------- the buffer under the byte streams

// Pieces copied in and written in place, small ones and ones larger than a
// block or than the room first made: the blocks handed on hold every byte
// once, in order; with a block of 0 each piece goes on as soon as it is done.
TEST(BlockBufferTest, BlocksHoldEveryByteInOrder) {
    struct Case {
        std::size_t block;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {0, {1, 5, 0, 3, 5000}},
        {8, {3, 3, 3, 8, 1, 20, 0, 2}},
        {8, {4100, 5, 9000, 1, 4104}},
        {64, {63, 1, 64, 65, 0, 7}},
    };
    for (const Case& c : cases) {
        for (const bool inPlaceFirst : {false, true}) {
            std::string expected;
            std::string handedOn;
            BlockBuffer buffer(c.block, [&](std::string_view bytes) { handedOn.append(bytes); });
            bool inPlace = inPlaceFirst;
            char next = 'a';
            for (const std::size_t n : c.pieces) {
                std::string piece;
                for (std::size_t i = 0; i < n; ++i) piece += next = next == 'z' ? 'a' : static_cast<char>(next + 1);
                expected += piece;
                if (inPlace) {
                    char* p = buffer.room(n);
                    std::copy(piece.begin(), piece.end(), p);
                    buffer.done(p + n);
                } else {
                    buffer.write(piece);
                }
                inPlace = !inPlace;
                if (c.block == 0) {
                    EXPECT_EQ(handedOn, expected) << n;
                }
            }
            buffer.drain();
            EXPECT_EQ(handedOn, expected) << c.block << " " << inPlaceFirst;
        }
    }
}

// ---------------------------------------------------------------- Report.txt

TEST(SavedReportTest, HandicapsOnly) {
    for (const bool hardCopy : {false, true}) {
        LeagueData league = smallLeague();
        EXPECT_EQ(savedReport(league, ReportKind::handicapsOnly, hardCopy),
                  fileTop + crlf + walterHeading + ninaLine + crlf + ottoHeading)
            << hardCopy;
    }
}

TEST(SavedReportTest, ShortFormLeavesTheLastCellsLineOpen) {
    LeagueData league = smallLeague();
    EXPECT_EQ(
        savedReport(league, ReportKind::shortForm, false),
        fileTop + crlf + walterHeading + walterCellsScreen + crlf + ninaLine + crlf + ottoHeading + ottoCellsScreen);
    // Made together with a printout, an unmarked cell has one blank in front.
    EXPECT_EQ(
        savedReport(league, ReportKind::shortForm, true),
        fileTop + crlf + walterHeading + walterCellsPrinter + crlf + ninaLine + crlf + ottoHeading + ottoCellsPrinter);
}

TEST(SavedReportTest, LongForm) {
    for (const bool hardCopy : {false, true}) {
        LeagueData league = smallLeague();
        EXPECT_EQ(savedReport(league, ReportKind::longForm, hardCopy), fileTop + crlf + walterHeading + columnLine +
                                                                           walterRows + ninaLine + crlf + ottoHeading +
                                                                           columnLine + ottoRows)
            << hardCopy;
    }
}

TEST(SavedReportTest, AlphabeticalOrderKeepsPlayerNumbers) {
    LeagueData league = smallLeague();
    // Nina, Otto, Walter; the deleted player sorts first and writes nothing.
    EXPECT_EQ(savedReport(league, ReportKind::shortForm, false, true),
              fileTop + ninaLine + crlf + ottoHeading + ottoCellsScreen + crlf + walterHeading + walterCellsScreen);
    EXPECT_EQ(savedReport(league, ReportKind::longForm, false, true), fileTop + ninaLine + crlf + ottoHeading +
                                                                          columnLine + ottoRows + crlf + walterHeading +
                                                                          columnLine + walterRows);
}

TEST(SavedReportTest, OnePlayerAndPlayersThatWriteNothing) {
    LeagueData league = smallLeague();
    StringSink sink;
    ReportOutputs outputs;
    outputs.file = &sink;
    runReport(league, 4, {ReportKind::handicapsOnly, false, true, true}, outputs);
    EXPECT_EQ(sink.text, fileTop + crlf + ottoHeading);

    for (const Int16 nobody : {Int16{2}, Int16{6}, Int16{-1}}) {  // deleted, above maxPlayers, none
        StringSink empty;
        outputs.file = &empty;
        EXPECT_EQ(runReport(league, nobody, {ReportKind::longForm, false, true, false}, outputs).end,
                  ReportEnd::completed);
        EXPECT_EQ(empty.text, fileTop) << nobody;
    }
}

TEST(SavedReportTest, StreamsToAnOutputStream) {
    LeagueData league = smallLeague();
    std::ostringstream out;
    EXPECT_EQ(writeReportText(league, 0, {ReportKind::longForm, false, false, false}, out).end, ReportEnd::completed);
    EXPECT_EQ(out.str(), savedReport(league, ReportKind::longForm, false));
}

// ---------------------------------------------------------------- order and figures

TEST(ReportOrderTest, AlphabeticalIgnoresCaseAndPutsEmptyNamesFirst) {
    LeagueData league = test::makeLeague(8);
    addPlayer(league, 1, "bob");
    addPlayer(league, 2, "Anna");
    addPlayer(league, 3, "Carl");
    EXPECT_EQ(reportOrder(league, 0, true), (std::vector<Int16>{2, 1, 3}));
    EXPECT_EQ(reportOrder(league, 0, false), (std::vector<Int16>{1, 2, 3}));
    EXPECT_EQ(reportOrder(league, 3, true), (std::vector<Int16>{3}));

    addPlayer(league, 5, "Abe");  // 4 stays free
    EXPECT_EQ(reportOrder(league, 0, true), (std::vector<Int16>{4, 5, 2, 1, 3}));
}

TEST(ReportOrderTest, EqualNamesEndWhereTheExchangeSortPutsThem) {
    LeagueData league = test::makeLeague(8);
    const char* names[] = {"bob", "Bob", "ann", "BOB", "", "Ann"};
    for (int p = 1; p <= 6; ++p) addPlayer(league, p, names[p - 1]);
    // Not a stable order: the exchanges carry equal names past each other.
    EXPECT_EQ(reportOrder(league, 0, true), (std::vector<Int16>{5, 6, 3, 4, 2, 1}));
}

TEST(PlayerFiguresTest, MarksAndHandicapsOfEachGame) {
    LeagueData league = smallLeague();
    const PlayerFigures walter = workOutPlayer(league, 1);
    EXPECT_EQ(walter.gameCount, 7);
    EXPECT_FLOAT_EQ(walter.currentIndex, 12.2F);
    EXPECT_EQ(walter.currentHandicap, 13);
    EXPECT_EQ(walter.lowestNet, 70);
    ASSERT_EQ(walter.games.size(), 7U);
    const GameFigures& sixth = walter.games[5];
    EXPECT_FLOAT_EQ(sixth.index, 13.5F);
    EXPECT_EQ(sixth.courseHandicap, 16);
    EXPECT_EQ(sixth.net, 70);
    std::vector<int> counted, low;
    for (const auto& g : walter.games) {
        if (g.counted) counted.push_back(g.slot);
        if (g.lowMark) low.push_back(g.slot);
    }
    EXPECT_EQ(counted, (std::vector<int>{2, 6}));
    EXPECT_EQ(low, (std::vector<int>{6}));

    // Too few games: no index, no "#", net equal to gross, and of two equal
    // lowest nets only the earlier game carries "*".
    const PlayerFigures otto = workOutPlayer(league, 4);
    EXPECT_EQ(otto.currentIndex, 0.0F);
    EXPECT_EQ(otto.currentHandicap, 0);
    for (const auto& g : otto.games) {
        EXPECT_FALSE(g.counted);
        EXPECT_EQ(g.net, g.gross);
        EXPECT_EQ(g.lowMark, g.slot == 2);
    }
}

TEST(PlayerFiguresTest, VeryHighNetsStillGetTheLowMark) {
    LeagueData league = smallLeague();
    addPlayer(league, 2, "Huge", {game(9995), game(9993), game(9993)});
    const PlayerFigures f = workOutPlayer(league, 2);
    ASSERT_EQ(f.games.size(), 3U);
    EXPECT_EQ(f.lowestNet, 9993);
    EXPECT_FALSE(f.games[0].lowMark);
    EXPECT_TRUE(f.games[1].lowMark);
    EXPECT_FALSE(f.games[2].lowMark);
}

TEST(PlayerFiguresTest, FullSlotsShowTheHandicapAtTheDefaultSlope) {
    LeagueData league = test::makeLeague(2, 6, 130.0F, 1.0F);
    std::vector<Game> games;
    for (int i = 0; i < 6; ++i) games.push_back(game(static_cast<Int16>(80 + i), 70.0F, 113.0F));
    addPlayer(league, 1, "Full", games);
    const PlayerFigures f = workOutPlayer(league, 1);
    // Lowest differential 10 (slot 1): index 9.6, at slope 130: 11.04 -> 11.
    EXPECT_FLOAT_EQ(f.currentIndex, 9.6F);
    EXPECT_EQ(f.currentHandicap, 11);
}

TEST(ReportRunTest, WorkingFieldsEndWithTheLastPlayerAndGamesStayUntouched) {
    LeagueData league = smallLeague();
    const LeagueData before = league;
    StringSink sink;
    ReportOutputs outputs;
    outputs.file = &sink;
    WorkingFields trail;
    runReport(league, 0, {ReportKind::longForm, false, true, true}, outputs, &trail);  // Nina, Otto, Walter
    leaveWorkingFields(league, trail);
    EXPECT_EQ(league.currentPlayer, 1);
    EXPECT_EQ(league.currentGame, 7);
    EXPECT_FLOAT_EQ(league.handicapIndex, 10.8F);
    EXPECT_EQ(league.courseHandicap, 11);
    EXPECT_TRUE(league.isUsedForIndex(2));
    EXPECT_TRUE(league.isUsedForIndex(6));
    EXPECT_FALSE(league.isUsedForIndex(1));
    for (int p = 1; p <= league.maxPlayers; ++p) {
        ASSERT_EQ(league.player(p).games.size(), before.player(p).games.size());
        EXPECT_EQ(league.player(p).name, before.player(p).name);
        for (std::size_t g = 0; g < league.player(p).games.size(); ++g) {
            EXPECT_EQ(league.player(p).games[g].score, before.player(p).games[g].score);
            EXPECT_EQ(league.player(p).games[g].date, before.player(p).games[g].date);
        }
    }
    EXPECT_EQ(league.seasonLowGross, before.seasonLowGross);
}

// ---------------------------------------------------------------- printed pages

std::string render(const PrintLine& line) {
    std::string s;
    for (const PrintRun& run : line.runs) {
        if (static_cast<int>(s.size()) < run.column - 1) s.resize(static_cast<std::size_t>(run.column - 1), ' ');
        s += run.text;
    }
    return s;
}

std::vector<std::string> render(const PrintPage& page) {
    std::vector<std::string> out;
    for (const auto& line : page.lines) out.push_back(render(line));
    return out;
}

struct Printout {
    std::vector<PrintPage> pages;
    bool ended = false;
};

Printout print(LeagueData& league, ReportKind kind, PageLayout layout, Int16 selection = 0) {
    PageModel model(layout);
    test::RecordingMessenger messenger;
    ReportOutputs outputs;
    outputs.printer = &model;
    outputs.messenger = &messenger;
    EXPECT_EQ(runReport(league, selection, {kind, true, false, false}, outputs).end, ReportEnd::completed);
    return {model.pages(), model.ended()};
}

// Players whose games all have differential 0, so index, handicap and the
// nets need no working out.
LeagueData evenLeague(const std::vector<int>& gameCounts, Int16 gamesPerPlayer = 40) {
    LeagueData league = test::makeLeague(static_cast<Int16>(gameCounts.size()), gamesPerPlayer);
    league.pageHeading = "Thursday League";
    const char* names[] = {"Ann", "Bea", "Cy", "Di"};
    for (std::size_t p = 0; p < gameCounts.size(); ++p) {
        std::vector<Game> games;
        for (int g = 0; g < gameCounts[p]; ++g) games.push_back(game(72, 72.0F, 113.0F, "05-01-2024"));
        addPlayer(league, static_cast<int>(p + 1), names[p], games);
    }
    return league;
}

const std::string heading31 = std::string(31, ' ') + "Thursday League";  // column (80 - 15) / 2 = 32

TEST(PrintedReportTest, ShortFormPrintsSixCellsToALine) {
    LeagueData league = evenLeague({6, 7, 0});
    const Printout out = print(league, ReportKind::shortForm, {1.0, 200.0, 200.0});
    ASSERT_EQ(out.pages.size(), 1U);
    EXPECT_TRUE(out.ended);
    const std::string cell = " 72:72     ";
    const std::vector<std::string> expected = {
        heading31, "", "", "", "",  // between players
        "Player # 1: Ann", " Current Index = 0 Handicap (at slope 113) = 0", "",
        "#72:72*    " + cell + cell + cell + cell + cell,
        // The line of six cells is already ended: two empty lines follow.
        "", "", "Player # 2: Bea", " Current Index = 0 Handicap (at slope 113) = 0", "",
        "#72:72*    #72:72     " + cell + cell + cell + cell, cell,
        "",  // the first line end finishes the open cells line
        "No scores for player #  3: Cy",
        "",  // the ending
    };
    EXPECT_EQ(render(out.pages[0]), expected);
    EXPECT_EQ(out.pages[0].lines[0].runs, (std::vector<PrintRun>{{32, "Thursday League"}}));
}

TEST(PrintedReportTest, HandicapsOnlyEndsTheLineOnceBetweenPlayers) {
    LeagueData league = evenLeague({6, 0});
    const Printout out = print(league, ReportKind::handicapsOnly, {1.0, 200.0, 200.0});
    ASSERT_EQ(out.pages.size(), 1U);
    const std::vector<std::string> expected = {
        heading31,
        "",
        "",
        "",
        "Player # 1: Ann",
        " Current Index = 0 Handicap (at slope 113) = 0",
        "",
        "No scores for player #  2: Bea",
        "",
    };
    EXPECT_EQ(render(out.pages[0]), expected);
}

TEST(PrintedReportTest, LongFormBlockThatDoesNotFitStartsANewPageUnderTheHeading) {
    // Page of 30 lines. Ann's block ends at line 19; after the two line ends
    // y is 21, and Bea's block of N = games + 5 lines needs 1.2 x N more.
    struct Case {
        int beaGames;
        std::size_t pages;
    };
    const Case cases[] = {{2, 1},   // 21 + 8.4 fits
                          {3, 2}};  // 21 + 9.6 > 30
    for (const Case& c : cases) {
        LeagueData league = evenLeague({10, c.beaGames});
        const Printout out = print(league, ReportKind::longForm, {1.0, 30.0, 30.0});
        ASSERT_EQ(out.pages.size(), c.pages) << c.beaGames;
        const std::vector<std::string> first = render(out.pages[0]);
        EXPECT_EQ(first.size(), c.pages == 1 ? 21U + 6U + 1U : 21U);
        if (c.pages == 2) {
            const std::vector<std::string> second = render(out.pages[1]);
            ASSERT_GE(second.size(), 5U);
            EXPECT_EQ(second[0], heading31);
            EXPECT_EQ(second[1], "");
            EXPECT_EQ(second[2], "");
            EXPECT_EQ(second[3], "Player # 2: Bea");
        }
    }
}

TEST(PrintedReportTest, BlockLongerThanAPageRunsOnWithoutAnotherHeading) {
    LeagueData league = evenLeague({40, 5});
    const Printout out = print(league, ReportKind::longForm, {1.0, 30.0, 30.0});
    ASSERT_EQ(out.pages.size(), 4U);
    // Ann's block of 45 lines cannot start at line 6: it moves to page 2.
    EXPECT_EQ(render(out.pages[0]), (std::vector<std::string>{heading31, "", "", "", ""}));
    const std::vector<std::string> second = render(out.pages[1]);
    ASSERT_EQ(second.size(), 30U);
    EXPECT_EQ(second[0], heading31);
    EXPECT_EQ(second[3], "Player # 1: Ann");
    // Its rows 24 to 40 run on at the top of page 3, with no heading.
    const std::vector<std::string> third = render(out.pages[2]);
    ASSERT_EQ(third.size(), 17U + 2U);
    EXPECT_EQ(third[0].substr(0, 16), "05-01-2024    72");
    // Bea's block of 10 lines does not fit below line 19: a new page.
    const std::vector<std::string> fourth = render(out.pages[3]);
    ASSERT_GE(fourth.size(), 4U);
    EXPECT_EQ(fourth[0], heading31);
    EXPECT_EQ(fourth[3], "Player # 2: Bea");
}

TEST(PrintedReportTest, LongRowOnPaperMovesToTheNextLineAfterALongDate) {
    PageModel model({1.0, 100.0, 100.0});
    writeLongRow(model, figures("Sept. 15, 2024", 72, false, 5, 67, false, 70.0F, 113.0F, 4.4F), '.');
    writeLongRow(model, figures("Sept 15, 2024", 72, false, 5, 67, false, 70.0F, 113.0F, 4.4F), '.');
    const PrintPage& page = model.pages().at(0);
    ASSERT_EQ(page.lines.size(), 3U);
    EXPECT_EQ(page.lines[0].runs, (std::vector<PrintRun>{{1, "Sept. 15, 2024"}}));
    EXPECT_EQ(page.lines[1].runs.at(0), (PrintRun{14, " 72"}));
    // Nothing to fill between date and gross: one run.
    EXPECT_EQ(page.lines[2].runs.at(0), (PrintRun{1, "Sept 15, 2024 72"}));
    EXPECT_EQ(page.lines[2].runs.at(1), (PrintRun{23, " 5 "}));
    EXPECT_EQ(render(page.lines[2]), "Sept 15, 2024 72       5         67         70.0           113.0       4.4");
}

// ---------------------------------------------------------------- screen flow

// Records what the report shows; cancels the wait numbered cancelAt (from 1).
class FakeScreen : public ReportScreen {
public:
    bool showShortForm(const ShortFormView& view, bool wait) override {
        events.push_back(std::string("short") + (wait ? " wait" : "") + " cells=" + std::to_string(view.cells.size()) +
                         (view.scoreLabels ? " labels" : ""));
        headings.push_back(view.heading);
        return wait && ++waits == cancelAt;
    }
    void closeShortForm() override { events.push_back("close"); }
    bool showLongForm(const LongFormView& view, bool wait) override {
        events.push_back(std::string("long") + (wait ? " wait" : "") + " rows=" + std::to_string(view.rows.size()));
        headings.push_back(view.heading);
        rows = view.rows;
        return wait && ++waits == cancelAt;
    }
    bool showNoScores(ReportKind kind, const std::string& text) override {
        events.push_back(std::string("none ") + (isLongFlow(kind) ? "long" : "short"));
        headings.push_back(text);
        return ++waits == cancelAt;
    }
    void hideAll() override { events.push_back("hide"); }
    void showWait(const std::string& text) override { events.push_back("wait " + text); }
    void hideWait() override { events.push_back("end wait"); }

    std::vector<std::string> events;
    std::vector<std::string> headings;
    std::vector<std::string> rows;
    int waits = 0;
    int cancelAt = 0;
};

TEST(ReportScreenTest, WhichWindowsAreShownAndWaitedFor) {
    using K = ReportKind;
    struct Case {
        K kind;
        bool hardCopy, saveToFile;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {K::handicapsOnly, false, false, {"short wait cells=0", "close", "none short", "hide"}},
        {K::handicapsOnly, false, true, {"hide"}},
        {K::handicapsOnly, true, false, {"hide"}},
        {K::handicapsOnly, true, true, {"hide"}},
        {K::shortForm, false, false, {"short wait cells=7 labels", "close", "none short", "hide"}},
        {K::shortForm, false, true, {"short cells=7 labels", "close", "hide"}},
        {K::shortForm, true, false, {"hide"}},
        {K::shortForm, true, true, {"hide"}},
        {K::longForm, false, false, {"long wait rows=7", "none long", "hide"}},
        {K::longForm, false, true, {"long rows=7", "hide"}},
        {K::longForm, true, false, {"hide"}},
        {K::longForm, true, true, {"hide"}},
    };
    for (const Case& c : cases) {
        LeagueData league = smallLeague();
        league.player(4).name.clear();  // Walter, then Nina
        FakeScreen screen;
        StringSink file;
        PageModel printer({1.0, 100.0, 100.0});
        test::RecordingMessenger messenger;
        const ReportResult result =
            runReport(league, 0, {c.kind, c.hardCopy, c.saveToFile, false}, {&screen, &file, &printer, &messenger});
        const std::string label = std::to_string(static_cast<int>(c.kind)) + " hard copy " +
                                  std::to_string(c.hardCopy) + " file " + std::to_string(c.saveToFile);
        EXPECT_EQ(result.end, ReportEnd::completed) << label;
        EXPECT_EQ(screen.events, c.events) << label;
        EXPECT_EQ(file.text.empty(), !c.saveToFile) << label;
        EXPECT_EQ(printer.ended(), c.hardCopy) << label;
        ASSERT_EQ(messenger.shown.size(), c.hardCopy ? 1U : 0U) << label;
        if (c.hardCopy) {
            EXPECT_EQ(messenger.shown[0].text, "Prepare printer, then press ENTER.");
            EXPECT_EQ(messenger.shown[0].title, "ATTENTION");
            EXPECT_EQ(messenger.shown[0].icon, Icon::none);
            EXPECT_EQ(messenger.shown[0].buttons, Buttons::ok);
        }
    }
}

TEST(ReportScreenTest, WindowsShowTheirHeadingsAndRows) {
    LeagueData league = smallLeague();
    FakeScreen screen;
    runReport(league, 1, {ReportKind::longForm, false, false, false}, {&screen, nullptr, nullptr, nullptr});
    ASSERT_EQ(screen.headings.size(), 1U);
    EXPECT_EQ(screen.headings[0], "Player # 1: Walter  Current Index = 12.2 Handicap (at slope 125) = 13");
    ASSERT_EQ(screen.rows.size(), 7U);
    EXPECT_EQ(screen.rows[5],
              "05-06-2024       83#              16                 70*                  70.0"
              "                     130.0            13.5");

    FakeScreen shortScreen;
    runReport(league, 1, {ReportKind::shortForm, false, false, false}, {&shortScreen, nullptr, nullptr, nullptr});
    EXPECT_EQ(shortScreen.headings.at(0), "Player # 1: Walter\r Current Index = 12.2 Handicap (at slope 125) = 13");
}

TEST(ReportScreenTest, CancelEndsTheReportAtOnce) {
    struct Case {
        ReportKind kind;
        bool alphabetical;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {ReportKind::shortForm, false, {"short wait cells=7 labels", "close", "hide"}},
        {ReportKind::longForm, false, {"long wait rows=7", "hide"}},
        // Nina first: Cancel on her no-scores window.
        {ReportKind::handicapsOnly, true, {"wait Sorting.", "end wait", "none short", "hide"}},
    };
    for (const Case& c : cases) {
        LeagueData league = smallLeague();
        FakeScreen screen;
        screen.cancelAt = 1;
        const ReportResult result =
            runReport(league, 0, {c.kind, false, false, c.alphabetical}, {&screen, nullptr, nullptr, nullptr});
        EXPECT_EQ(result.end, ReportEnd::cancelled);
        EXPECT_EQ(screen.events, c.events);
    }
}

// ---------------------------------------------------------------- Report.txt on disk

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("scorvale-report-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        league_ = smallLeague();
        league_.dataDir = dir_.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeOld(const std::string& text) { std::ofstream(dir_ / "Report.txt", std::ios::binary) << text; }
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const char* name) const { return std::filesystem::exists(dir_ / name); }

    std::filesystem::path dir_;
    LeagueData league_;
};

TEST_F(ReportFileTest, CompletedReportReplacesReportTxt) {
    writeOld("old report");
    const ReportResult result =
        reportPlayerScores(league_, 0, {ReportKind::handicapsOnly, false, true, false}, nullptr, nullptr, nullptr);
    EXPECT_EQ(result.end, ReportEnd::completed);
    EXPECT_EQ(read("Report.txt"), fileTop + crlf + walterHeading + ninaLine + crlf + ottoHeading);
    EXPECT_FALSE(exists("Report.tmp"));
}

TEST_F(ReportFileTest, FailingWriteLeavesTheOldFileWhole) {
    struct Case {
        bool failWrite, failRename;
        int error;
    };
    const Case cases[] = {{true, false, ENOSPC}, {false, true, EACCES}};
    for (const Case& c : cases) {
        writeOld("old report");
        test::FakeDisk ops;
        if (c.failWrite) ops.failAfterBytes = 0;
        ops.failRename = c.failRename;
        PageModel printer({1.0, 100.0, 100.0});
        test::RecordingMessenger messenger;
        const ReportResult result = reportPlayerScores(league_, 0, {ReportKind::longForm, true, true, false}, nullptr,
                                                       &printer, &messenger, ops);
        EXPECT_EQ(result.end, ReportEnd::fileFailed);
        ASSERT_TRUE(result.fileError.has_value());
        EXPECT_EQ(result.fileError->fileName, "Report.txt");
        EXPECT_EQ(result.fileError->path, league_.dataDir + "Report.txt");
        EXPECT_EQ(result.fileError->reason, systemErrorText(c.error));
        EXPECT_EQ(read("Report.txt"), "old report");
        EXPECT_FALSE(exists("Report.tmp"));
        const Message m = reportFailureMessage(*result.fileError);
        EXPECT_NE(m.text.find(systemErrorText(c.error)), std::string::npos);
    }
}

// The file takes its bytes a block at a time: a disk that fills up in the
// middle of a long report stops it there, and the old Report.txt stays.
TEST_F(ReportFileTest, DiskFullInALaterBlockStopsTheReport) {
    LeagueData league = test::makeLeague(300, 10);
    league.dataDir = league_.dataDir;
    for (int p = 1; p <= 300; ++p) {
        std::vector<Game> games;
        for (int g = 0; g < 10; ++g) games.push_back(game(static_cast<Int16>(80 + g), 70.0F, 120.0F, "05-01-2024"));
        addPlayer(league, p, "Player " + std::to_string(p), games);
    }
    writeOld("old report");
    test::FakeDisk ops;
    ops.failAfterBytes = 100 * 1024;
    PageModel printer({1.0, 100.0, 100.0});
    test::RecordingMessenger messenger;
    const ReportResult result =
        reportPlayerScores(league, 0, {ReportKind::longForm, true, true, false}, nullptr, &printer, &messenger, ops);
    EXPECT_EQ(result.end, ReportEnd::fileFailed);
    ASSERT_TRUE(result.fileError.has_value());
    EXPECT_EQ(result.fileError->fileName, "Report.txt");
    EXPECT_EQ(result.fileError->reason, systemErrorText(ENOSPC));
    EXPECT_TRUE(printer.abandoned());
    // Stopped well before the last player.
    EXPECT_LT(league.currentPlayer, 200);
    EXPECT_EQ(read("Report.txt"), "old report");
    EXPECT_FALSE(exists("Report.tmp"));
}

// Any file may take a report whole: put in place when complete, named as
// given when a write fails, the file before it left alone.
TEST_F(ReportFileTest, AnyFileTakesTheReportWhole) {
    const std::string path = (dir_ / "out.txt").string();
    {
        FileSink file(path, "out.txt");
        ASSERT_TRUE(file.open());
        EXPECT_EQ(writeReportText(league_, 0, {ReportKind::longForm, false, true, false}, file).end,
                  ReportEnd::completed);
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(read("out.txt"), savedReport(league_, ReportKind::longForm, false));

    test::FakeDisk ops;
    ops.failAfterBytes = 10;
    FileSink full(path, "out.txt", ops);
    ASSERT_TRUE(full.open());
    const ReportResult result = writeReportText(league_, 0, {ReportKind::longForm, false, true, false}, full);
    EXPECT_EQ(result.end, ReportEnd::fileFailed);
    ASSERT_TRUE(result.fileError.has_value());
    EXPECT_EQ(result.fileError->fileName, "out.txt");
    EXPECT_EQ(result.fileError->path, path);
    EXPECT_EQ(full.failure().reason, systemErrorText(ENOSPC));
    EXPECT_FALSE(full.commit());
    EXPECT_EQ(read("out.txt"), savedReport(league_, ReportKind::longForm, false));
}

TEST_F(ReportFileTest, MissingDataDirectoryEndsTheReportBeforeThePrintout) {
    league_.dataDir = (dir_ / "missing").string() + "/";
    FakeScreen screen;
    PageModel printer({1.0, 100.0, 100.0});
    test::RecordingMessenger messenger;
    const ReportResult result =
        reportPlayerScores(league_, 0, {ReportKind::shortForm, true, true, false}, &screen, &printer, &messenger);
    EXPECT_EQ(result.end, ReportEnd::fileFailed);
    ASSERT_TRUE(result.fileError.has_value());
    // The system's own words for a missing directory (Windows says "path"
    // where POSIX says "file").
#ifdef _WIN32
    EXPECT_TRUE(result.fileError->reason == systemErrorText(2) || result.fileError->reason == systemErrorText(3));
#else
    EXPECT_EQ(result.fileError->reason, systemErrorText(ENOENT));
#endif
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(screen.events, (std::vector<std::string>{"hide"}));
}

// A sink that takes a number of bytes and then fails, as a full disk does.
class FullSink : public ByteSink {
public:
    explicit FullSink(std::size_t room) : ByteSink(0), room_(room) {}
    Failure failure() const override { return {"Report.txt", "Report.txt", systemErrorText(ENOSPC)}; }
    std::string text;

private:
    bool deliver(std::string_view bytes) override {
        if (bytes.size() > room_) return false;
        room_ -= bytes.size();
        text += bytes;
        return true;
    }

    std::size_t room_;
};

TEST(ReportRunTest, WriteFailingMidwayEndsTheReportAndDropsThePrintout) {
    LeagueData league = smallLeague();
    FullSink sink(fileTop.size() + 10);  // fails inside Walter's heading
    FakeScreen screen;
    PageModel printer({1.0, 100.0, 100.0});
    const ReportResult result =
        runReport(league, 0, {ReportKind::longForm, true, true, false}, {&screen, &sink, &printer, nullptr});
    EXPECT_EQ(result.end, ReportEnd::fileFailed);
    ASSERT_TRUE(result.fileError.has_value());
    EXPECT_EQ(result.fileError->reason, systemErrorText(ENOSPC));
    EXPECT_TRUE(printer.abandoned());
    EXPECT_TRUE(printer.pages().empty());
    EXPECT_EQ(screen.events, (std::vector<std::string>{"hide"}));
    // Nothing after the failure was attempted: Nina's text never came.
    EXPECT_EQ(sink.text.find("Nina"), std::string::npos);
}

}  // namespace
}  // namespace scorvale
