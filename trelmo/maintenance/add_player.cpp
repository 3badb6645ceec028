#include "maintenance/add_player.h"

#include <cctype>

#include "handicap/records.h"
#include "league/dates.h"
#include "league/numbers.h"
#include "league/text_encoding.h"

namespace scorvale {

std::optional<Int16> firstFreePlayer(const LeagueData& league) {
    for (int p = 1; p <= league.maxPlayers && league.validPlayer(p); ++p) {
        if (league.player(p).name.empty()) return static_cast<Int16>(p);
    }
    return std::nullopt;
}

Message noFreeSlotMessage(const LeagueData& league) {
    return {"All" + signedText(league.maxPlayers) + " slots in use. Cannot add new players.", "Sorry!", Icon::none,
            Buttons::ok};
}

std::string playerNumberPrompt(const LeagueData& league) {
    std::string prompt;
    if (league.highestPlayer != 0) {
        prompt = "Highest player number now in use is" + signedText(league.highestPlayer) + ". ";
    }
    return prompt + "Player number for new player?";
}

std::variant<Int16, Message> checkPlayerNumber(const LeagueData& league, const std::string& typed) {
    auto refuse = [](std::string text) { return Message{std::move(text), "Error", Icon::none, Buttons::ok}; };
    const double value = leadingNumber(typed);
    if (value > league.maxPlayers) {
        return refuse("Number is too high. Maximum player number is" + signedText(league.maxPlayers));
    }
    if (value <= 0) return refuse("Invalid answer. Please redo.");
    const std::optional<Int16> number = toWhole16(value);
    if (!number || *number == 0) return refuse("Invalid answer. Please redo.");
    if (!league.validPlayer(*number)) return refuse("Invalid answer. Please redo.");
    if (!league.player(*number).name.empty()) return refuse("Invalid input. That number is already in use.");
    return *number;
}

bool acceptablePlayerName(const std::string& name) { return !playerNameRefusal(name); }

Message invalidNameMessage() { return errorMessage("Invalid player name."); }

std::optional<Message> playerNameRefusal(const std::string& name) {
    if (name.empty()) return invalidNameMessage();
    if (auto unkept = unkeptCharacterMessage(name)) return unkept;
    const auto first = static_cast<unsigned char>(name[0]);
    if (first > 127 || std::toupper(first) > 64) return std::nullopt;
    return invalidNameMessage();
}

void nameNewPlayer(LeagueData& league, Int16 number, const std::string& name) {
    if (number > league.highestPlayer) league.highestPlayer = number;
    league.player(number).name = name;
}

std::string maxIndexPrompt(const std::string& name) { return "Maximum index allowed for " + name; }

std::string_view maxIndexStartText(const LeagueData& league) { return league.whs() ? "54.0" : "36.4"; }

void applyMaxIndex(LeagueData& league, Int16 number, const std::string& typed) {
    // Beyond the float range there is no sensible cap: none.
    league.player(number).maxIndex = typedReal(typed).value_or(0.0F);
}

Message scoresInfoMessage(const std::string& name) {
    return {"You may now input scores for " + name + " in order (first scores first). " +
                "Click on Cancel on input form when finished.",
            "", Icon::none, Buttons::ok};
}

std::string earlierGameHeading(int gameNumber) {
    return "Player's score number" + signedText(static_cast<Int16>(gameNumber)) + "?";
}

std::variant<Game, Message> checkEarlierGame(const ScoreFields& fields, const Regional& regional) {
    if (fields.score.empty() || fields.rating.empty() || fields.slope.empty() || fields.date.empty()) {
        return errorMessage("You must input data for all fields or else cancel.");
    }
    const std::optional<float> rating = typedReal(fields.rating);
    if (!rating || !(*rating >= 1.0F)) return errorMessage("Invalid course rating.");
    const std::optional<float> slope = typedReal(fields.slope);
    if (!slope || !(*slope > 0.0F)) return errorMessage("Invalid course slope.");
    if (!readDate(fields.date, regional)) return errorMessage("Invalid date format.");
    const std::optional<Int16> score = typedWhole(fields.score);
    if (!score || *score < 1) return errorMessage("Invalid score value.");
    Game game;
    game.score = *score;
    game.rating = *rating;
    game.slope = *slope;
    game.date = fields.date;
    return game;
}

void storeEarlierGame(LeagueData& league, Int16 number, const Game& game) {
    Player& player = league.player(number);
    player.addGame(game);
    league.lastGameDate = game.date;
    lowerRecordsForGame(league, number, static_cast<int>(player.games.size()));
}

}  // namespace scorvale
