#include "maintenance/change_data.h"

#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/dates.h"
#include "league/hole_scores.h"
#include "league/numbers.h"

namespace scorvale {
namespace {

void padTo(std::string& text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
}

}  // namespace

Message noScoresMessage(const LeagueData& league, Int16 player) {
    return {"No scores for player # " + signedText(player) + ": " + league.playerName(player), "Sorry",
            Icon::exclamation, Buttons::ok};
}

std::string gameDataHeading(const LeagueData& league, Int16 player) {
    return "Game data for player #" + signedText(player) + ": " + league.playerName(player);
}

std::string gameListLine(const LeagueData& league, Int16 player, int game) {
    const char sep = league.regional.decimalSeparator;
    std::string number = plainText(static_cast<Int16>(game));
    padTo(number, 7);
    std::string date(league.gameDate(player, game));
    padTo(date, 18);
    std::string score = signedText(league.gameScore(player, game));
    padTo(score, 18);
    return "  " + number + date + score + oneDecimalText(league.gameRating(player, game), sep) + std::string(20, ' ') +
           oneDecimalText(league.gameSlope(player, game), sep);
}

std::vector<std::string> gameListLines(const LeagueData& league, Int16 player) {
    std::vector<std::string> lines;
    const int count = league.gameCount(player);
    for (int g = 1; g <= count; ++g) lines.push_back(gameListLine(league, player, g));
    return lines;
}

std::string parameterText(const LeagueData& league, Int16 player, int game, GameParameter parameter) {
    switch (parameter) {
        case GameParameter::date:
            return std::string(league.gameDate(player, game));
        case GameParameter::score:
            return signedText(league.gameScore(player, game));
        case GameParameter::rating:
            return signedText(league.gameRating(player, game));
        case GameParameter::slope:
            return signedText(league.gameSlope(player, game));
        case GameParameter::none:
        case GameParameter::deleteGame:
            break;
    }
    return {};
}

std::optional<Message> changeGame(LeagueData& league, Int16 player, int game, GameParameter parameter,
                                  const std::string& typed) {
    if (game < 1 || game > league.gameCount(player)) return std::nullopt;
    if (parameter == GameParameter::none || typed.empty()) {
        return errorMessage("Must input a new value for selected game parameter.");
    }
    Game& stored = league.player(player).games[static_cast<std::size_t>(game - 1)];
    // The game's card stays on it through every correction.
    const GameHoles* holes = holesOfGame(league, player, game);
    switch (parameter) {
        case GameParameter::date:
            if (!readDate(typed, league.regional)) {
                return Message{typed + " is not a valid date.", "Error!", Icon::stop, Buttons::ok};
            }
            stored.date = typed;
            break;
        case GameParameter::score: {
            const std::optional<Int16> score = typedWhole(typed);
            if (!score || *score < 1) {
                return errorMessage("Invalid score value. A score must be a whole number from 1 to 32767.");
            }
            // A game typed hole by hole has the total of its holes as its gross;
            // another gross would leave the holes behind.
            if (holes != nullptr && holes->gross() != *score) {
                return errorMessage("Game " + plainText(static_cast<Int16>(game)) +
                                    " was entered hole by hole: its gross score is the total of its holes, " +
                                    plainText(static_cast<Int16>(holes->gross())) +
                                    ". To change it, delete the game and enter it again.");
            }
            stored.score = *score;
            lowerRecordsForGame(league, player, game);
            break;
        }
        case GameParameter::rating: {
            const std::optional<float> rating = typedReal(typed);
            if (!rating) return errorMessage("Invalid course rating.");
            stored.rating = *rating;
            league.currentPlayer = player;
            league.currentGame = static_cast<Int16>(game);
            computeHandicap(league);
            if (setsRecords(league, holes)) {
                lowerNetRecords(league, player, netScore(league, stored.score), todaysGame(league, stored.date));
            }
            break;
        }
        case GameParameter::slope: {
            const std::optional<float> slope = typedReal(typed);
            if (!slope || !(*slope > 0.0F)) {
                return errorMessage("Invalid course slope. A slope must be a number above 0.");
            }
            stored.slope = *slope;
            break;
        }
        case GameParameter::none:
        case GameParameter::deleteGame:
            break;
    }
    return std::nullopt;
}

std::string deleteGameQuestion(const LeagueData& league, Int16 player, int game) {
    return "Delete game " + std::to_string(game) + " of " + league.playerName(player) + ", " +
           std::to_string(league.gameScore(player, game)) + " on " + std::string(league.gameDate(player, game)) +
           (holesOfGame(league, player, game) != nullptr ? ", with its holes" : "");
}

void deleteGame(LeagueData& league, Int16 player, int game) {
    if (game < 1 || game > league.gameCount(player)) return;
    league.player(player).eraseGame(static_cast<std::size_t>(game - 1));
}

}  // namespace scorvale
