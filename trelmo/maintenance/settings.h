// The league settings of the file modification menu, without windows: the
// three validated setting questions, the page heading and the rule for a new
// number of player slots.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale {

enum class LeagueSetting { courseRating, courseSlope, handicapPercentage, par };

inline constexpr const char* answerRequiredText = "An answer is required unless you cancel.";

// The question's prompt and the current value as the text box shows it.
std::string settingPrompt(LeagueSetting setting);
std::string settingText(const LeagueData& league, LeagueSetting setting);

// Stores the typed answer when its leading number is 1 or more (and, for a
// rating, slope or par, a course's: isCourseFigure); otherwise the refusal to
// show, and nothing changes.
std::optional<Message> applySetting(LeagueData& league, LeagueSetting setting, const std::string& typed);

// The rule choice: a Yes/No question whose Yes is the World Handicap System.
Message handicapRulesQuestion(const LeagueData& league);
void applyHandicapRules(LeagueData& league, bool whs);

// Under the classic rule: a Yes/No question whose Yes makes the league a
// nine-hole league, each 9-hole score counted on its own instead of two
// making one 18-hole score.
Message nineHoleLeagueQuestion(const LeagueData& league);
void applyNineHoleLeague(LeagueData& league, bool on);

// Game slots the World Handicap System needs per player (its index looks at
// the latest 20 scores).
inline constexpr Int16 whsGameSlots = 20;
// The offer to raise a WHS league's game slots to 20; nullopt when there is
// nothing to offer.
std::optional<Message> gameSlotsOffer(const LeagueData& league);
// Raises the league's game slots to 20; every stored game stays.
void raiseGameSlots(LeagueData& league);

// The heading changes only for a non-empty answer given with OK whose every
// character the league's files can keep; the refusal to show otherwise.
std::optional<Message> applyPageHeading(LeagueData& league, const std::string& typed, bool ok);

// The new number of player slots from the typed text: a whole number not
// below the current one, or the message that refuses it.
std::variant<Int16, Message> checkNewMaximum(const std::string& typed, Int16 currentMax);

// Whether the lists of a league with that many slots can be made; false when
// the memory does not suffice.
bool slotsFitInMemory(Int16 slots);

}  // namespace scorvale
