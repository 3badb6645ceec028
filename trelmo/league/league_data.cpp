/*
 * Gives LeagueData bounds-checked reads of a player's games, stores DateText (up to 13 bytes in
 * place, a longer text in its own heap block that starts with its size), and implements Player's
 * game operations. Every game operation changes games and cards together, so cards is either empty
 * or exactly parallel to games. dropEmptyCards returns cards to empty once no card holds anything,
 * so a player whose cards were all removed reads like one who never had any, both for hasCards and
 * for the side-file writer.
 */
#include "league/league_data.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <utility>

namespace scorvale {
namespace {
// A named empty string, so that playerName can return a reference even for an invalid number.
const std::string emptyText;
}

const std::string& LeagueData::playerName(int p) const { return validPlayer(p) ? player(p).name : emptyText; }

Int16 LeagueData::gameCount(int p) const {
    return validPlayer(p) ? static_cast<Int16>(player(p).games.size()) : Int16{0};
}

Int16 LeagueData::gameScore(int p, int g) const {
    // The slot is checked against the games held before g - 1 is used, so slot 0, a negative slot
    // or one past the stored games gives 0 rather than an index.
    if (!validPlayer(p) || g < 1 || g > static_cast<int>(player(p).games.size())) return 0;
    return player(p).games[static_cast<std::size_t>(g - 1)].score;
}

float LeagueData::gameRating(int p, int g) const {
    if (!validPlayer(p) || g < 1 || g > static_cast<int>(player(p).games.size())) return 0.0F;
    return player(p).games[static_cast<std::size_t>(g - 1)].rating;
}

float LeagueData::gameSlope(int p, int g) const {
    if (!validPlayer(p) || g < 1 || g > static_cast<int>(player(p).games.size())) return 0.0F;
    return player(p).games[static_cast<std::size_t>(g - 1)].slope;
}

std::string_view LeagueData::gameDate(int p, int g) const {
    if (!validPlayer(p) || g < 1 || g > static_cast<int>(player(p).games.size())) return {};
    return player(p).games[static_cast<std::size_t>(g - 1)].date;
}

void DateText::assign(const char* text, std::size_t n) {
    // The size goes in the tag byte: at most 13 here, so never equal to heapTag.
    if (n <= inPlace) {
        // The text may lie in this very record's block: copy it out first.
        char copy[inPlace];
        if (n != 0) std::memcpy(copy, text, n);
        release();
        if (n != 0) std::memcpy(bytes_, copy, n);
        bytes_[tagAt] = static_cast<char>(n);
        return;
    }
    // For example, a 20-byte text gets a block holding its size and then its 20 bytes; the block
    // pointer goes in the first bytes of bytes_. The block is filled before release, so a text
    // lying in the old block is read before that block is freed.
    char* fresh = new char[sizeof(std::size_t) + n];
    std::memcpy(fresh, &n, sizeof n);
    std::memcpy(fresh + sizeof n, text, n);
    release();
    std::memcpy(bytes_, &fresh, sizeof fresh);
    bytes_[tagAt] = heapTag;
}

// Frees the block only when the tag marks one; resetting the tag to 0 leaves an empty in-place
// text.
void DateText::release() noexcept {
    if (onHeap()) delete[] block();
    bytes_[tagAt] = 0;
}

std::ostream& operator<<(std::ostream& out, const DateText& date) { return out << date.view(); }

// An index past the stored games is ignored. Resizing to games.size() turns an empty cards vector
// into a parallel one, with empty Cards for the other games.
void Player::setCard(std::size_t at, GameHoles holes) {
    if (at >= games.size()) return;
    cards.resize(games.size());
    cards[at] = Card(std::move(holes));
}

// When cards is already parallel it grows with an empty card so the sizes stay equal; when it is
// empty it stays empty.
void Player::addGame(Game game, const GameHoles* holes) {
    games.push_back(std::move(game));
    if (holes != nullptr) {
        setCard(games.size() - 1, *holes);
    } else if (!cards.empty()) {
        cards.resize(games.size());
    }
}

// The card at the same position is erased, so later cards shift along with their games;
// dropEmptyCards then clears cards if the erased game held the last card.
void Player::eraseGame(std::size_t at) {
    if (at >= games.size()) return;
    games.erase(games.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < cards.size()) cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(at));
    dropEmptyCards();
}

void Player::dropEmptyCards() {
    // No cards left: none at all, as for a player who never had one.
    if (std::none_of(cards.begin(), cards.end(), [](const Card& c) { return static_cast<bool>(c); })) cards.clear();
}

// a and b must both be below games.size(); cards is swapped only when it is parallel, that is, not
// empty.
void Player::swapGames(std::size_t a, std::size_t b) {
    std::swap(games[a], games[b]);
    if (!cards.empty()) std::swap(cards[a], cards[b]);
}

void Player::keepGames(std::size_t count) {
    if (count >= games.size()) return;
    games.resize(count);
    if (cards.size() > count) cards.resize(count);
    dropEmptyCards();
}

// shrink_to_fit gives the memory back along with the records.
void Player::clearGames() {
    games.clear();
    games.shrink_to_fit();
    cards.clear();
    cards.shrink_to_fit();
}

bool LeagueData::hasCards() const {
    return std::any_of(players.begin(), players.end(), [](const Player& p) { return !p.cards.empty(); });
}

// Makes maxPlayers + 1 empty players, entry 0 unused; a negative maxPlayers is taken as 0, leaving
// only the unused entry.
void LeagueData::createLists() {
    players.clear();
    players.shrink_to_fit();
    players.resize(static_cast<std::size_t>(maxPlayers < 0 ? 0 : maxPlayers) + 1);
    usedForIndex.clear();
}

Int16 LeagueData::findHighestPlayer() const {
    // Scans down from maxPlayers; inUse also bounds the number by players.size(), so a shorter
    // list yields no out-of-range read.
    for (int p = maxPlayers; p >= 1; --p) {
        if (inUse(p)) return static_cast<Int16>(p);
    }
    return 0;
}

void LeagueData::clearRecords() {
    seasonLowGross = seasonLowNet = todayLowGross = todayLowNet = noScore;
    seasonLowGrossPlayer = seasonLowNetPlayer = todayLowGrossPlayer = todayLowNetPlayer = 0;
}

}  // namespace scorvale
