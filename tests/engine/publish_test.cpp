#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "league/numbers.h"
#include "league_fixture.h"
#include "publish/site.h"
#include "reports/report_run.h"
#include "reports/report_text.h"

namespace scorvale {
namespace {

namespace fs = std::filesystem;
using test::addPlayer;
using test::game;

std::map<std::string, std::string> byName(const std::vector<SitePage>& pages) {
    std::map<std::string, std::string> m;
    for (const auto& p : pages) m[p.name] = p.text;
    return m;
}

// The text of a piece of HTML as a reader sees it: tags dropped, character
// references read back, blanks between cells.
std::string shownText(std::string_view html) {
    std::string out;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            inTag = true;
            out += ' ';
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            if (c == '&') {
                const std::size_t end = html.find(';', i);
                const std::string_view ref = html.substr(i, end - i + 1);
                out += ref == "&amp;" ? "&" : ref == "&lt;" ? "<" : ref == "&gt;" ? ">" : ref == "&quot;" ? "\"" : "'";
                i = end;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The Long Form's file row of a game, as words.
struct RowCapture : LineOutput {
    std::string line;
    void write(std::string_view text) override { line += text; }
    void toColumn(int) override { line += ' '; }
    void endLine() override {}
};

std::vector<std::string> reportRowWords(const GameFigures& g, char sep) {
    RowCapture row;
    writeLongRow(row, g, sep);
    return words(row.line);
}

// Every games row of a player page (a line each), as words.
std::vector<std::vector<std::string>> pageRows(const std::string& page) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t body = page.find("<tbody>");
    for (std::size_t at = page.find("<tr><td>", body); at != std::string::npos; at = page.find("<tr><td>", at + 1)) {
        const std::size_t end = page.find('\n', at);
        rows.push_back(words(shownText(std::string_view(page).substr(at, end - at))));
    }
    return rows;
}

// Names that need escaping, a plus handicap, a player with no games and a
// free slot, under the rules and decimal separator of the case.
LeagueData hostileLeague(HandicapRules rules, char sep) {
    LeagueData league = test::makeLeague(6, 20, 125.0F, 0.9F);
    league.rules = rules;
    league.regional.decimalSeparator = sep;
    league.pageHeading = "Tuesday <b>League</b> & \"Friends\"";
    std::vector<Game> scratch, hacker, quoter;
    for (int g = 0; g < 8; ++g) {
        const std::string date = "Mar " + std::string(g + 1 < 10 ? "0" : "") + std::to_string(g + 1) + ", 2026";
        scratch.push_back(game(static_cast<Int16>(66 + g % 3), 73.1F, 131.0F, date));
        hacker.push_back(game(static_cast<Int16>(92 + (g * 7) % 11), 71.4F, 118.0F, date));
        quoter.push_back(game(static_cast<Int16>(84 + (g * 5) % 9), 70.2F, 125.0F, date));
    }
    addPlayer(league, 1, "<script>alert(1)</script>", hacker);
    addPlayer(league, 2, "\"><img src=x onerror=alert(2)>", quoter);
    addPlayer(league, 3, "Al 'Plus' Scratch", scratch);
    addPlayer(league, 5, "Noah Games");
    // Slot 4 stays free; slot 6 too.
    league.highestPlayer = league.findHighestPlayer();
    return league;
}

struct PagesCase {
    HandicapRules rules;
    char sep;
};

class SitePagesTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(SitePagesTest, ShowTheReportsFiguresAndEveryNameAsText) {
    const PagesCase c = GetParam();
    const LeagueData league = hostileLeague(c.rules, c.sep);
    const auto pages = byName(sitePages(league, "Mar 08, 2026"));

    // A page per player in use, none for the free slots, and nothing else.
    std::vector<std::string> names;
    for (const auto& [name, text] : pages) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"index.html", "player-1.html", "player-2.html", "player-3.html",
                                               "player-5.html", "style.css"}));
    for (const auto& [name, text] : pages) {
        EXPECT_TRUE(isSiteFileName(name)) << name;
        // No markup of a player's own survives.
        EXPECT_EQ(text.find("<script"), std::string::npos) << name;
        EXPECT_EQ(text.find("<img"), std::string::npos) << name;
        EXPECT_EQ(text.find("<b>"), std::string::npos) << name;
    }
    const std::string& index = pages.at("index.html");
    EXPECT_NE(index.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(index.find("&quot;&gt;&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
    EXPECT_NE(index.find("<title>Tuesday &lt;b&gt;League&lt;/b&gt; &amp; &quot;Friends&quot;</title>"),
              std::string::npos);
    EXPECT_NE(index.find(c.rules == HandicapRules::whs ? "by the World Handicap System" : "by the classic USGA rule"),
              std::string::npos);
    EXPECT_NE(index.find("No scores yet"), std::string::npos);

    for (const Int16 p : {Int16{1}, Int16{2}, Int16{3}}) {
        const PlayerFigures f = workOutPlayer(league, p);
        // The list shows the heading's index and handicap.
        std::string indexText = headingIndexText(f);
        if (c.sep != '.') std::replace(indexText.begin(), indexText.end(), '.', c.sep);
        const std::string listRow = "<a href=\"player-" + std::to_string(p) + ".html\">" + htmlText(f.name) +
                                    "</a></th><td>" + indexText + "</td><td>" + plainText(f.currentHandicap) + "</td>";
        EXPECT_NE(index.find(listRow), std::string::npos) << listRow;
        // Each game row says what the Long Form's row says.
        const auto rows = pageRows(pages.at("player-" + std::to_string(p) + ".html"));
        ASSERT_EQ(rows.size(), f.games.size());
        for (std::size_t g = 0; g < rows.size(); ++g) EXPECT_EQ(rows[g], reportRowWords(f.games[g], c.sep)) << g;
    }
    // The plus handicap stands as the reports write it.
    EXPECT_LT(workOutPlayer(league, 3).currentHandicap, 0);
    EXPECT_NE(pages.at("player-5.html").find("No scores yet."), std::string::npos);
    // The chart says in words what it draws.
    EXPECT_NE(pages.at("player-3.html")
                  .find("<title>Handicap index of Al &#39;Plus&#39; Scratch. The index after each "
                        "of 8 games, from Mar 01, 2026 to Mar 08, 2026"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RulesAndSeparators, SitePagesTest,
                         ::testing::Values(PagesCase{HandicapRules::classic, '.'},
                                           PagesCase{HandicapRules::classic, ','}, PagesCase{HandicapRules::whs, '.'},
                                           PagesCase{HandicapRules::whs, ','}));

TEST(SitePages, LatestResultsByNetWithTiesSharingAPlace) {
    LeagueData league = test::makeLeague(4, 20, 113.0F, 1.0F);
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "Mar 01, 2026"), game(80, 72.0F, 113.0F, "Mar 09, 2026")});
    addPlayer(league, 2, "Bob", {game(85, 72.0F, 113.0F, "Mar 09, 2026")});
    addPlayer(league, 3, "Cy", {game(80, 72.0F, 113.0F, "Mar 09, 2026"), game(70, 72.0F, 113.0F, "Feb 01, 2026")});
    addPlayer(league, 4, "Di", {game(99, 72.0F, 113.0F, "not a date")});
    const std::string index = byName(sitePages(league, "Mar 09, 2026")).at("index.html");
    const std::size_t from = index.find("<h2>Latest results</h2>");
    const std::string results = shownText(index.substr(from, index.find("</table>", from) - from));
    // Nobody has an index yet: the net is the gross.
    EXPECT_NE(results.find("Games of Mar 09, 2026"), std::string::npos);
    const auto w = words(results.substr(results.find("Net") + 3));
    EXPECT_EQ(w, (std::vector<std::string>{"1=", "Ann", "80", "0", "80", "1=", "Cy", "80", "0", "80", "3", "Bob", "85",
                                           "0", "85"}));
}

TEST(SitePages, HtmlTextKeepsUtf8AndReplacesWhatIsNot) {
    EXPECT_EQ(htmlText("Jos\xC3\xA9 & <Ann>"), "Jos\xC3\xA9 &amp; &lt;Ann&gt;");
    EXPECT_EQ(htmlText("Jos\xE9"), "Jos\xEF\xBF\xBD");  // a Windows-1252 byte
    EXPECT_EQ(htmlText("a\x01"
                       "b\x7F"
                       "c\td"),
              "abc d");                                                           // control characters
    EXPECT_EQ(htmlText("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate
    EXPECT_EQ(htmlText("'\""), "&#39;&quot;");
}

// ---------------------------------------------------------------- the folder

class PublishTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("scorvale-publish-" + std::to_string(currentProcessId()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        site_ = (root_ / "site").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // The folder's files and their bytes.
    static std::map<std::string, std::string> folder(const std::string& dir) {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            m[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return m;
    }
    static std::map<std::string, std::string> expected(const LeagueData& league) {
        auto m = byName(sitePages(league, "Mar 05, 2026"));
        m[siteMarkerName] =
            "Web pages of the Scorvale league TEST. Scorvale replaces this folder whole when it "
            "publishes again.\n";
        return m;
    }
    std::vector<std::string> besideSite() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    std::string site_;
};

LeagueData smallLeague(int players) {
    LeagueData league = test::makeLeague(5);
    for (int p = 1; p <= players; ++p)
        addPlayer(league, p, "Player " + std::to_string(p), {game(static_cast<Int16>(80 + p)), game(90)});
    return league;
}

TEST_F(PublishTest, MakesTheFolderThenReplacesTheSiteWhole) {
    const LeagueData three = smallLeague(3);
    ASSERT_TRUE(publishSite(three, site_, "Mar 05, 2026"));
    EXPECT_EQ(folder(site_), expected(three));

    // Player 3 gone: his page goes with the old site.
    const LeagueData two = smallLeague(2);
    ASSERT_TRUE(publishSite(two, site_ + "/", "Mar 05, 2026"));
    EXPECT_EQ(folder(site_), expected(two));
    EXPECT_EQ(besideSite(), std::vector<std::string>{"site"});

    // An empty folder the user made is taken.
    fs::create_directory(root_ / "empty");
    ASSERT_TRUE(publishSite(two, (root_ / "empty").string(), "Mar 05, 2026"));
    EXPECT_EQ(folder((root_ / "empty").string()), expected(two));
}

TEST_F(PublishTest, RefusesAFolderItDidNotWriteAndChangesNothing) {
    const LeagueData league = smallLeague(2);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    std::vector<Case> cases = {
        {"a folder with other files",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "thesis.doc") << "years of work";
         },
         "it holds thesis.doc, which Scorvale did not publish"},
        {"a site with a file added",
         [&](const fs::path& p) {
             ASSERT_TRUE(publishSite(league, p.string(), "x"));
             std::ofstream(p / "photo.jpg") << "jpeg";
         },
         "it holds photo.jpg"},
        {"a site's names without its marker",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "index.html") << "my own page";
         },
         "it holds index.html"},
        {"a plain file", [](const fs::path& p) { std::ofstream(p) << "notes"; },
         "it is not a folder (or it is a link to one)"},
    };
#ifndef _WIN32
    cases.push_back({"a link to a folder",
                     [&](const fs::path& p) {
                         fs::create_directory(root_ / "real");
                         fs::create_directory_symlink(root_ / "real", p);
                     },
                     "it is not a folder (or it is a link to one)"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        fs::create_directories(root_);
        c.make(root_ / "site");
        const auto before =
            fs::is_directory(fs::symlink_status(root_ / "site")) ? folder(site_) : std::map<std::string, std::string>{};
        const Result<> result = publishSite(league, site_, "Mar 05, 2026");
        ASSERT_FALSE(result);
        const std::string& says = result.failure().reason;
        EXPECT_NE(says.find("The web pages cannot be published to " + site_ + ": " + c.says), std::string::npos)
            << says;
        if (fs::is_directory(fs::symlink_status(root_ / "site"))) {
            EXPECT_EQ(folder(site_), before);
        }
        EXPECT_FALSE(fs::exists(root_ / "real" / "index.html"));
        for (const auto& name : besideSite()) EXPECT_EQ(name.find("site.new-"), std::string::npos) << name;
    }
}

TEST_F(PublishTest, AFailedWriteKeepsTheOldSiteAndLeavesNothingBeside) {
    const LeagueData before = smallLeague(2);
    ASSERT_TRUE(publishSite(before, site_, "Mar 05, 2026"));
    test::FakeDisk disk;
    disk.failOn = "player-3.html";
    disk.failCreate = true;
    disk.error = ENOSPC;
    const Result<> result = publishSite(smallLeague(3), site_, "Mar 05, 2026", disk);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.failure().reason,
              "The web pages cannot be published to " + site_ + ": player-3.html: " + systemErrorText(ENOSPC) + ".");
    EXPECT_EQ(folder(site_), expected(before));
    EXPECT_EQ(besideSite(), std::vector<std::string>{"site"});
}

#ifndef _WIN32
// A publish ended at any step leaves the old site or the new one whole, and
// the next publish clears what it left beside.
TEST_F(PublishTest, AKillAtAnyStepLeavesOneWholeSite) {
    const LeagueData old = smallLeague(3);
    const LeagueData next = smallLeague(4);
    const auto oldSite = expected(old);
    const auto newSite = expected(next);
    bool sawOld = false, sawNew = false;
    test::UnsyncedOps unsynced;
    for (long step = 0;; ++step) {
        SCOPED_TRACE(step);
        fs::remove_all(root_);
        fs::create_directories(root_);
        ASSERT_TRUE(publishSite(old, site_, "Mar 05, 2026", unsynced));
        const pid_t child = fork();
        if (child == 0) {
            test::UnsyncedOps disk;
            disk.beforeOperation = [step](long n) {
                if (n == step) _exit(9);
            };
            _exit(publishSite(next, site_, "Mar 05, 2026", disk) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const auto now = folder(site_);
        EXPECT_TRUE(now == oldSite || now == newSite);
        sawOld = sawOld || now == oldSite;
        sawNew = sawNew || now == newSite;
        ASSERT_TRUE(publishSite(next, site_, "Mar 05, 2026", unsynced));
        EXPECT_EQ(folder(site_), newSite);
        EXPECT_EQ(besideSite(), std::vector<std::string>{"site"});
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;  // ran to its end
        ASSERT_LT(step, 100);
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}
#endif

}  // namespace
}  // namespace scorvale
