/*
 * Checks what a user types when choosing or creating a league, and fills the record for a new one.
 * A typed name goes through leagueNameProblem, which rejects extensions, unusable characters,
 * Windows device names and blank names. checkNewLeague turns the six setup boxes into
 * NewLeagueSettings or into the first problem it finds. createNewLeague then copies those settings
 * into a LeagueData.
 */
#include "league/league_setup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "league/file_system.h"
#include "league/numbers.h"
#include "league/text_compare.h"
#include "league/text_encoding.h"

namespace scorvale {
namespace {

// Trailing spaces are trimmed and letters upper-cased first, so "com1 " matches like "COM1". Only
// single digits 1 to 9 count, so "COM10" and "LPT0" pass.
bool isReservedDeviceName(std::string_view name) {
    std::string n(name);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const fixedNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* r : fixedNames) {
        if (n == r) return true;
    }
    if (n.size() == 4 && (n.compare(0, 3, "COM") == 0 || n.compare(0, 3, "LPT") == 0) && n[3] >= '1' && n[3] <= '9') {
        return true;
    }
    return false;
}

bool hasUnsafeCharacter(std::string_view name) {
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes and DEL; bytes of 128 and up pass, so UTF-8 names stay usable.
        if (c < 32 || c == 127) return true;
        switch (c) {
            case '?':
            case '*':
            case '/':
            case '\\':
            case ':':
            case '<':
            case '>':
            case '|':
            case '"':
                return true;
            default:
                break;
        }
    }
    return isReservedDeviceName(name);
}

}  // namespace

// The tests run in this order, so "A?.B" gets the extension message. An empty or all-space name
// gets past the first two tests and meets the blank test.
std::optional<std::string> leagueNameProblem(std::string_view name) {
    if (name.find('.') != std::string_view::npos) return "Invalid file name! No extensions allowed. Redo.";
    if (hasUnsafeCharacter(name)) return "Invalid character in file name! Redo.";
    if (name.find_first_not_of(' ') == std::string_view::npos) return "File name required unless you cancel! Redo.";
    return std::nullopt;
}

std::vector<std::string> leagueFileChoices(const std::string& dataDir) {
    std::vector<std::string> names;
    for (const std::string& file : listFilesWithExtension(dataDir, ".scr")) {
        // The size test drops an entry that is only the four-character extension.
        if (file.size() > 4) names.push_back(file.substr(0, file.size() - 4));
    }
    if (names.empty()) names.push_back("GOLF");
    // A stable sort keeps names that differ only in case in their listed order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return compareIgnoreCase(a, b) < 0; });
    return names;
}

std::variant<NewLeagueSettings, SetupProblem> checkNewLeague(const NewLeagueInput& in) {
    for (const std::string* box : {&in.players, &in.games, &in.rating, &in.slope, &in.percentage, &in.heading}) {
        // A missing box reports focus 0, so the focus stays where it is.
        if (box->empty()) return SetupProblem{"You have not filled out all the necessary information.", 0};
    }
    NewLeagueSettings s;
    // Each count is rounded half to even, so "2.5" gives 2. The negated range test also refuses
    // NaN. Both limits fit Int16 for the casts below.
    const double players = roundHalfEven(leadingNumber(in.players));
    if (!(players >= 1 && players <= 32767)) return SetupProblem{"Invalid maximum number of players.", 1};
    const double games = roundHalfEven(leadingNumber(in.games));
    if (!(games >= 6 && games <= 32767)) return SetupProblem{"Invalid maximum number of games to record.", 2};
    const float rating = static_cast<float>(leadingNumber(in.rating));
    // A rating or slope beyond the float range is refused like a low one.
    if (!(rating >= 2.0F) || !std::isfinite(rating)) return SetupProblem{"Invalid course rating.", 3};
    const float slope = static_cast<float>(leadingNumber(in.slope));
    if (!(slope >= 2.0F) || !std::isfinite(slope)) return SetupProblem{"Invalid course slope.", 4};
    // Compared in single precision, so 5 is refused and 5.1 accepted.
    const float fraction = static_cast<float>(leadingNumber(in.percentage) / 100.0);
    // "100" gives exactly 1.0 and is accepted; "100.1" is refused.
    if (!(fraction > 0.05F && fraction <= 1.0F)) return SetupProblem{"Invalid percentage or handicap to take.", 5};
    if (const std::optional<Message> refusal = unkeptCharacterMessage(in.heading))
        return SetupProblem{refusal->text, 6};
    s.maxPlayers = static_cast<Int16>(players);
    s.gamesPerPlayer = static_cast<Int16>(games);
    s.defaultRating = rating;
    s.defaultSlope = slope;
    s.handicapFraction = fraction;
    s.pageHeading = in.heading;
    return s;
}

// The sizes are set before createLists. highestPlayer 0 leaves the new league with no players.
void createNewLeague(LeagueData& league, const std::string& name, const NewLeagueSettings& s) {
    league.leagueName = name;
    league.maxPlayers = s.maxPlayers;
    league.gamesPerPlayer = s.gamesPerPlayer;
    league.defaultRating = s.defaultRating;
    league.defaultSlope = s.defaultSlope;
    league.handicapFraction = s.handicapFraction;
    league.pageHeading = s.pageHeading;
    league.createLists();
    league.highestPlayer = 0;
    league.reservedValue = 0.0F;
    league.clearRecords();
    league.clearLeagueSettings();
}

}  // namespace scorvale
