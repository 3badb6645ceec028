#include "maintenance/settings.h"

#include <cmath>
#include <new>
#include <vector>

#include "league/numbers.h"
#include "league/text_encoding.h"

namespace scorvale {

std::string settingPrompt(LeagueSetting setting) {
    switch (setting) {
        case LeagueSetting::courseRating:
            return "Course rating?";
        case LeagueSetting::courseSlope:
            return "Course slope?";
        case LeagueSetting::handicapPercentage:
            return "Percentage of handicap to use?";
        case LeagueSetting::par:
            return "Par of the default course?";
    }
    return {};
}

std::string settingText(const LeagueData& league, LeagueSetting setting) {
    switch (setting) {
        case LeagueSetting::courseRating:
            return signedText(league.defaultRating);
        case LeagueSetting::courseSlope:
            return signedText(league.defaultSlope);
        case LeagueSetting::handicapPercentage: {
            const float percent = league.handicapFraction * 100.0F;
            return signedText(percent);
        }
        case LeagueSetting::par:
            return signedText(league.par);
    }
    return {};
}

std::optional<Message> applySetting(LeagueData& league, LeagueSetting setting, const std::string& typed) {
    const std::optional<float> value = typedReal(typed);
    // A number beyond the float range is no setting either, nor a rating,
    // slope or par that is no course's.
    if (!value || !(setting == LeagueSetting::handicapPercentage ? *value >= 1.0F && !std::isinf(*value)
                                                                 : isCourseFigure(*value)))
        return errorMessage(answerRequiredText);
    switch (setting) {
        case LeagueSetting::courseRating:
            league.defaultRating = *value;
            break;
        case LeagueSetting::courseSlope:
            league.defaultSlope = *value;
            break;
        case LeagueSetting::handicapPercentage:
            league.handicapFraction = *value / 100.0F;
            break;
        case LeagueSetting::par:
            league.par = *value;
            break;
    }
    return std::nullopt;
}

Message handicapRulesQuestion(const LeagueData& league) {
    const std::string now = league.whs() ? "the World Handicap System" : "the classic rule";
    return {"This league's handicaps follow " + now +
                ".\r\nShould they follow the World Handicap System? (No: the classic rule)",
            "Handicap rules", Icon::question, Buttons::yesNo};
}

void applyHandicapRules(LeagueData& league, bool whs) {
    league.rules = whs ? HandicapRules::whs : HandicapRules::classic;
}

Message nineHoleLeagueQuestion(const LeagueData& league) {
    const std::string now = league.nineHoleLeague ? "counts each 9-hole score on its own"
                                                  : "makes one 18-hole score of two 9-hole scores in the order played";
    return {"This league " + now +
                ".\r\nIs it a nine-hole league, whose every game is a 9-hole score counted on its own? (No: two "
                "9-hole scores make one)",
            "Handicap rules", Icon::question, Buttons::yesNo};
}

void applyNineHoleLeague(LeagueData& league, bool on) { league.nineHoleLeague = on; }

std::optional<Message> gameSlotsOffer(const LeagueData& league) {
    if (!league.whs() || league.gamesPerPlayer >= whsGameSlots) return std::nullopt;
    return Message{"The World Handicap System needs 20 game slots per player; this league keeps " +
                       plainText(league.gamesPerPlayer) + ".\r\nRaise them to 20?",
                   "Handicap rules", Icon::question, Buttons::yesNo};
}

void raiseGameSlots(LeagueData& league) {
    if (league.gamesPerPlayer < whsGameSlots) league.gamesPerPlayer = whsGameSlots;
}

std::optional<Message> applyPageHeading(LeagueData& league, const std::string& typed, bool ok) {
    if (!ok || typed.empty()) return std::nullopt;
    if (auto refusal = unkeptCharacterMessage(typed)) return refusal;
    league.pageHeading = typed;
    return std::nullopt;
}

std::variant<Int16, Message> checkNewMaximum(const std::string& typed, Int16 currentMax) {
    const double value = leadingNumber(typed);
    if (value < currentMax) {
        return Message{"Your new maximum is lower than your old maximum.\r\nThis is not allowed.", "Please redo.",
                       Icon::none, Buttons::ok};
    }
    const std::optional<Int16> whole = toWhole16(value);
    if (!whole) {
        return errorMessage("A league file can hold at most 32767 players. Please enter a smaller number.");
    }
    if (!slotsFitInMemory(*whole)) {
        return errorMessage("There is not enough memory for " + plainText(*whole) +
                            " players. Please enter a smaller number.");
    }
    return *whole;
}

bool slotsFitInMemory(Int16 slots) {
    try {
        std::vector<Player> probe(static_cast<std::size_t>(slots < 0 ? 0 : slots) + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace scorvale
