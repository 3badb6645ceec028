// The names (.NAM), today (.HLD) and settings (.SET) files of a league.
#include "league/league_formats.h"

#include <algorithm>
#include <string>

#include "league/numbers.h"
#include "league/text_compare.h"
#include "league/text_encoding.h"

namespace scorvale {

// Lists at the sizes known, otherwise the earlier ones, and no players: a
// league that no later code can trip over.
void becomeLeagueWithoutPlayers(LeagueData& league, std::optional<Int16> players, std::optional<Int16> games) {
    league.maxPlayers = players ? *players : (league.maxPlayers >= 1 ? league.maxPlayers : Int16{1});
    league.gamesPerPlayer = games ? *games : (league.gamesPerPlayer >= 1 ? league.gamesPerPlayer : Int16{6});
    league.createLists();
    league.highestPlayer = 0;
}

namespace {

// A count that fits the lists: at least 1.
std::optional<Int16> listSize(FileReader& in) {
    const std::optional<Int16> v = in.field();
    if (!v) return std::nullopt;
    if (*v < 1) {
        in.fail(subscriptText);
        return std::nullopt;
    }
    return v;
}

}  // namespace

void readNamesFile(LeagueData& league, FileReader& in) {
    std::optional<Int16> players = listSize(in);
    std::optional<Int16> games = players ? listSize(in) : std::nullopt;
    if (!players || !games) {
        becomeLeagueWithoutPlayers(league, players, games);
        return;
    }
    league.maxPlayers = *players;
    league.gamesPerPlayer = *games;
    league.createLists();
    // Until line 4 is read the earlier count stands; it must still fit.
    league.highestPlayer = std::clamp<Int16>(league.highestPlayer, 0, league.maxPlayers);

    if (!take(in.decimal(), league.reservedValue)) return;
    const std::optional<Int16> h = in.decimalWhole();
    if (!h) return;
    if (*h < 0) {
        league.highestPlayer = 0;
        in.fail(subscriptText);
        return;
    }
    // Names beyond the lists are not read; the ones that fit are kept.
    league.highestPlayer = std::min(*h, league.maxPlayers);
    if (!take(in.decimal(), league.defaultRating)) return;
    if (!take(in.decimal(), league.defaultSlope)) return;
    if (!take(in.text(), league.pageHeading)) return;
    convertFromLeagueFile(league.pageHeading);
    if (!take(in.decimal(), league.handicapFraction)) return;

    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!take(in.text(), league.player(p).name)) return;
        convertFromLeagueFile(league.player(p).name);
    }
    if (*h > league.maxPlayers) {
        in.fail(subscriptText);
        return;
    }
    if (in.atEnd()) return;  // no maxIndex block: every limit stays 0
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!take(in.decimal(), league.player(p).maxIndex)) return;
    }
    takeNothingMore(in, league.highestPlayer, " announced");
}

void readTodayFile(LeagueData& league, FileReader& in) {
    std::optional<std::string> date = in.text();
    if (!date) return;
    if (!equalsIgnoringAsciiCase(readTextField(*date), league.today)) return;
    if (!take(in.wholeLine(), league.todayLowGross)) return;
    if (!take(in.wholeLine(), league.todayLowGrossPlayer)) return;
    if (!take(in.wholeLine(), league.todayLowNet)) return;
    if (!take(in.wholeLine(), league.todayLowNetPlayer)) return;
}

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

constexpr const char* nineHoleLeagueKey = "nine-hole league";

// A few short lines; anything much larger is not one.
constexpr std::uint64_t settingsFileBound = 64 * 1024;

}  // namespace

// "key = value" lines; keys this program does not know are left alone, so
// a later version's settings do not make the file damaged. A UTF-8 byte
// order mark at the start is passed over.
void readSettingsFile(LeagueData& league, FileReader& in) {
    if (in.remaining() > settingsFileBound) {
        in.fail("Settings file over 64 KB");
        return;
    }
    for (int number = 1; !in.atEnd(); ++number) {
        std::optional<std::string> line = in.text();
        if (!line) return;
        if (number == 1 && line->compare(0, 3, "\xEF\xBB\xBF") == 0) line->erase(0, 3);
        if (!isPlainText(*line, Tabs::allowed)) {
            in.fail("Unreadable text (not UTF-8) on line " + std::to_string(number));
            return;
        }
        const std::size_t eq = line->find('=');
        if (eq == std::string::npos) continue;
        const std::string_view key = trimBlanks(std::string_view(*line).substr(0, eq));
        const std::string_view value = trimBlanks(std::string_view(*line).substr(eq + 1));
        if (equalsIgnoringAsciiCase(key, "rules")) {
            if (equalsIgnoringAsciiCase(value, "whs")) {
                league.rules = HandicapRules::whs;
            } else if (equalsIgnoringAsciiCase(value, "classic")) {
                league.rules = HandicapRules::classic;
            } else {
                in.fail(typeMismatchText);
                return;
            }
        } else if (equalsIgnoringAsciiCase(key, "par")) {
            const RealRead r = readDecimalLine(value);
            // No par is below 1; a text without a number reads as 0.
            if (r.error != NumberError::none || !(r.value >= 1.0F)) {
                in.fail(r.error == NumberError::overflow ? overflowText : typeMismatchText);
                return;
            }
            // The settings form's limit: a larger par is no course's.
            if (!isCourseFigure(r.value)) {
                in.fail("Par out of range on line " + std::to_string(number));
                return;
            }
            league.par = r.value;
        } else if (equalsIgnoringAsciiCase(key, nineHoleLeagueKey)) {
            if (equalsIgnoringAsciiCase(value, "yes")) {
                league.nineHoleLeague = true;
            } else if (equalsIgnoringAsciiCase(value, "no")) {
                league.nineHoleLeague = false;
            } else {
                in.fail(typeMismatchText);
                return;
            }
        }
    }
}

void writeNames(const LeagueData& league, LineWriter& w) {
    const char sep = league.regional.decimalSeparator;
    w.line(printForm(league.maxPlayers, sep));
    w.line(printForm(league.gamesPerPlayer, sep));
    w.line(printForm(league.reservedValue, sep));
    w.line(printForm(league.highestPlayer, sep));
    w.line(printForm(league.defaultRating, sep));
    w.line(printForm(league.defaultSlope, sep));
    w.line(textForLeagueFile(league.pageHeading));
    w.line(printForm(league.handicapFraction, sep));
    for (int p = 1; p <= league.highestPlayer; ++p) w.line(textForLeagueFile(league.playerName(p)));
    for (int p = 1; p <= league.highestPlayer; ++p) {
        w.line(printForm(league.validPlayer(p) ? league.player(p).maxIndex : 0.0F, sep));
    }
}

void writeToday(const LeagueData& league, LineWriter& w) {
    const char sep = league.regional.decimalSeparator;
    w.line(league.today);
    w.line(printForm(league.todayLowGross, sep));
    w.line(printForm(league.todayLowGrossPlayer, sep));
    w.line(printForm(league.todayLowNet, sep));
    w.line(printForm(league.todayLowNetPlayer, sep));
}

void writeSettings(const LeagueData& league, LineWriter& w) {
    w.line(std::string("rules = ") + (league.whs() ? "whs" : "classic"));
    w.line("par = " + plainText(league.par));
    // Only when on, so that every other league writes what it always has.
    if (league.nineHoleLeague) w.line(std::string(nineHoleLeagueKey) + " = yes");
}

}  // namespace scorvale
