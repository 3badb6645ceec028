#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "league/dates.h"

namespace scorvale {

// Readable failures; internal so that no other test file can clash with it.
static void PrintTo(const Date& d, std::ostream* os) { *os << d.year << "-" << d.month << "-" << d.day; }

namespace {

Regional inOrder(DateOrder order) {
    Regional r;
    r.dateOrder = order;
    return r;
}

const std::vector<std::string> frenchShort = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                              "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
const std::vector<std::string> germanFull = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                             "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const std::vector<std::string> japaneseShort = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                "7月", "8月", "9月", "10月", "11月", "12月"};

TEST(Dates, ValidDays) {
    struct Case {
        int y, m, d;
        bool valid;
    };
    const std::vector<Case> cases = {
        {2026, 3, 5, true},  {2026, 1, 31, true}, {2026, 4, 31, false}, {2026, 2, 28, true},  {2026, 2, 29, false},
        {2024, 2, 29, true}, {2000, 2, 29, true}, {1900, 2, 29, false}, {2026, 2, 30, false}, {2026, 13, 1, false},
        {2026, 0, 1, false}, {2026, 1, 0, false}, {2026, 12, 31, true}, {0, 1, 1, false},     {9999, 12, 31, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Dates, CivilDayNumbers) {
    const std::vector<std::pair<Date, long>> known = {
        {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1}, {{2026, 3, 5}, 20517},     {{2000, 2, 29}, 11016},
        {{1900, 3, 1}, -25508}, {{1, 1, 1}, -719162}, {{9999, 12, 31}, 2932896},
    };
    for (const auto& [date, days] : known) {
        EXPECT_EQ(daysFromCivil(date), days) << todayText(date);
        EXPECT_EQ(civilFromDays(days), date) << days;
    }
    // Every day from year 1 to 9999 follows the one before.
    Date previous = civilFromDays(-719162);
    for (long n = -719161; n <= 2932896; ++n) {
        const Date d = civilFromDays(n);
        ASSERT_TRUE(isValidDate(d.year, d.month, d.day)) << n;
        ASSERT_LT(previous, d) << n;
        ASSERT_EQ(daysFromCivil(d), n);
        const bool nextDay = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
        const bool nextMonth = d.year == previous.year && d.month == previous.month + 1 && d.day == 1;
        const bool nextYear = d.year == previous.year + 1 && d.month == 1 && d.day == 1;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
        previous = d;
    }
}

// The score form lists today and each day back to seven days ago.
TEST(Dates, WeekBackList) {
    struct Case {
        Date today;
        std::vector<std::string> list;
    };
    const std::vector<Case> cases = {
        {{2026, 3, 5},
         {"Mar 05, 2026", "Mar 04, 2026", "Mar 03, 2026", "Mar 02, 2026", "Mar 01, 2026", "Feb 28, 2026",
          "Feb 27, 2026", "Feb 26, 2026"}},
        {{2024, 3, 2},
         {"Mar 02, 2024", "Mar 01, 2024", "Feb 29, 2024", "Feb 28, 2024", "Feb 27, 2024", "Feb 26, 2024",
          "Feb 25, 2024", "Feb 24, 2024"}},
        {{2026, 1, 3},
         {"Jan 03, 2026", "Jan 02, 2026", "Jan 01, 2026", "Dec 31, 2025", "Dec 30, 2025", "Dec 29, 2025",
          "Dec 28, 2025", "Dec 27, 2025"}},
    };
    for (const auto& c : cases) {
        const long t = daysFromCivil(c.today);
        std::vector<std::string> list;
        for (long back = 0; back <= 7; ++back) list.push_back(scoreFormDate(civilFromDays(t - back)));
        EXPECT_EQ(list, c.list);
        // Every listed date reads back as its day, whatever the regional order.
        for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
            for (long back = 0; back <= 7; ++back) {
                EXPECT_EQ(readDate(list[static_cast<std::size_t>(back)], inOrder(order)), civilFromDays(t - back));
            }
        }
    }
}

struct ReadCase {
    const char* text;
    std::optional<Date> mdy;
    std::optional<Date> dmy;
    std::optional<Date> ymd;
};

TEST(Dates, ReadInEachOrder) {
    const Date mar5{2026, 3, 5};
    const Date may3{2026, 5, 3};
    const std::optional<Date> none;
    const std::vector<ReadCase> cases = {
        // month names: the same day in every order
        {"Mar 05, 2026", mar5, mar5, mar5},
        {"mar 05, 2026", mar5, mar5, mar5},
        {"MAR 5 2026", mar5, mar5, mar5},
        {"Mar. 5, 2026", mar5, mar5, mar5},
        {"March 5 2026", mar5, mar5, mar5},
        {"March 05, 2026", mar5, mar5, mar5},
        {"5 March 2026", mar5, mar5, mar5},
        {"05-Mar-2026", mar5, mar5, mar5},
        {"5-mar-26", mar5, mar5, mar5},
        {"2026 Mar 05", mar5, mar5, mar5},
        {"Sept 9, 2026", Date{2026, 9, 9}, Date{2026, 9, 9}, Date{2026, 9, 9}},
        {"  Mar 05, 2026  ", mar5, mar5, mar5},
        {"Mar05, 2026", mar5, mar5, mar5},
        // numbers follow the regional order
        {"05-03-2026", Date{2026, 5, 3}, mar5, none},
        {"3/5/2026", mar5, may3, none},
        {"3.5.2026", mar5, may3, none},
        {"3/5/26", mar5, may3, none},  // a one-digit year does not read
        {"03/05/26", mar5, may3, Date{2003, 5, 26}},
        {"12/31/2026", Date{2026, 12, 31}, none, none},
        {"31/12/2026", none, Date{2026, 12, 31}, none},
        {"26-03-05", none, Date{2005, 3, 26}, mar5},
        // four digits first: year-month-day in every order
        {"2026-03-05", mar5, mar5, mar5},
        {"2026/3/5", mar5, mar5, mar5},
        // two-digit years
        {"Mar 05, 29", Date{2029, 3, 5}, Date{2029, 3, 5}, Date{2029, 3, 5}},
        {"Mar 05, 30", Date{1930, 3, 5}, Date{1930, 3, 5}, Date{1930, 3, 5}},
        {"Mar 05, 00", Date{2000, 3, 5}, Date{2000, 3, 5}, Date{2000, 3, 5}},
        {"03-05-99", Date{1999, 3, 5}, Date{1999, 5, 3}, none},
        // impossible days
        {"Feb 30, 2026", none, none, none},
        {"Feb 29, 2026", none, none, none},
        {"Feb 29, 2024", Date{2024, 2, 29}, Date{2024, 2, 29}, Date{2024, 2, 29}},
        {"13-01-2026", none, Date{2026, 1, 13}, none},
        {"2026-13-01", none, none, none},
        {"00-05-2026", none, none, none},
        {"Mar 00, 2026", none, none, none},
        {"Mar 32, 2026", none, none, none},
        // a missing year
        {"Mar 05", none, none, none},
        {"03-05", none, none, none},
        {"5 March", none, none, none},
        // years that are neither two nor four digits
        {"03-05-202", none, none, none},
        {"03-05-6", none, none, Date{2003, 5, 6}},  // year first: 2003
        {"Mar 05, 20266", none, none, none},
        // garbage
        {"", none, none, none},
        {"   ", none, none, none},
        {"yesterday", none, none, none},
        {"Mars 05, 2026", none, none, none},
        {"Marc 05, 2026", none, none, none},
        {"Mar 05, 2026 x", none, none, none},
        {"5th March 2026", none, none, none},
        {"Mar 05 Apr 2026", none, none, none},
        {"March April 2026", none, none, none},
        {"03-05-2026-", none, none, none},
        {"-03-05-2026", none, none, none},
        {"03--05-2026", none, none, none},
        {"03-05-2026-01", none, none, none},
        {"03#05#2026", none, none, none},
        {"20260305", none, none, none},
        {"Mar 2026 05", none, none, none},
        {"005-03-2026", none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readDate(c.text, inOrder(DateOrder::MonthDayYear)), c.mdy);
        EXPECT_EQ(readDate(c.text, inOrder(DateOrder::DayMonthYear)), c.dmy);
        EXPECT_EQ(readDate(c.text, inOrder(DateOrder::YearMonthDay)), c.ymd);
    }
    // Month-day-year is the default.
    EXPECT_EQ(readDate("05-03-2026"), (Date{2026, 5, 3}));
}

TEST(Dates, RegionalMonthNames) {
    const Date feb5{2026, 2, 5};
    Regional french = inOrder(DateOrder::DayMonthYear);
    french.shortMonthNames = frenchShort;
    EXPECT_EQ(scoreFormDate(feb5, french), "févr. 05, 2026");
    EXPECT_EQ(readDate("févr. 05, 2026", french), feb5);
    EXPECT_EQ(readDate("5 févr 2026", french), feb5);
    EXPECT_EQ(readDate("5 FÉVR. 2026", french), std::nullopt);  // only ASCII letters fold
    EXPECT_EQ(readDate("5 FéVR. 2026", french), feb5);
    EXPECT_EQ(readDate("5 mai 2026", french), (Date{2026, 5, 5}));
    EXPECT_EQ(readDate("5 Feb 2026", french), feb5);  // English always reads
    EXPECT_EQ(readDate("5 mai 2026", Regional{}), std::nullopt);

    Regional german = inOrder(DateOrder::DayMonthYear);
    german.extraMonthNames = {germanFull};
    EXPECT_EQ(readDate("5. März 2026", german), (Date{2026, 3, 5}));
    EXPECT_EQ(readDate("5. Dezember 2026", german), (Date{2026, 12, 5}));
    EXPECT_EQ(scoreFormDate(feb5, german), "Feb 05, 2026");  // no short names: English

    // A name that holds a digit of its own still reads back.
    Regional japanese = inOrder(DateOrder::YearMonthDay);
    japanese.shortMonthNames = japaneseShort;
    EXPECT_EQ(scoreFormDate(Date{2026, 11, 5}, japanese), "11月 05, 2026");
    EXPECT_EQ(readDate("11月 05, 2026", japanese), (Date{2026, 11, 5}));
    EXPECT_EQ(readDate("1月 05, 2026", japanese), (Date{2026, 1, 5}));
    EXPECT_EQ(readDate("2026-11-05", japanese), (Date{2026, 11, 5}));

    // Short names are written only when all twelve are there.
    Regional partial;
    partial.shortMonthNames = frenchShort;
    partial.shortMonthNames[4].clear();
    EXPECT_EQ(scoreFormDate(feb5, partial), "Feb 05, 2026");
    EXPECT_EQ(readDate("févr. 05, 2026", partial), feb5);  // the others still read
    partial.shortMonthNames.resize(11);
    EXPECT_EQ(scoreFormDate(feb5, partial), "Feb 05, 2026");
}

TEST(Dates, TodayText) {
    EXPECT_EQ(todayText({2026, 3, 5}), "03-05-2026");
    EXPECT_EQ(todayText({2014, 6, 15}), "06-15-2014");
    EXPECT_EQ(readTodayText("06-15-2014"), (Date{2014, 6, 15}));
    EXPECT_EQ(readTodayText("12-31-1999"), (Date{1999, 12, 31}));
    for (const char* bad : {"6-15-2014", "06/15/2014", " 06-15-2014", "06-15-2014 ", "15-06-2014", "02-30-2026",
                            "00-01-2026", "06-15-14", "Jun 15, 2014", "", "ab-cd-efgh"}) {
        EXPECT_EQ(readTodayText(bad), std::nullopt) << '"' << bad << '"';
    }
}

TEST(Dates, TodaysGame) {
    struct Case {
        const char* game;
        DateOrder order;
        bool today;
    };
    const std::vector<Case> cases = {
        {"12-11-2026", DateOrder::MonthDayYear, true},    {"Dec 11, 2026", DateOrder::MonthDayYear, true},
        {"dec 11, 2026", DateOrder::MonthDayYear, true},  {"12/11/26", DateOrder::MonthDayYear, true},
        {"2026-12-11", DateOrder::MonthDayYear, true},    {"Dec 10, 2026", DateOrder::MonthDayYear, false},
        {"Dec 11, 2025", DateOrder::MonthDayYear, false}, {"11-12-2026", DateOrder::DayMonthYear, true},
        {"12-11-2026", DateOrder::DayMonthYear, false},  // 12 November
        {"Dec 11, 2026", DateOrder::DayMonthYear, true},  {"2026-12-11", DateOrder::YearMonthDay, true},
        {"not a date", DateOrder::MonthDayYear, false},   {"", DateOrder::MonthDayYear, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTodaysGame(c.game, "12-11-2026", inOrder(c.order)), c.today) << c.game;
    }
    // A today value that does not read makes no game today's.
    EXPECT_FALSE(isTodaysGame("Dec 11, 2026", "Dec 11, 2026"));
    EXPECT_FALSE(isTodaysGame("", ""));
}

}  // namespace
}  // namespace scorvale

namespace scorvale {
namespace {

// The reader that keeps what it read says what readDate says, for texts
// that read, texts that do not, and the same text again, in each order.
TEST(DateReaderTest, SameAsReadingEachText) {
    const std::vector<std::string> texts = {
        "Mar 05, 2026", "05-03-2026",   "3/2/2026",   "2026-03-05",  "Sept 9 2026", "31.2.2026", "",
        "not a date",   "Mar 05, 2026", "05-03-2026", "März 5 2026", "5 mars 2026", "13-13-2026"};
    for (const DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
        Regional regional;
        regional.dateOrder = order;
        regional.extraMonthNames = {{"Januar", "Februar", "März"}};
        DateReader reader(regional);
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& text : texts) EXPECT_EQ(reader.read(text), readDate(text, regional)) << text;
        }
    }
}

// A game's date as the loader leaves it: the bytes after a short text in its
// record are whatever followed it in the file, and must count for nothing.
// Texts of 13 bytes (the longest kept in place) and longer, and enough
// distinct days to make the table grow, read as readDate reads them.
TEST(DateReaderTest, GameRecordsReadByTheirTextAlone) {
    // Each text beside itself with one byte changed, at every place: the
    // two must never be taken for one another, whichever comes first and
    // whatever the record held before.
    const std::vector<std::string> bases = {"1/2/26",      "1/2/2026",     "1/12/2026",     "01/12/2026",
                                            "Jun 5, 2026", "Jun 15, 2026", "June 15, 2026", "September 15, 2026"};
    const std::vector<std::string> before = {"", "zzzzzzzzzzzzz", "a much longer text kept on the heap"};
    const Regional regional;
    for (const std::string& base : bases) {
        for (std::size_t i = 0; i < base.size(); ++i) {
            std::string changed = base;
            changed[i] = 'x';
            for (const std::string& stale : before) {
                for (const bool baseFirst : {true, false}) {
                    SCOPED_TRACE("'" + base + "' / '" + changed + "' over '" + stale + "'");
                    DateReader reader(regional);
                    DateText x(stale);
                    DateText y(stale);
                    x = baseFirst ? base : changed;
                    y = baseFirst ? changed : base;
                    EXPECT_EQ(reader.read(x), readDate(x.view()));
                    EXPECT_EQ(reader.read(y), readDate(y.view()));
                    EXPECT_EQ(reader.read(x), readDate(x.view()));
                }
            }
        }
    }

    const std::string file = "3/2/2026\r\n3/2/2027\r\nMar 05, 2026X\r\nSeptember 9, 2026\r\n";
    struct Case {
        std::size_t at, size;
    };
    const Case cases[] = {{0, 8}, {10, 8}, {0, 6}, {20, 12}, {20, 13}, {35, 17}, {0, 0}};
    DateReader reader(regional);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            DateText date;
            date.assignFromBuffer(file.data() + c.at, c.size);
            const std::string text = file.substr(c.at, c.size);
            EXPECT_EQ(reader.read(date), readDate(text, regional)) << text;
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int day = 0; day < 2000; ++day) {
            const Date d = civilFromDays(20000 + day);
            const DateText date(scoreFormDate(d, regional));
            EXPECT_EQ(reader.read(date), d) << date;
        }
    }
}

}  // namespace
}  // namespace scorvale
