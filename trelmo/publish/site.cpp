#include "publish/site.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "league/atomic_file.h"
#include "league/dates.h"
#include "league/numbers.h"
#include "league/text_compare.h"
#include "reports/handicap_history.h"
#include "reports/report_run.h"
#include "reports/report_text.h"

namespace scorvale {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view styleName = "style.css";
constexpr std::string_view indexName = "index.html";
constexpr std::string_view playerPrefix = "player-";
constexpr std::string_view pageSuffix = ".html";

std::string playerPageName(Int16 player) {
    return std::string(playerPrefix) + std::to_string(player) + std::string(pageSuffix);
}

bool isPlainAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

void appendHtml(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Most texts are plain: taken a run at a time.
        std::size_t run = i;
        while (run < text.size() && isPlainAscii(text[run])) ++run;
        out.append(text.data() + i, run - i);
        if ((i = run) == text.size()) break;
        const char c = text[i];
        switch (c) {
            case '&':
                out += "&amp;"sv;
                break;
            case '<':
                out += "&lt;"sv;
                break;
            case '>':
                out += "&gt;"sv;
                break;
            case '"':
                out += "&quot;"sv;
                break;
            case '\'':
                out += "&#39;"sv;
                break;
            default: {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x80) {
                    if (u >= 0x20 && u != 0x7F)
                        out += c;
                    else if (c == '\t' || c == '\n')
                        out += ' ';
                    break;
                }
                const std::size_t n = utf8SequenceLength(text, i);
                if (n == 0) {
                    out += "\xEF\xBF\xBD"sv;
                    ++i;
                    continue;
                }
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        ++i;
    }
}

// A number text of the reports with the league's decimal separator.
std::string withSeparator(std::string text, char sep) {
    if (sep != '.') std::replace(text.begin(), text.end(), '.', sep);
    return text;
}

void appendInt(std::string& out, long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

std::string siteTitle(const LeagueData& league) {
    return league.pageHeading.empty() ? league.leagueName : league.pageHeading;
}

void pageStart(std::string& out, std::string_view title) {
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    appendHtml(out, title);
    out += "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"sv;
}

void pageEnd(std::string& out) { out += "</main>\n</body>\n</html>\n"sv; }

std::string rulesText(const LeagueData& league) {
    return league.whs() ? "the World Handicap System" : "the classic USGA rule";
}

// "at slope 125", or by WHS "at course rating 71.5 and slope 125".
std::string defaultCourseText(const LeagueData& league) {
    const char sep = league.regional.decimalSeparator;
    std::string s = league.whs() ? "at course rating " + oneDecimalText(league.defaultRating, sep) + " and slope "
                                 : std::string("at slope ");
    s += withSeparator(plainText(league.defaultSlope), sep);
    return s;
}

struct ListRow {
    Int16 player = 0;
    std::string name;
    bool hasGames = false;
    std::string index;
    std::string handicap;
};

struct DayResult {
    Int16 player = 0;
    Int16 slot = 0;
    Int16 gross = 0;
    Int16 handicap = 0;
    Int16 net = 0;
};

// ---------------------------------------------------------------- chart

constexpr int chartWidth = 640;
constexpr int chartHeight = 300;
constexpr int plotLeft = 44;
constexpr int plotRight = 624;
constexpr int plotTop = 16;
constexpr int plotBottom = 262;

// The index after each game against its date, with today's index and the
// player's maximum across, as the desktop chart draws them.
void appendChart(std::string& out, const HandicapHistory& h, char sep) {
    const std::string name = h.name;
    // The words of the chart go into its label as well as its title and
    // description: screen readers differ in which they read.
    std::string words = "Handicap index of " + name + ". ";
    const auto& pts = h.points;
    const std::string today = withSeparator(generalText(h.currentIndex, '.'), sep);
    if (pts.empty()) {
        words += "No games with a date to chart.";
    } else {
        words += "The index after each of ";
        words += std::to_string(pts.size());
        words += pts.size() == 1 ? " game, on " : " games, from ";
        words += pts.front().date;
        if (pts.size() > 1) {
            words += " to ";
            words += pts.back().date;
        }
        words += ": first ";
        words += withSeparator(generalText(pts.front().indexAfter, '.'), sep);
        words += ", last ";
        words += withSeparator(generalText(pts.back().indexAfter, '.'), sep);
        words += ". Today's index ";
        words += today;
        if (h.hasMaximum()) {
            words += ", maximum index ";
            words += withSeparator(generalText(h.maxIndex, '.'), sep);
        }
        words += '.';
    }
    out += "<figure>\n<svg role=\"img\" aria-label=\""sv;
    appendHtml(out, words);
    out += "\" viewBox=\"0 0 "sv;
    appendInt(out, chartWidth);
    out += ' ';
    appendInt(out, chartHeight);
    out += "\" width=\"100%\">\n<title>"sv;
    appendHtml(out, words);
    out += "</title>\n"sv;
    if (pts.empty()) {
        out +=
            "<text x=\"320\" y=\"150\" text-anchor=\"middle\">No games with a date to chart.</text>\n</svg>\n"
            "</figure>\n";
        return;
    }
    const long first = daysFromCivil(pts.front().when);
    const long span = std::max(1L, daysFromCivil(pts.back().when) - first);
    float top = h.currentIndex;
    for (const auto& p : pts) top = std::max(top, p.indexAfter);
    if (h.hasMaximum()) top = std::max(top, h.maxIndex);
    const double yMax = std::max(5.0, std::ceil((static_cast<double>(top) + 1.0) / 5.0) * 5.0);
    const auto xOf = [&](const Date& d) {
        if (pts.size() == 1) return (plotLeft + plotRight) / 2;
        return plotLeft + static_cast<int>((plotRight - plotLeft) * static_cast<double>(daysFromCivil(d) - first) /
                                           static_cast<double>(span));
    };
    const auto yOf = [&](double v) {
        // Below 0 (a plus index) the line runs along the axis.
        const double clamped = std::max(0.0, v);
        return plotBottom - static_cast<int>((plotBottom - plotTop) * clamped / yMax);
    };
    // A line across the plot at y, with its label: `cls` styles both.
    const auto classOf = [&](std::string_view cls) {
        if (cls.empty()) return;
        out += " class=\""sv;
        out += cls;
        out += '"';
    };
    const auto across = [&](int y, std::string_view cls, int labelX, int labelY, std::string_view anchor,
                            std::string_view label) {
        out += "<line"sv;
        classOf(cls);
        out += " x1=\""sv;
        appendInt(out, plotLeft);
        out += "\" y1=\""sv;
        appendInt(out, y);
        out += "\" x2=\""sv;
        appendInt(out, plotRight);
        out += "\" y2=\""sv;
        appendInt(out, y);
        out += "\"/><text"sv;
        classOf(cls);
        out += " x=\""sv;
        appendInt(out, labelX);
        out += "\" y=\""sv;
        appendInt(out, labelY);
        out += "\" text-anchor=\""sv;
        out += anchor;
        out += "\">"sv;
        out += label;
        out += "</text>\n"sv;
    };
    const double step = yMax <= 10 ? 1.0 : yMax <= 25 ? 5.0 : 10.0;
    out += "<g class=\"grid\">\n"sv;
    for (double v = 0; v <= yMax + 1e-9; v += step) {
        const int y = yOf(v);
        across(y, {}, plotLeft - 6, y + 4, "end", std::to_string(static_cast<long>(v)));
    }
    out += "</g>\n<text x=\""sv;
    appendInt(out, plotLeft);
    out += "\" y=\"290\">"sv;
    appendHtml(out, pts.front().date);
    out += "</text>\n"sv;
    if (pts.size() > 1) {
        out += "<text x=\""sv;
        appendInt(out, plotRight);
        out += "\" y=\"290\" text-anchor=\"end\">"sv;
        appendHtml(out, pts.back().date);
        out += "</text>\n"sv;
    }
    const auto level = [&](double v, std::string_view cls, const std::string& text) {
        const int y = yOf(v);
        across(y, cls, plotRight - 4, y - 4, "end", text);
    };
    level(h.currentIndex, "today", "Today's index " + today);
    if (h.hasMaximum())
        level(h.maxIndex, "maximum", "Maximum index " + withSeparator(generalText(h.maxIndex, '.'), sep));
    out += "<polyline class=\"index\" points=\""sv;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i != 0) out += ' ';
        appendInt(out, xOf(pts[i].when));
        out += ',';
        appendInt(out, yOf(pts[i].indexAfter));
    }
    out += "\"/>\n</svg>\n</figure>\n"sv;
}

// ---------------------------------------------------------------- pages

void playerPage(std::string& out, const LeagueData& league, const PlayerFigures& f, const HandicapHistory& history,
                const std::string& title) {
    const char sep = league.regional.decimalSeparator;
    out.clear();
    pageStart(out, f.name + " - " + title);
    out += "<header>\n<p><a href=\"index.html\">"sv;
    appendHtml(out, title);
    out += "</a></p>\n<h1>"sv;
    appendHtml(out, f.name);
    out += "</h1>\n</header>\n<main>\n"sv;
    if (f.gameCount == 0) {
        out += "<p>No scores yet.</p>\n"sv;
        pageEnd(out);
        return;
    }
    out += "<p class=\"current\">Current index <strong>"sv;
    out += withSeparator(headingIndexText(f), sep);
    out += "</strong>, handicap <strong>"sv;
    out += plainText(f.currentHandicap);
    out += "</strong> ("sv;
    out += defaultCourseText(league);
    out += ", by "sv;
    out += rulesText(league);
    out += ").</p>\n<section>\n<h2>Handicap index over the season</h2>\n"sv;
    appendChart(out, history, sep);
    out +=
        "</section>\n<section>\n<h2>Games</h2>\n<p class=\"legend\"># after a score: the game counts in the "
        "current index. * after a net score: the lowest net score.</p>\n<div class=\"scroll\">\n<table>\n"
        "<caption>Every stored game of ";
    appendHtml(out, f.name);
    out +=
        "</caption>\n<thead><tr><th scope=\"col\" class=\"name\">Date</th><th scope=\"col\">Score</th>"
        "<th scope=\"col\">Handicap</th><th scope=\"col\">Net score</th><th scope=\"col\">Course rating</th>"
        "<th scope=\"col\">Course slope</th><th scope=\"col\">Index</th></tr></thead>\n<tbody>\n";
    char number[maxNumberText];
    // A row a line, its cells' end tags left to the parser (as HTML allows):
    // a long season's page is a quarter smaller.
    for (const GameFigures& g : f.games) {
        out += "<tr><td>"sv;
        appendHtml(out, g.date);
        out += "<td>"sv;
        out.append(number, putPlainText(number, g.gross));
        if (g.counted) out += '#';
        out += "<td>"sv;
        out.append(number, putPlainText(number, g.courseHandicap));
        out += "<td>"sv;
        out.append(number, putPlainText(number, g.net));
        if (g.lowMark) out += '*';
        out += "<td>"sv;
        out.append(number, putOneDecimalText(number, g.rating, sep));
        out += "<td>"sv;
        out.append(number, putOneDecimalText(number, g.slope, sep));
        out += "<td>"sv;
        if (g.noIndex)
            out += '-';
        else
            out.append(number, putOneDecimalText(number, g.index, sep));
        out += '\n';
    }
    out += "</tbody>\n</table>\n</div>\n</section>\n"sv;
    pageEnd(out);
}

void appendRecord(std::string& out, const LeagueData& league, const char* what, Int16 score, Int16 holder) {
    out += "<tr><th scope=\"row\">"sv;
    out += what;
    out += "</th><td>"sv;
    out += plainText(score);
    out += "</td><td class=\"name\">"sv;
    if (league.inUse(holder)) {
        out += "<a href=\""sv;
        out += playerPageName(holder);
        out += "\">"sv;
        appendHtml(out, league.playerName(holder));
        out += "</a>"sv;
    }
    out += "</td></tr>\n"sv;
}

std::string indexPage(const LeagueData& league, const std::vector<ListRow>& list, const std::vector<DayResult>& day,
                      const std::string& dayText, const std::string& title, std::string_view published) {
    std::string out;
    out.reserve(4096 + list.size() * 120);
    pageStart(out, title);
    out += "<header>\n<h1>"sv;
    appendHtml(out, title);
    out += "</h1>\n<p>Published "sv;
    appendHtml(out, published);
    out += ". Handicaps by "sv;
    out += rulesText(league);
    out +=
        ".</p>\n</header>\n<main>\n<section>\n<h2>Handicap list</h2>\n<div class=\"scroll\">\n<table>\n"
        "<caption>Each player's handicap index, and the handicap ";
    out += defaultCourseText(league);
    out +=
        "</caption>\n<thead><tr><th scope=\"col\" class=\"name\">Player</th><th scope=\"col\">Index</th>"
        "<th scope=\"col\">Handicap</th></tr></thead>\n<tbody>\n";
    for (const ListRow& r : list) {
        out += "<tr><th scope=\"row\"><a href=\""sv;
        out += playerPageName(r.player);
        out += "\">"sv;
        appendHtml(out, r.name);
        out += "</a></th>"sv;
        if (r.hasGames) {
            out += "<td>"sv;
            out += r.index;
            out += "</td><td>"sv;
            out += r.handicap;
            out += "</td></tr>\n"sv;
        } else {
            out += "<td colspan=\"2\">No scores yet</td></tr>\n"sv;
        }
    }
    out += "</tbody>\n</table>\n</div>\n</section>\n"sv;

    out += "<section>\n<h2>Latest results</h2>\n"sv;
    if (day.empty()) {
        out += "<p>No games with a date yet.</p>\n"sv;
    } else {
        out += "<div class=\"scroll\">\n<table>\n<caption>Games of "sv;
        appendHtml(out, dayText);
        out +=
            ", lowest net score first; equal net scores share a place</caption>\n<thead><tr>"
            "<th scope=\"col\" class=\"name\">Place</th><th scope=\"col\" class=\"name\">Player</th><th "
            "scope=\"col\">Gross</th>"
            "<th scope=\"col\">Handicap</th><th scope=\"col\">Net</th></tr></thead>\n<tbody>\n";
        for (std::size_t i = 0; i < day.size(); ++i) {
            // A place is one more than the players ahead; a tie is marked "=".
            std::size_t place = i;
            while (place > 0 && day[place - 1].net == day[i].net) --place;
            const bool tied =
                (i > 0 && day[i - 1].net == day[i].net) || (i + 1 < day.size() && day[i + 1].net == day[i].net);
            out += "<tr><td>"sv;
            appendInt(out, static_cast<long>(place + 1));
            if (tied) out += '=';
            out += "</td><th scope=\"row\"><a href=\""sv;
            out += playerPageName(day[i].player);
            out += "\">"sv;
            appendHtml(out, league.playerName(day[i].player));
            out += "</a></th><td>"sv;
            out += plainText(day[i].gross);
            out += "</td><td>"sv;
            out += plainText(day[i].handicap);
            out += "</td><td>"sv;
            out += plainText(day[i].net);
            out += "</td></tr>\n"sv;
        }
        out += "</tbody>\n</table>\n</div>\n"sv;
    }
    out += "</section>\n<section>\n<h2>Low scores</h2>\n"sv;
    if (league.seasonLowNet == noScore) {
        out += "<p>There are no low scores on record.</p>\n"sv;
    } else {
        out +=
            "<table>\n<caption>The season's and today's lowest scores and who earned them</caption>\n<thead><tr>"
            "<th scope=\"col\" class=\"name\">Record</th><th scope=\"col\">Score</th>"
            "<th scope=\"col\" class=\"name\">Earned by</th>"
            "</tr></thead>\n<tbody>\n";
        appendRecord(out, league, "Lowest gross score this season", league.seasonLowGross, league.seasonLowGrossPlayer);
        appendRecord(out, league, "Lowest net score this season", league.seasonLowNet, league.seasonLowNetPlayer);
        if (league.todayLowGross != noScore) {
            appendRecord(out, league, "Lowest gross score today", league.todayLowGross, league.todayLowGrossPlayer);
            appendRecord(out, league, "Lowest net score today", league.todayLowNet, league.todayLowNetPlayer);
        }
        out += "</tbody>\n</table>\n"sv;
    }
    out += "</section>\n"sv;
    pageEnd(out);
    return out;
}

constexpr std::string_view styleSheet =
    "body{font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,\"DejaVu Sans\",sans-serif;margin:0 auto;"
    "padding:0 12px 24px;max-width:960px;color:#111;background:#fff;line-height:1.4}\n"
    "h1{font-size:1.5em;margin:.6em 0 .2em}\nh2{font-size:1.15em;margin:1.2em 0 .4em}\n"
    ".scroll{overflow-x:auto}\n"
    "table{border-collapse:collapse;margin:.2em 0 1em}\n"
    "caption{text-align:left;font-size:.9em;color:#444;padding:.2em 0}\n"
    ".legend{font-size:.9em;color:#444}\n"
    "th,td{padding:.25em .6em;border-bottom:1px solid #ddd;text-align:right}\n"
    "td{white-space:nowrap}\n"
    "th[scope=row],th.name,td.name,td:first-child{text-align:left}\n"
    "thead th{border-bottom:2px solid #888;vertical-align:bottom}\n"
    "a{color:#14509f}\n"
    "figure{margin:0}\nsvg{max-width:640px;height:auto;font-size:15px}\n"
    ".grid line{stroke:#e1e1e1}\n"
    "polyline.index{fill:none;stroke:#14509f;stroke-width:2}\n"
    "line.today{stroke:#14823c;stroke-dasharray:6 4}\ntext.today{fill:#14823c}\n"
    "line.maximum{stroke:#be2828;stroke-dasharray:6 4}\ntext.maximum{fill:#be2828}\n"
    "@media (max-width:480px){body{padding:0 6px 16px;font-size:15px}th,td{padding:.2em .3em}}\n"
    "@media print{body{max-width:none;padding:0;font-size:10pt}a{color:inherit;text-decoration:none}"
    ".scroll{overflow:visible}th,td{padding:.1em .4em}section{break-inside:avoid-page}}\n";

}  // namespace

std::string htmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendHtml(out, text);
    return out;
}

bool isSiteFileName(std::string_view name) {
    if (name == styleName || name == indexName || name == siteMarkerName) return true;
    if (!name.starts_with(playerPrefix) || !name.ends_with(pageSuffix)) return false;
    const std::string_view digits =
        name.substr(playerPrefix.size(), name.size() - playerPrefix.size() - pageSuffix.size());
    return !digits.empty() && digits.size() <= 5 && digits.front() != '0' &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Result<> forEachSitePage(const LeagueData& league, std::string_view published, const SitePageVisit& visit) {
    const std::string title = siteTitle(league);
    if (Result<> e = visit(styleName, styleSheet); !e) return e;

    std::vector<ListRow> list;
    std::vector<DayResult> day;
    std::optional<Date> latest;
    std::string dayText;
    PlayerHandicaps pass;
    PlayerFigures f;
    DateReader dates(league.regional);
    std::string page;
    for (const Int16 p : reportOrder(league, 0, true)) {
        if (!league.inUse(p)) continue;
        workOutPlayer(league, p, pass, f);
        ListRow row{p, f.name, f.gameCount > 0, {}, {}};
        if (row.hasGames) {
            row.index = withSeparator(headingIndexText(f), league.regional.decimalSeparator);
            row.handicap = plainText(f.currentHandicap);
        }
        list.push_back(std::move(row));
        const HandicapHistory history = handicapHistory(league, f, &dates);
        // The chart's dates, read once, also find the latest playing day.
        for (const HistoryPoint& pt : history.points) {
            if (latest && pt.when < *latest) continue;
            if (!latest || *latest < pt.when) {
                latest = pt.when;
                dayText = pt.date;
                day.clear();
            }
            const GameFigures& g = f.games[static_cast<std::size_t>(pt.slot - 1)];
            day.push_back({p, g.slot, g.gross, g.courseHandicap, g.net});
        }
        playerPage(page, league, f, history, title);
        if (Result<> e = visit(playerPageName(p), page); !e) return e;
    }
    std::stable_sort(day.begin(), day.end(), [](const DayResult& a, const DayResult& b) {
        if (a.net != b.net) return a.net < b.net;
        return a.player != b.player ? a.player < b.player : a.slot < b.slot;
    });
    return visit(indexName, indexPage(league, list, day, dayText, title, published));
}

std::vector<SitePage> sitePages(const LeagueData& league, std::string_view published) {
    std::vector<SitePage> pages;
    (void)forEachSitePage(league, published, [&pages](std::string_view name, std::string_view text) -> Result<> {
        pages.push_back({std::string(name), std::string(text)});
        return {};
    });
    return pages;
}

namespace {

std::string joined(const std::string& dir, std::string_view name) {
    return withTrailingSeparator(dir) + std::string(name);
}

// What a folder holds, as far as publishing goes.
enum class FolderKind { missing, empty, site, foreign, unusable };

struct Folder {
    FolderKind kind = FolderKind::missing;
    std::string why;  // for foreign and unusable: a name found, or the reason
    std::vector<std::string> names;
};

Folder lookAt(const std::string& dir) {
    Folder f;
    if (!directoryExists(dir)) return f;
    if (!isPlainDirectory(dir)) {
        f.kind = FolderKind::unusable;
        f.why = "it is not a folder (or it is a link to one)";
        return f;
    }
    auto names = directoryNames(dir);
    if (!names) {
        f.kind = FolderKind::unusable;
        f.why = "it cannot be read";
        return f;
    }
    f.names = std::move(*names);
    if (f.names.empty()) {
        f.kind = FolderKind::empty;
        return f;
    }
    std::sort(f.names.begin(), f.names.end());
    const bool marked = std::find(f.names.begin(), f.names.end(), siteMarkerName) != f.names.end() &&
                        isPlainFile(joined(dir, siteMarkerName));
    for (const std::string& name : f.names) {
        if (!marked || !isSiteFileName(name) || !isPlainFile(joined(dir, name))) {
            f.kind = FolderKind::foreign;
            f.why = name;
            return f;
        }
    }
    f.kind = FolderKind::site;
    return f;
}

// Removes a folder of ours: a site's files, then the folder. Anything else
// in it is left, and so is the folder.
void removeSite(const std::string& dir, const Folder& f, FileOps& ops) {
    if (f.kind != FolderKind::site && f.kind != FolderKind::empty) return;
    // The marker last: a folder cut off while it is emptied is still known as ours.
    std::vector<std::string> pages;
    for (const std::string& name : f.names) {
        if (name != siteMarkerName) pages.push_back(name);
    }
    ops.removeFiles(dir, pages);
    ops.remove(joined(dir, siteMarkerName));
    removeDirectory(dir);
}

// Folders that a publish cut off left beside the site: "NAME.new-PID" and
// "NAME.old-PID", removed when they are empty or hold a site and nothing
// else.
void removeLeftovers(const std::string& dir, FileOps& ops) {
    const std::string parent = directoryOf(dir);
    const std::string base = dir.substr(parent.size());
    const auto names = directoryNames(parent.empty() ? std::string(".") : parent);
    if (!names) return;
    for (const std::string& name : *names) {
        for (const std::string_view tag : {".new-", ".old-"}) {
            const std::string prefix = base + std::string(tag);
            if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
            const std::string_view pid = std::string_view(name).substr(prefix.size());
            if (!std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
            const std::string path = parent + name;
            removeSite(path, lookAt(path), ops);
        }
    }
}

Result<> writePages(const std::string& dir, const LeagueData& league, std::string_view published, FileOps& ops) {
    const auto writeOne = [&](std::string_view name, std::string_view text) -> Result<> {
        const std::string path = joined(dir, name);
        int err = 0;
        auto file = ops.create(path, err);
        if (!file) return fileError(std::string(name), path, err);
        err = file->write(text);
        const int closed = file->close();
        if (err == 0) err = closed;
        if (err != 0) return fileError(std::string(name), path, err);
        return {};
    };
    // The marker first: a folder cut off while it was written is still known as ours.
    if (Result<> e = writeOne(siteMarkerName, "Web pages of the Scorvale league " + league.leagueName +
                                                  ". Scorvale replaces this folder whole when it publishes again.\n");
        !e) {
        return e;
    }
    return forEachSitePage(league, published, writeOne);
}

}  // namespace

Result<> publishSite(const LeagueData& league, const std::string& where, std::string_view published, FileOps& ops) {
    std::string dir = where;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == directorySeparator())) dir.pop_back();
    if (dir.empty()) return Failure::because("No folder was given for the web pages.");
    const auto refused = [&](const std::string& why) {
        return Failure::because("The web pages cannot be published to " + dir + ": " + why + ".");
    };
    const Folder before = lookAt(dir);
    if (before.kind == FolderKind::unusable) return refused(before.why);
    if (before.kind == FolderKind::foreign)
        return refused("it holds " + before.why +
                       ", which Scorvale did not publish. Choose an empty folder, or one Scorvale published to");
    removeLeftovers(dir, ops);

    const std::string pid = std::to_string(currentProcessId());
    const std::string fresh = dir + ".new-" + pid;
    if (const int err = makeDirectory(fresh); err != 0) return refused(systemErrorText(err));
    const auto abandon = [&](const std::string& why) {
        removeSite(fresh, lookAt(fresh), ops);
        return refused(why);
    };
    if (Result<> e = writePages(fresh, league, published, ops); !e) {
        return abandon(e.failure().fileName + ": " + e.failure().reason);
    }
    if (const int err = ops.syncFileSystem(fresh); err != 0) return abandon(systemErrorText(err));

    if (before.kind == FolderKind::missing) {
        if (const int err = ops.renameNoReplace(fresh, dir); err != 0) return abandon(systemErrorText(err));
        return {};
    }
    // The new site takes the name in one step where the system can swap two
    // names; elsewhere the old one steps aside first, for a moment.
    std::string old = fresh;
    if (exchangeNames(fresh, dir) != 0) {
        old = dir + ".old-" + pid;
        if (const int err = ops.renameNoReplace(dir, old); err != 0) return abandon(systemErrorText(err));
        if (const int err = ops.renameNoReplace(fresh, dir); err != 0) {
            ops.renameNoReplace(old, dir);
            return abandon(systemErrorText(err));
        }
    }
    removeSite(old, lookAt(old), ops);
    return {};
}

namespace {

// Far more than any list of leagues needs; a larger file is not ours.
constexpr std::size_t rememberedFileLimit = 64 * 1024;

std::vector<std::pair<std::string, std::string>> rememberedFolders(const std::string& dataDir) {
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string path = dataDir + publishFoldersFileName;
    if (!isPlainFile(path)) return entries;
    std::string text;
    if (readFileStart(path, rememberedFileLimit + 1, text) != 0 || text.size() > rememberedFileLimit) return entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
        entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return entries;
}

bool fitsOnALine(const std::string& text) { return text.find_first_of("\t\r\n") == std::string::npos; }

}  // namespace

std::optional<std::string> rememberedPublishFolder(const std::string& dataDir, const std::string& league) {
    for (const auto& [name, folder] : rememberedFolders(dataDir)) {
        if (name == league) return folder;
    }
    return std::nullopt;
}

Result<> rememberPublishFolder(const std::string& dataDir, const std::string& league, const std::string& folder,
                               FileOps& ops) {
    // A name the file could not hold back is not kept: nothing to suggest next time.
    if (league.empty() || folder.empty() || !fitsOnALine(league) || !fitsOnALine(folder)) return {};
    std::string text;
    for (const auto& [name, kept] : rememberedFolders(dataDir)) {
        if (name != league) text += name + "\t" + kept + "\r\n";
    }
    text += league + "\t" + folder + "\r\n";
    if (text.size() > rememberedFileLimit) text = league + "\t" + folder + "\r\n";
    const std::string path = dataDir + publishFoldersFileName;
    if (const int err = writeFileAtomically(path, text, ops); err != 0)
        return fileError(publishFoldersFileName, path, err);
    return {};
}

}  // namespace scorvale
