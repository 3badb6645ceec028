// The scores file (.SCR): four season records, then per player the count of
// games and each game as four lines (score, date, slope in print form,
// rating as plain text).
#include "league/scores_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "league/file_set.h"
#include "league/league_files.h"
#include "league/numbers.h"
#include "league/text_encoding.h"

namespace scorvale {
namespace {

// The ends of a game's four lines, each line's first CR or LF, which must be
// a CR LF; false when they are not so.
bool gameLineEnds(const char* begin, const char* end, const char* (&lineEnds)[4]) {
    const char* p = begin;
    for (const char*& lineEnd : lineEnds) {
        lineEnd = firstLineBreak(p, end);
        if (end - lineEnd < 2 || lineEnd[0] != '\r' || lineEnd[1] != '\n') return false;
        p = lineEnd + 2;
    }
    return true;
}

// A number line of a game, from p to its CR at lineEnd, as quickDecimal
// reads it.
bool quickNumberLine(const char* p, const char* lineEnd, float& value) {
    const std::optional<RealRead> read = quickDecimal(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
    if (read) value = read->value;
    return read.has_value();
}

// The two forms a save writes a game's number line in: the slope in its
// print form, the rating as its plain text.
enum class NumberForm { print, plain };

// Whether `text` is the line a save writes of `value` in that form.
bool isWrittenForm(std::string_view text, float value, NumberForm form, char separator) {
    return text == (form == NumberForm::plain ? plainText(value) : printForm(value, separator));
}

// A number line of a game as quickNumberLine reads it, and whether it is the
// line a save writes of its value in that form.
bool quickNumberLine(const char* p, const char* lineEnd, NumberForm form, char separator, float& value, bool& exact) {
    if (!quickNumberLine(p, lineEnd, value)) return false;
    exact = isWrittenForm(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), value, form, separator);
    return true;
}

// Slopes and ratings repeat from game to game: the value of each short line
// text is kept by its bytes and read once, and so is whether it is written
// as a save writes it (with the decimal separator given).
class NumberLines {
public:
    explicit NumberLines(char separator = '.') : separator_(separator) {}
    // The line from p to its CR at lineEnd, with at least 8 bytes readable
    // from p on.
    bool read(const char* p, const char* lineEnd, NumberForm form, float& value, bool& exact) {
        const auto size = static_cast<std::size_t>(lineEnd - p);
        if (size > 7) return quickNumberLine(p, lineEnd, form, separator_, value, exact);
        std::uint64_t key = 0;
        std::memcpy(&key, p, 8);
        // The bytes of the text and its size, nothing else (the size is at
        // most 7, so the top byte holds it and a mark that no key is 0).
        key = (key & ((std::uint64_t{1} << (8 * size)) - 1)) | (std::uint64_t{size} << 56) | (std::uint64_t{1} << 63);
        // Two places for each key, the one used last first: two texts
        // that meet at one place do not push each other out in turn.
        Entry* const pair = &table_[((key * 0x9E3779B97F4A7C15ULL) >> (64 - tableBits)) & ~std::size_t{1}];
        if (pair[0].key != key) {
            if (pair[1].key == key) {
                std::swap(pair[0], pair[1]);
            } else {
                float read = 0.0F;
                if (!quickNumberLine(p, lineEnd, read)) return false;
                const std::string_view text(p, size);
                pair[1] = pair[0];
                pair[0] = {key,
                           read,
                           {isWrittenForm(text, read, NumberForm::print, separator_),
                            isWrittenForm(text, read, NumberForm::plain, separator_)}};
            }
        }
        value = pair[0].value;
        exact = pair[0].exact[form == NumberForm::plain ? 1 : 0];
        return true;
    }
    char separator() const { return separator_; }

private:
    static constexpr int tableBits = 10;
    struct Entry {
        std::uint64_t key = 0;  // 0: none
        float value = 0.0F;
        bool exact[2] = {};  // in print form, as plain text
    };
    char separator_;
    alignas(64) std::array<Entry, std::size_t{1} << tableBits> table_{};
};

// Reads the games of a scores file straight from the reader's buffer;
// numbers are checked against their written form with `separator`.
class QuickGames {
public:
    explicit QuickGames(char separator) : numbers_(separator) {}

    // A whole game in the shapes the program writes (a score other than 0,
    // every line ending in CR LF) straight from the bytes `in` has buffered,
    // read as quickField, the text reader and quickDecimal read its lines;
    // false, with nothing read, for anything else. `exact`: its four lines
    // are what a save writes of the game read.
    bool read(FileReader& in, Game& game, bool& exact) {
        if (in.failure()) return false;
        const std::string_view bytes = in.buffered();
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        // Within a line its CR stops every loop below.
        const char* lineEnds[4];
        if (!gameLineEnds(begin, end, lineEnds)) return false;

        // Score: as quickField reads it, other than 0.
        PlainNumber read;
        if (!scanPlainNumber(begin, lineEnds[0], quickFieldShape, read)) return false;
        const int score = read.negative ? -static_cast<int>(read.digits) : static_cast<int>(read.digits);
        if (score == 0 || score < -32768 || score > 32767) return false;
        // As a save writes it: no blank and no leading zero.
        const int sign = read.negative ? 1 : 0;
        bool linesExact = lineEnds[0] - begin == read.count + sign && begin[sign] != '0';

        // Slope and rating; a line's first eight bytes are read at once
        // where the buffer holds them.
        float values[2];
        for (int v = 0; v < 2; ++v) {
            const char* const line = lineEnds[v + 1] + 2;
            const NumberForm form = v == 0 ? NumberForm::print : NumberForm::plain;
            bool lineExact = false;
            const bool ok = end - line >= 8 ? numbers_.read(line, lineEnds[v + 2], form, values[v], lineExact)
                                            : quickNumberLine(line, lineEnds[v + 2], form, numbers_.separator(),
                                                              values[v], lineExact);
            if (!ok) return false;
            linesExact = linesExact && lineExact;
        }

        const char* const dateStart = lineEnds[0] + 2;
        const auto dateLength = static_cast<std::size_t>(lineEnds[1] - dateStart);
        // A date beyond ASCII is the line readers' (the files' code page).
        if (!isAscii(std::string_view(dateStart, dateLength))) return false;
        game.score = static_cast<Int16>(score);
        if (end - dateStart >= static_cast<std::ptrdiff_t>(DateText::shortest)) {
            game.date.assignFromBuffer(dateStart, dateLength);
        } else {
            game.date.assign(dateStart, dateLength);
        }
        game.slope = values[0];
        game.rating = values[1];
        const auto taken = static_cast<std::size_t>(lineEnds[3] + 2 - begin);
        in.consume(taken);
        bytes_ += taken;
        exact = linesExact;
        return true;
    }
    // Bytes taken so far.
    std::uint64_t bytes() const { return bytes_; }

private:
    NumberLines numbers_;
    std::uint64_t bytes_ = 0;
};

}  // namespace

// Reads the scores file; `exact` when the file holds byte for byte what
// writeScores writes of what was read. Each line is checked against its
// written text, and the bytes must add up to those texts with two for every
// line ending: no ending but CR LF takes two, so only then are they all CR
// LF, and nothing may follow the last player.
void readScoresFile(LeagueData& league, FileReader& in, bool& exact) {
    exact = false;
    bool linesExact = true;
    std::uint64_t lineBytes = 0;  // of the lines outside the quick games
    // The line just read, against what a save writes of its value.
    auto written = [&](bool asWritten) {
        linesExact = linesExact && asWritten;
        lineBytes += in.lastLine().size() + 2;
    };
    auto writtenWhole = [&](Int16 value) { written(in.lastLine() == plainText(value)); };
    auto writtenReal = [&](float value, NumberForm form) {
        written(isWrittenForm(in.lastLine(), value, form, league.regional.decimalSeparator));
    };
    for (Int16* record :
         {&league.seasonLowGross, &league.seasonLowGrossPlayer, &league.seasonLowNet, &league.seasonLowNetPlayer}) {
        if (!take(in.field(), *record)) return;
        writtenWhole(*record);
    }
    QuickGames quick(league.regional.decimalSeparator);
    const bool quickGames = in.quick();
    // A stored rating of exactly 1 stands for the league's default.
    auto ratingOfOne = [&](Game& game) {
        if (game.rating != 1.0F) return;
        game.rating = league.defaultRating;
        linesExact = false;
    };

    for (int p = 1; p <= league.highestPlayer && league.validPlayer(p); ++p) {
        const std::optional<Int16> count = in.field();
        if (!count) return;
        writtenWhole(*count);
        const int n = std::clamp<int>(*count, 0, league.gamesPerPlayer);
        std::vector<Game>& games = league.player(p).games;
        games.clear();
        league.player(p).cards.clear();  // the hole scores file, read next, puts them on
        // A count never reserves more than the rest of the file could hold
        // (a game takes more than four bytes).
        games.reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), in.remaining() / 4 + 1)));
        bool ended = false;
        Game spare;  // where the games after an empty slot are read and dropped
        for (int g = 1; g <= n; ++g) {
            if (!ended && quickGames) {
                // Nearly every game: straight from the buffer.
                Game& game = games.emplace_back();
                bool quickExact = false;
                if (quick.read(in, game, quickExact)) {
                    linesExact = linesExact && quickExact;
                    ratingOfOne(game);
                    continue;
                }
                games.pop_back();
            }
            const std::optional<Int16> score = in.field();
            if (!score) break;
            writtenWhole(*score);
            // Games are a prefix of the slots: an empty one ends them.
            if (*score == 0) ended = true;
            Game& game = ended ? spare : games.emplace_back();
            game.score = *score;
            bool whole = in.textInto(game.date);
            if (whole && isAscii(game.date.view())) {
                written(true);  // a date is written as it was read
            } else if (whole) {
                // A regional month name: in the files' code page on disk,
                // UTF-8 in memory, like every text of the league's files.
                const std::string text = textFromLeagueFile(game.date.view());
                written(textForLeagueFile(text) == game.date.view());
                game.date = text;
            }
            whole = whole && take(in.decimal(), game.slope);
            if (whole) writtenReal(game.slope, NumberForm::print);
            whole = whole && take(in.decimal(), game.rating);
            if (whole) writtenReal(game.rating, NumberForm::plain);
            if (!whole) {
                // A game cut off part way is dropped.
                if (!ended) games.pop_back();
                break;
            }
            ratingOfOne(game);
        }
        if (games.capacity() > games.size()) games.shrink_to_fit();
        if (in.failure()) return;
        if (*count > league.gamesPerPlayer) {
            in.fail(subscriptText);
            return;
        }
        linesExact = linesExact && games.size() == static_cast<std::size_t>(*count);
    }
    exact = linesExact && (league.highestPlayer == 0 || league.validPlayer(league.highestPlayer)) && in.atEnd() &&
            in.consumed() == lineBytes + quick.bytes();
    // The names file's count governs the blocks: a block or bytes beyond
    // them belong to no player this load knows of.
    takeNothingMore(in, league.highestPlayer, " of " + displayName(league.leagueName, namesExtension));
}

namespace {

// Ratings and slopes repeat from game to game: the text of each distinct
// value is written once by `write` and then copied. `out` must have room
// for sizeof(Entry::text) bytes more than the text.
template <typename Write>
class NumberTexts {
public:
    explicit NumberTexts(Write write) : write_(write) {}
    char* put(char* out, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        Entry& e = table_[(bits * 0x9E3779B1U) >> (32 - tableBits)];
        if (e.size != empty && e.bits == bits) {
            std::memcpy(out, e.text, sizeof e.text);
            return out + e.size;
        }
        char* const end = write_(out, value);
        const auto size = static_cast<std::size_t>(end - out);
        if (size <= sizeof e.text) {
            e.bits = bits;
            e.size = static_cast<std::uint8_t>(size);
            std::memcpy(e.text, out, size);
        }
        return end;
    }

private:
    static constexpr std::uint8_t empty = 0xFF;
    static constexpr int tableBits = 9;
    struct Entry {
        std::uint32_t bits = 0;
        std::uint8_t size = empty;
        char text[11] = {};
    };
    Write write_;
    std::array<Entry, std::size_t{1} << tableBits> table_{};
};

}  // namespace

void writeScores(const LeagueData& league, LineWriter& w) {
    const char sep = league.regional.decimalSeparator;
    NumberTexts ratings([](char* out, float value) { return putPlainText(out, value); });
    NumberTexts slopes([sep](char* out, float value) { return putPrintForm(out, value, sep); });
    w.line(plainText(league.seasonLowGross));
    w.line(plainText(league.seasonLowGrossPlayer));
    w.line(plainText(league.seasonLowNet));
    w.line(plainText(league.seasonLowNetPlayer));
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.validPlayer(p)) {
            w.line("0");
            continue;
        }
        const std::vector<Game>& games = league.player(p).games;
        w.line(plainText(static_cast<Int16>(games.size())));
        for (const Game& g : games) {
            // A date beyond ASCII goes to the file in its code page.
            std::optional<DateText> converted;
            if (!isAscii(g.date.view())) converted.emplace(textForLeagueFile(g.date.view()));
            const DateText& date = converted ? *converted : g.date;
            char* const start = w.room(date.size() + DateText::shortest + 3 * maxNumberText + 8);
            char* q = LineWriter::endLine(putPlainText(start, g.score));
            q = LineWriter::endLine(date.putInto(q));
            q = LineWriter::endLine(slopes.put(q, g.slope));
            w.done(LineWriter::endLine(ratings.put(q, g.rating)));
        }
    }
}

}  // namespace scorvale
