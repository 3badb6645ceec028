// The one in-memory record of the open league file, plus the program-wide
// values and the working fields through which the handicap engine and its
// callers pass a player, a game and their results.
//
// Games are held as a prefix of the slots: a player's stored games are slots
// 1..n and every later slot is empty by definition. So memory follows the
// games actually stored, not maxPlayers x gamesPerPlayer, and the "no gaps"
// rule cannot be broken by construction.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_system.h"
#include "league/hole_scores.h"

namespace scorvale {

using Int16 = std::int16_t;

// Value of a low-score field that holds no record.
inline constexpr Int16 noScore = 32000;

// A game's date text exactly as typed or picked, never reformatted, held
// inside the game record: up to 13 bytes in place (every date the program
// writes, "Jun 15, 2026" or "06-15-2026", fits), a longer text in one block
// of its own. Reads as a std::string_view.
class DateText {
public:
    DateText() noexcept : bytes_{} {}  // every byte set: packed reads them all
    DateText(std::string_view text) : DateText() { assign(text.data(), text.size()); }  // a text reads as a date text
    DateText(const std::string& text) : DateText(std::string_view(text)) {}
    DateText(const char* text) : DateText(std::string_view(text)) {}
    DateText(const DateText& other) : DateText() { assign(other.data(), other.size()); }
    DateText(DateText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[tagAt] = 0;
    }
    DateText& operator=(const DateText& other) {
        if (this != &other) assign(other.data(), other.size());
        return *this;
    }
    DateText& operator=(DateText&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[tagAt] = 0;
        }
        return *this;
    }
    DateText& operator=(std::string_view text) {
        assign(text.data(), text.size());
        return *this;
    }
    DateText& operator=(const std::string& text) { return *this = std::string_view(text); }
    DateText& operator=(const char* text) { return *this = std::string_view(text); }
    ~DateText() { release(); }

    void assign(const char* text, std::size_t size);
    // The same for a text in a read buffer that has at least `shortest`
    // readable bytes from `text` on: a short text is copied without a call.
    static constexpr std::size_t shortest = 13;
    void assignFromBuffer(const char* text, std::size_t size) {
        if (size > inPlace || onHeap()) {
            assign(text, size);
            return;
        }
        std::memcpy(bytes_, text, inPlace);  // the bytes past the text count for nothing
        bytes_[tagAt] = static_cast<char>(size);
    }
    void assign(std::string_view text) { assign(text.data(), text.size()); }
    const char* data() const { return onHeap() ? block() + sizeof(std::size_t) : bytes_; }
    std::size_t size() const {
        if (!onHeap()) return static_cast<unsigned char>(bytes_[tagAt]);
        std::size_t n = 0;
        std::memcpy(&n, block(), sizeof n);
        return n;
    }
    bool empty() const { return bytes_[tagAt] == 0; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    // Writes the text at `out`, which has room for at least `shortest` + 1
    // bytes more than the text; returns its end. A short text is copied
    // without a call.
    char* putInto(char* out) const {
        if (onHeap()) {
            const std::size_t n = size();
            std::memcpy(out, data(), n);
            return out + n;
        }
        std::memcpy(out, bytes_, sizeof bytes_);  // the bytes past the text are written over
        return out + static_cast<unsigned char>(bytes_[tagAt]);
    }
    friend bool operator==(const DateText& a, const DateText& b) { return a.view() == b.view(); }
    friend bool operator==(const DateText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const DateText& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const DateText& a, const std::string& b) { return a.view() == std::string_view(b); }

private:
    friend class DateReader;
    // A short text as two words that stand for it alone (the bytes past its
    // end cleared, its size in the last byte), for quick lookups; false for
    // a text kept on the heap or on a machine that stores words high byte
    // first.
    bool packed(std::uint64_t& low, std::uint64_t& high) const {
        if constexpr (std::endian::native != std::endian::little) return false;
        const auto n = static_cast<unsigned>(static_cast<unsigned char>(bytes_[tagAt]));
        if (n > inPlace) return false;
        std::memcpy(&low, bytes_, 8);
        std::memcpy(&high, bytes_ + (tagAt + 1 - 8), 8);
        // Text position i is byte i of low and byte i - 6 of high.
        static_assert(tagAt + 1 - 8 == 6);
        low &= n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
        const unsigned inHigh = n > 6 ? n - 6 : 0;
        high &= ((std::uint64_t{1} << (8 * inHigh)) - 1) | (std::uint64_t{0xFF} << 56);
        return true;
    }

    static constexpr std::size_t inPlace = shortest;
    static constexpr std::size_t tagAt = inPlace;  // the size in place, or heapTag
    static constexpr char heapTag = static_cast<char>(0x7F);

    bool onHeap() const { return bytes_[tagAt] == heapTag; }
    char* block() const {
        char* p = nullptr;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    void release() noexcept;

    char bytes_[inPlace + 1];
};

std::ostream& operator<<(std::ostream& out, const DateText& date);

struct Game {
    Int16 score = 0;  // gross; never 0 for a stored game
    DateText date;    // as typed or picked, never reformatted
    float rating = 0.0F;
    float slope = 0.0F;

    bool operator==(const Game&) const = default;
};
static_assert(sizeof(Game) <= 24, "a game record stays small: millions are held at once");

// A game's card, when it was entered hole by hole: owned with the game and
// copied whole with it, so that it follows the game through every
// correction, sort and deletion. Empty for a game entered by its total.
class Card {
public:
    Card() = default;
    explicit Card(GameHoles holes) : holes_(std::make_unique<GameHoles>(std::move(holes))) {}
    Card(const Card& other) : holes_(other.holes_ ? std::make_unique<GameHoles>(*other.holes_) : nullptr) {}
    Card& operator=(const Card& other) {
        if (this != &other) holes_ = other.holes_ ? std::make_unique<GameHoles>(*other.holes_) : nullptr;
        return *this;
    }
    Card(Card&&) noexcept = default;
    Card& operator=(Card&&) noexcept = default;
    ~Card() = default;

    const GameHoles* get() const { return holes_.get(); }
    GameHoles* get() { return holes_.get(); }
    explicit operator bool() const { return holes_ != nullptr; }
    friend bool operator==(const Card& a, const Card& b) {
        return a.holes_ == nullptr ? b.holes_ == nullptr : b.holes_ != nullptr && *a.holes_ == *b.holes_;
    }

private:
    std::unique_ptr<GameHoles> holes_;
};

struct Player {
    std::string name;  // empty: a free slot
    float maxIndex = 0.0F;
    std::vector<Game> games;  // slots 1..games.size(); the rest are empty
    // None for a player without a card (most), else one per game, slot g's
    // at g - 1: the games and their cards change together, through the
    // functions below, never one without the other.
    std::vector<Card> cards;

    bool operator==(const Player&) const = default;

    // Game `at` (from 0)'s card, or nullptr.
    const GameHoles* card(std::size_t at) const { return at < cards.size() ? cards[at].get() : nullptr; }
    // Puts a card on game `at`, which must be stored.
    void setCard(std::size_t at, GameHoles holes);
    // Appends a game with its card, or none.
    void addGame(Game game, const GameHoles* holes = nullptr);
    // Takes out game `at` with its card.
    void eraseGame(std::size_t at);
    // Exchanges two games with their cards.
    void swapGames(std::size_t a, std::size_t b);
    // Keeps the first `count` games and their cards.
    void keepGames(std::size_t count);
    // No game, no card.
    void clearGames();

private:
    void dropEmptyCards();
};

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The handicap rules a league follows: the classic rule unless its settings
// file chooses the World Handicap System.
enum class HandicapRules { classic, whs };
inline constexpr float defaultPar = 72.0F;
// A course's rating, slope and par as the league takes them in (the settings
// form, the settings file, an imported game): from 1 to highestCourseFigure,
// far above any course (a par of 72, slopes of 55 to 155) and low enough that
// the handicaps worked out of them stay well within 16 bits. NaN is none.
inline constexpr float highestCourseFigure = 1000.0F;
inline constexpr bool isCourseFigure(float value) { return value >= 1.0F && value <= highestCourseFigure; }

// What the platform's regional settings say. Passed in, never read from the
// system inside the library, so tests can set it.
struct Regional {
    char decimalSeparator = '.';
    DateOrder dateOrder = DateOrder::MonthDayYear;
    // Three-letter month names of the user's language, written by the score
    // form's date list; empty entries fall back to English.
    std::vector<std::string> shortMonthNames;
    // Further month names (full or short, any language) accepted when reading.
    std::vector<std::vector<std::string>> extraMonthNames;

    friend bool operator==(const Regional&, const Regional&) = default;
};

struct LeagueData {
    // --- identity and settings of the open league file
    std::string leagueName;
    Int16 maxPlayers = 0;
    Int16 gamesPerPlayer = 0;
    float reservedValue = 0.0F;
    Int16 highestPlayer = 0;
    float defaultRating = 0.0F;
    float defaultSlope = 0.0F;
    std::string pageHeading;
    float handicapFraction = 0.0F;
    // From the league's settings file; a league without one is classic and
    // its files stay exactly as they were.
    HandicapRules rules = HandicapRules::classic;
    float par = defaultPar;
    // A nine-hole league: under the classic rule each 9-hole game counts on
    // its own instead of pairing with the next (handicap/engine.h).
    bool nineHoleLeague = false;
    bool settingsFile = false;  // the league has a settings file on disk

    // Index 0 is unused so that player numbers index directly (1..maxPlayers).
    // Games played hole by hole carry their cards (Player::cards; NAME.HOL).
    std::vector<Player> players;

    // --- low-score records
    Int16 seasonLowGross = 0, seasonLowGrossPlayer = 0;
    Int16 seasonLowNet = 0, seasonLowNetPlayer = 0;
    Int16 todayLowGross = 0, todayLowGrossPlayer = 0;
    Int16 todayLowNet = 0, todayLowNetPlayer = 0;

    // --- working fields of the handicap engine
    Int16 currentPlayer = 0;
    Int16 currentGame = 0;
    float handicapIndex = 0.0F;
    Int16 courseHandicap = 0;
    bool noHandicapIndex = false;  // WHS: too few scores for an index yet
    // Games counted in the index after the last game of the player last
    // passed to markIndexGames (slot g at index g-1).
    std::vector<bool> usedForIndex;

    // --- program-wide values
    std::string dataDir;  // ends in the platform's directory separator
    std::string today;    // MM-DD-YYYY
    bool useAllGames = false;
    std::string versionText;
    std::string windowsDir;
    Regional regional;
    std::string lastGameDate;  // date text of the last game accepted this run

    // --- the player selection's result
    std::string selectedPlayerName;
    bool offerAllPlayers = false;

    // --- accessors that read the tables the way the rules speak of them
    bool validPlayer(int p) const { return p >= 1 && p <= maxPlayers && p < static_cast<int>(players.size()); }
    bool inUse(int p) const { return validPlayer(p) && !players[static_cast<std::size_t>(p)].name.empty(); }
    Player& player(int p) { return players[static_cast<std::size_t>(p)]; }
    const Player& player(int p) const { return players[static_cast<std::size_t>(p)]; }
    const std::string& playerName(int p) const;  // empty for an invalid number
    Int16 gameCount(int p) const;
    // Slot values; an empty or out-of-range slot gives 0 / empty.
    Int16 gameScore(int p, int g) const;
    float gameRating(int p, int g) const;
    float gameSlope(int p, int g) const;
    std::string_view gameDate(int p, int g) const;
    bool isUsedForIndex(int g) const {
        return g >= 1 && g <= static_cast<int>(usedForIndex.size()) && usedForIndex[static_cast<std::size_t>(g - 1)];
    }

    bool whs() const { return rules == HandicapRules::whs; }
    // Whether a save writes the settings file: once a league has one, or
    // once it differs from a classic league's.
    bool keepsSettingsFile() const {
        return settingsFile || rules != HandicapRules::classic || par != defaultPar || nineHoleLeague;
    }
    // Back to a league without a settings file.
    void clearLeagueSettings() {
        rules = HandicapRules::classic;
        par = defaultPar;
        nineHoleLeague = false;
        settingsFile = false;
    }

    // Creates every list anew, empty, at maxPlayers x gamesPerPlayer.
    void createLists();
    // Whether any stored game has a card.
    bool hasCards() const;
    // Highest player number with a name, 0 when none.
    Int16 findHighestPlayer() const;
    void clearRecords();  // all four records to none, holders 0
};

}  // namespace scorvale
