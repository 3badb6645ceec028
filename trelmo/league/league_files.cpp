#include "league/league_files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "league/atomic_file.h"
#include "league/block_buffer.h"
#include "league/league_lock.h"
#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {
namespace {

// ---------------------------------------------------------------- names

std::string upperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file's name as the user knows it: GOLF.SCR.
std::string displayName(const std::string& leagueName, std::string_view extension) {
    return leagueName + upperAscii(extension);
}

std::string resolvedPath(const std::string& dataDir, const std::string& name) {
    const std::optional<std::string> found = findFileIgnoringCase(dataDir, name);
    return dataDir + (found ? *found : name);
}

// ---------------------------------------------------------------- reading

// The first CR or LF at or after p, or end; eight bytes at a time.
const char* firstLineBreak(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t x = 0;
            std::memcpy(&x, p, 8);
            // Bytes below 14 (CR and LF among them) are flagged; the lowest
            // flag is always a true one.
            const std::uint64_t low = (x - ones * 14) & ~x & highs;
            if (low == 0) {
                p += 8;
                continue;
            }
            p += std::countr_zero(low) / 8;
            if (*p == '\r' || *p == '\n') return p;
            ++p;  // a tab or another control byte
        }
    }
    while (p != end && *p != '\r' && *p != '\n') ++p;
    return p;
}

// Streams the lines of a file; a line ends at CR LF, LF or a lone CR, and a
// last line without an ending still counts.
class LineSource {
public:
    LineSource() = default;

    int open(const std::string& path) {
        // Filled by each read: no need to clear it first.
        if (!buffer_) buffer_.reset(new char[bufferSize]);
        data_ = buffer_.get();
        const int err = file_.open(path);
        if (err == 0) openStamp_ = file_.stamp();
        return err;
    }
    // Lines of bytes already in memory (read in place, never copied).
    void openMemory(std::string_view bytes) {
        memory_ = bytes;
        inMemory_ = true;
        data_ = bytes.data();
    }

    // The next line, valid until the next call; false at the end of the
    // file or on a read error (error() then says which). A line that lies
    // whole in the buffer is handed out in place, without a copy.
    bool next(std::string_view& out) {
        carry_.clear();
        bool carried = false;
        for (;;) {
            if (pos_ == len_ && !fill()) {
                if (!carried || carry_.empty() || error_ != 0) return false;
                out = carry_;
                return true;
            }
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                if (data_[pos_] == '\n') {
                    advance(1);
                    continue;
                }
            }
            const char* start = data_ + pos_;
            const char* end = data_ + len_;
            const char* stop = firstLineBreak(start, end);
            advance(static_cast<std::size_t>(stop - start));
            if (stop != end) {
                if (carried) {
                    carry_.append(start, stop);
                    out = carry_;
                } else {
                    out = std::string_view(start, static_cast<std::size_t>(stop - start));
                }
                skipLineFeed_ = *stop == '\r';
                advance(1);
                return true;
            }
            carry_.append(start, stop);
            carried = true;
        }
    }

    // True when no further line follows (false on a read error, so that the
    // next read reports it).
    bool atEnd() {
        for (;;) {
            if (pos_ == len_ && !fill()) return error_ == 0;
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                if (data_[pos_] == '\n') {
                    advance(1);
                    continue;
                }
            }
            return false;
        }
    }

    // The bytes read but not handed out yet, starting at a line's start;
    // empty when none are buffered. Taken ones are passed to consume().
    std::string_view buffered() {
        if (skipLineFeed_ && pos_ < len_) {
            skipLineFeed_ = false;
            if (data_[pos_] == '\n') advance(1);
        }
        if (skipLineFeed_) return {};
        return {data_ + pos_, len_ - pos_};
    }
    void consume(std::size_t n) { advance(n); }

    int error() const { return error_; }
    std::uint64_t size() const { return inMemory_ ? memory_.size() : file_.size(); }
    // Bytes of the file not read yet, judged by its size when opened.
    std::uint64_t remaining() const { return size() > consumed_ ? size() - consumed_ : 0; }
    // Bytes handed out so far, line endings included.
    std::uint64_t consumed() const { return consumed_; }
    // The file's stamp when it was opened, if it still has it: the bytes
    // read are the file's as it stands. Nullopt for bytes in memory.
    std::optional<FileStamp> unchangedStamp() const {
        if (inMemory_ || !openStamp_) return std::nullopt;
        const std::optional<FileStamp> now = file_.stamp();
        return now == openStamp_ ? now : std::nullopt;
    }

private:
    static constexpr std::size_t bufferSize = 64 * 1024;

    bool fill() {
        if (eof_ || error_ != 0) return false;
        if (inMemory_) {
            // The whole of it at once, then the end.
            eof_ = len_ != 0 || memory_.empty();
            if (eof_) return false;
            pos_ = 0;
            len_ = memory_.size();
            return true;
        }
        const std::ptrdiff_t n = file_.read(buffer_.get(), bufferSize);
        if (n < 0) {
            error_ = file_.error();
            if (error_ == 0) error_ = -1;
            return false;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
        return true;
    }

    void advance(std::size_t n) {
        pos_ += n;
        consumed_ += n;
    }

    InputFile file_;
    std::optional<FileStamp> openStamp_;
    std::unique_ptr<char[]> buffer_;
    const char* data_ = nullptr;  // the buffer, or the bytes in memory
    std::string_view memory_;
    bool inMemory_ = false;
    std::string carry_;  // a line that runs across the end of the buffer
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::uint64_t consumed_ = 0;
    bool eof_ = false;
    bool skipLineFeed_ = false;
    int error_ = 0;
};

const char* const pastEndText = "Input past end of file";
const char* const typeMismatchText = "Type mismatch";
const char* const overflowText = "Overflow";
const char* const subscriptText = "Subscript out of range";
const char* const notFoundText = "File not found";

// Fast forms of the two readers that a scores file uses for nearly every
// line. Each takes only the plain shapes the program writes and leaves
// everything else to the general readers, whose results they match exactly.
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// field: blanks, an optional "-", up to five digits, blanks.
std::optional<WholeRead> quickField(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && isBlankChar(line[i])) ++i;
    const bool negative = i < n && line[i] == '-';
    if (negative) ++i;
    const std::size_t first = i;
    int value = 0;
    while (i < n && i - first < 5 && line[i] >= '0' && line[i] <= '9') value = value * 10 + (line[i++] - '0');
    if (i == first) return std::nullopt;
    while (i < n && isBlankChar(line[i])) ++i;
    if (i != n) return std::nullopt;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return WholeRead{static_cast<Int16>(value), NumberError::none};
}

// decimal line: blanks, an optional sign, up to 15 digits with at most one
// point or comma, blanks. The digits as a whole number divided by a power of
// ten are both exact in a double, so the one division rounds exactly as a
// full decimal conversion does.
std::optional<RealRead> quickDecimal(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && isBlankChar(line[i])) ++i;
    bool negative = false;
    if (i < n && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    std::int64_t digits = 0;
    int count = 0;
    int places = -1;  // digits after the point; -1 before it
    for (; i < n; ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return std::nullopt;
            digits = digits * 10 + (c - '0');
            if (places >= 0) ++places;
        } else if ((c == '.' || c == ',') && places < 0) {
            places = 0;
        } else {
            break;
        }
    }
    if (count == 0) return std::nullopt;
    while (i < n && isBlankChar(line[i])) ++i;
    if (i != n) return std::nullopt;
    double v = static_cast<double>(digits);
    if (places > 0) v /= powerOfTen(places);
    const float f = static_cast<float>(negative ? -v : v);
    return RealRead{f == 0.0F ? 0.0F : f, NumberError::none};
}

// The ends of a game's four lines, each line's first CR or LF, which must be
// a CR LF; false when they are not so.
bool scanLineEnds(const char* begin, const char* end, const char* (&lineEnds)[4]) {
    const char* p = begin;
    for (const char*& lineEnd : lineEnds) {
        lineEnd = firstLineBreak(p, end);
        if (end - lineEnd < 2 || lineEnd[0] != '\r' || lineEnd[1] != '\n') return false;
        p = lineEnd + 2;
    }
    return true;
}

// The same, from the first 64 bytes at once where they hold the game.
bool gameLineEnds(const char* begin, const char* end, const char* (&lineEnds)[4]) {
#if defined(__SSE2__)
    if (end - begin >= 64) {
        // One bit per byte: the line breaks, and which of them are CRs.
        std::uint64_t breaks = 0;
        std::uint64_t crs = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16 * i));
            const auto cr = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            const auto lf = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
            breaks |= std::uint64_t{cr | lf} << (16 * i);
            crs |= std::uint64_t{cr} << (16 * i);
        }
        // The fourth CR; with its LF it must lie in the 64 bytes.
        std::uint64_t fourth = crs;
        fourth &= fourth - 1;
        fourth &= fourth - 1;
        fourth &= fourth - 1;
        const int last = fourth == 0 ? 64 : std::countr_zero(fourth);
        if (last < 63) {
            // Up to that LF every break is one of the four CRs or the byte
            // right after one of them, and each of those is an LF.
            const std::uint64_t four = crs & ((std::uint64_t{2} << last) - 1);
            const std::uint64_t upToLf = last == 62 ? ~std::uint64_t{0} : (std::uint64_t{4} << last) - 1;
            if ((breaks & upToLf) != (four | (four << 1)) || ((four << 1) & crs) != 0) return false;
            std::uint64_t rest = four;
            for (const char*& lineEnd : lineEnds) {
                lineEnd = begin + std::countr_zero(rest);
                rest &= rest - 1;
            }
            return true;
        }
        // The game runs past the 64 bytes.
    }
#endif
    return scanLineEnds(begin, end, lineEnds);
}

// A number line of a game as quickDecimal reads it: blanks, an optional
// sign, up to 15 digits with at most one point or comma, blanks, then the
// line's CR at `lineEnd`, which stops every loop here.
bool quickNumberLine(const char* p, const char* lineEnd, float& value) {
    while (isBlankChar(*p)) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    std::uint64_t digits = 0;
    int count = 0;
    while (static_cast<unsigned>(*p - '0') < 10U) {
        digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
        ++count;
    }
    int places = 0;
    if (*p == '.' || *p == ',') {
        ++p;
        while (static_cast<unsigned>(*p - '0') < 10U) {
            digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
            ++places;
        }
        count += places;
    }
    if (count == 0 || count > 15) return false;
    while (isBlankChar(*p)) ++p;
    if (p != lineEnd) return false;
    double v = static_cast<double>(digits);
    if (places > 0) v /= powerOfTen(places);
    const float f = static_cast<float>(negative ? -v : v);
    value = f == 0.0F ? 0.0F : f;
    return true;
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

// Reads one file of the set line by line in the forms of the layout tables;
// the first failure is kept as its description and every later read fails.
class FileReader {
public:
    // False (with the failure set) when the file cannot be opened.
    bool open(const std::string& path) {
        path_ = path;
        const int err = source_.open(path);
        if (err == 0) return true;
        failure_ = isNotFoundError(err) ? notFoundText : systemErrorText(err);
        return false;
    }
    // Bytes in memory; none is a missing file.
    bool openMemory(std::optional<std::string_view> bytes) {
        if (!bytes) {
            failure_ = notFoundText;
            return false;
        }
        source_.openMemory(*bytes);
        return true;
    }

    bool line(std::string_view& out) {
        if (failure_) return false;
        if (source_.next(out)) return true;
        failure_ = source_.error() != 0 ? ioErrorText(source_.error()) : pastEndText;
        return false;
    }

    std::optional<Int16> field() {
        if (!line(line_)) return std::nullopt;
        if (const std::optional<WholeRead> quick = quickField(line_)) return quick->value;
        return whole(readField(line_));
    }
    std::optional<Int16> decimalWhole() {
        if (!line(line_)) return std::nullopt;
        return whole(readDecimalLineWhole(line_));
    }
    std::optional<Int16> wholeLine() {
        if (!line(line_)) return std::nullopt;
        return whole(readWholeLine(line_));
    }
    std::optional<float> decimal() {
        if (!line(line_)) return std::nullopt;
        if (const std::optional<RealRead> quick = quickDecimal(line_)) return quick->value;
        const RealRead r = readDecimalLine(line_);
        if (!check(r.error)) return std::nullopt;
        return r.value;
    }
    std::optional<std::string> text() {
        if (!line(line_)) return std::nullopt;
        return std::string(line_);
    }
    // The text of the line read last.
    std::string_view lastLine() const { return line_; }
    // The same into a text that is already there, without a temporary.
    template <class Text>
    bool textInto(Text& out) {
        if (!line(line_)) return false;
        out.assign(line_);
        return true;
    }

    // A whole game in the shapes the program writes (a score other than 0,
    // every line ending in CR LF) straight from the bytes buffered, read as
    // quickField, the text reader and quickDecimal read its lines; false,
    // with nothing read, for anything else. `exact`: its four lines are
    // what a save writes of the game read (numbers with the separator of
    // expectSeparator).
    bool quickGame(Game& game, bool& exact) {
        if (failure_) return false;
        const std::string_view bytes = source_.buffered();
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        // Within a line its CR stops every loop below.
        const char* lineEnds[4];
        if (!gameLineEnds(begin, end, lineEnds)) return false;

        // Score: blanks, an optional "-", one to five digits, blanks.
        const char* p = begin;
        while (isBlankChar(*p)) ++p;
        const bool blankFirst = p != begin;
        const bool negativeScore = *p == '-';
        if (negativeScore) ++p;
        const char* const digits = p;
        int score = 0;
        int scoreDigits = 0;
        while (static_cast<unsigned>(*p - '0') < 10U && scoreDigits < 5) {
            score = score * 10 + (*p++ - '0');
            ++scoreDigits;
        }
        if (scoreDigits == 0) return false;
        const char* const digitsEnd = p;
        while (isBlankChar(*p)) ++p;
        if (p != lineEnds[0]) return false;
        if (negativeScore) score = -score;
        if (score == 0 || score < -32768 || score > 32767) return false;
        // As a save writes it: no blank and no leading zero.
        bool linesExact = !blankFirst && digitsEnd == lineEnds[0] && *digits != '0';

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
        game.score = static_cast<Int16>(score);
        if (end - dateStart >= static_cast<std::ptrdiff_t>(DateText::shortest)) {
            game.date.assignFromBuffer(dateStart, dateLength);
        } else {
            game.date.assign(dateStart, dateLength);
        }
        game.slope = values[0];
        game.rating = values[1];
        const auto taken = static_cast<std::size_t>(lineEnds[3] + 2 - begin);
        source_.consume(taken);
        quickBytes_ += taken;
        exact = linesExact;
        return true;
    }
    // The decimal separator that quickGame's exact test writes numbers with.
    void expectSeparator(char separator) { numbers_ = NumberLines(separator); }
    // Bytes taken by quickGame so far.
    std::uint64_t quickBytes() const { return quickBytes_; }
    std::uint64_t consumed() const { return source_.consumed(); }
    const std::string& path() const { return path_; }
    std::optional<FileStamp> unchangedStamp() const { return source_.unchangedStamp(); }

    void fail(std::string description) {
        if (!failure_) failure_ = std::move(description);
    }
    const std::optional<std::string>& failure() const { return failure_; }
    bool atEnd() { return source_.atEnd(); }
    // Whether a line with anything in it is left; the empty lines a file
    // may end with are passed over. A read error is the failure.
    bool contentFollows() {
        std::string_view rest;
        while (!failure_ && source_.next(rest)) {
            if (!rest.empty()) return true;
        }
        if (source_.error() != 0) fail(ioErrorText(source_.error()));
        return false;
    }
    std::uint64_t remaining() const { return source_.remaining(); }

private:
    bool check(NumberError e) {
        if (e == NumberError::none) return true;
        fail(e == NumberError::overflow ? overflowText : typeMismatchText);
        return false;
    }
    std::optional<Int16> whole(const WholeRead& r) {
        if (!check(r.error)) return std::nullopt;
        return r.value;
    }

    LineSource source_;
    NumberLines numbers_;
    std::string path_;
    std::string_view line_;
    std::uint64_t quickBytes_ = 0;
    std::optional<std::string> failure_;
};

void reportLoadFailure(Messenger& messenger, const std::string& fileName, const std::string& description) {
    Message m;
    m.text = description + " error occured while loading file " + fileName +
             "! The data in this file is corrupt and unreliable.";
    m.title = "Error!";
    m.icon = Icon::stop;
    m.buttons = Buttons::ok;
    messenger.show(m);
}

// Lists at the sizes known, otherwise the earlier ones, and no players: a
// league that no later code can trip over.
void becomeLeagueWithoutPlayers(LeagueData& league, std::optional<Int16> players, std::optional<Int16> games) {
    league.maxPlayers = players ? *players : (league.maxPlayers >= 1 ? league.maxPlayers : Int16{1});
    league.gamesPerPlayer = games ? *games : (league.gamesPerPlayer >= 1 ? league.gamesPerPlayer : Int16{6});
    league.createLists();
    league.highestPlayer = 0;
}

// Stores what was read; false when nothing was (the file ends or is damaged
// there), which ends the reading of that file.
template <class T, class V>
bool take(std::optional<V> read, T& into) {
    if (!read) return false;
    into = std::move(*read);
    return true;
}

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

std::string playersText(int count) { return std::to_string(count) + (count == 1 ? " player" : " players"); }

// Lines beyond the players a file is read for would be gone with the next
// save: they make the file damaged. `whose` says where the count comes from.
void takeNothingMore(FileReader& in, int players, std::string_view whose) {
    if (in.contentFollows()) in.fail("Lines after the " + playersText(players) + std::string(whose));
}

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
    if (!take(in.decimal(), league.handicapFraction)) return;

    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!take(in.text(), league.player(p).name)) return;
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
    in.expectSeparator(league.regional.decimalSeparator);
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
        // A count never reserves more than the rest of the file could hold
        // (a game takes more than four bytes).
        games.reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), in.remaining() / 4 + 1)));
        bool ended = false;
        Game spare;  // where the games after an empty slot are read and dropped
        for (int g = 1; g <= n; ++g) {
            if (!ended) {
                // Nearly every game: straight from the buffer.
                Game& quick = games.emplace_back();
                bool quickExact = false;
                if (in.quickGame(quick, quickExact)) {
                    linesExact = linesExact && quickExact;
                    ratingOfOne(quick);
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
            if (whole) written(true);  // a date is written as it was read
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
            in.consumed() == lineBytes + in.quickBytes();
    // The names file's count governs the blocks: a block or bytes beyond
    // them belong to no player this load knows of.
    takeNothingMore(in, league.highestPlayer, " of " + displayName(league.leagueName, namesExtension));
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

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// Whether a line of the settings file is text: UTF-8 without control bytes
// other than tabs. UTF-16 (NUL bytes, its byte order mark) or other bytes are
// no settings of ours, and are never read as some other settings.
bool isSettingsText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
        const std::size_t n = utf8SequenceLength(line, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A few short lines; anything much larger is not one.
constexpr std::uint64_t settingsFileBound = 64 * 1024;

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
        if (!isSettingsText(*line)) {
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
        }
    }
}

// ---------------------------------------------------------------- writing

// Collects lines and hands them to the file in large pieces; the first
// error stops all further writing.
class LineWriter {
public:
    explicit LineWriter(AtomicFile& out) : out_(out) {}

    void line(std::string_view text) {
        char* p = room(text.size() + 2);
        if (!text.empty()) std::memcpy(p, text.data(), text.size());
        done(endLine(p + text.size()));
    }

    // A line built in place: room for n bytes, then done() with its end.
    char* room(std::size_t n) { return buffer_.room(n); }
    void done(const char* end) { buffer_.done(end); }
    static char* endLine(char* p) {
        p[0] = '\r';
        p[1] = '\n';
        return p + 2;
    }

    // Writes the rest, pushes it to the disk and closes: 0 or the error.
    int finish() {
        buffer_.drain();
        return out_.finish();
    }

private:
    AtomicFile& out_;
    BlockBuffer buffer_{64 * 1024, [this](std::string_view block) { out_.write(block); }};
};

void writeNames(const LeagueData& league, LineWriter& w) {
    const char sep = league.regional.decimalSeparator;
    w.line(printForm(league.maxPlayers, sep));
    w.line(printForm(league.gamesPerPlayer, sep));
    w.line(printForm(league.reservedValue, sep));
    w.line(printForm(league.highestPlayer, sep));
    w.line(printForm(league.defaultRating, sep));
    w.line(printForm(league.defaultSlope, sep));
    w.line(league.pageHeading);
    w.line(printForm(league.handicapFraction, sep));
    for (int p = 1; p <= league.highestPlayer; ++p) w.line(league.playerName(p));
    for (int p = 1; p <= league.highestPlayer; ++p) {
        w.line(printForm(league.validPlayer(p) ? league.player(p).maxIndex : 0.0F, sep));
    }
}

// Ratings and slopes repeat from game to game: the plain text of each
// distinct value is worked out once and then copied. `out` must have room
// for sizeof(Entry::text) bytes more than the text.
class PlainTexts {
public:
    char* put(char* out, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        Entry& e = table_[(bits * 0x9E3779B1U) >> (32 - tableBits)];
        if (e.size != empty && e.bits == bits) {
            std::memcpy(out, e.text, sizeof e.text);
            return out + e.size;
        }
        char* const end = putPlainText(out, value);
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
    std::array<Entry, std::size_t{1} << tableBits> table_{};
};

void writeScores(const LeagueData& league, LineWriter& w) {
    const char sep = league.regional.decimalSeparator;
    PlainTexts texts;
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
            char* const start = w.room(g.date.size() + DateText::shortest + 3 * maxNumberText + 8);
            char* q = LineWriter::endLine(putPlainText(start, g.score));
            q = LineWriter::endLine(g.date.putInto(q));
            if (sep == '.') {
                // The print form with a point: the plain text between blanks,
                // a "-" in place of the first.
                char* const text = q + 1;
                char* const end = texts.put(text, g.slope);
                if (*text == '-') {
                    std::memmove(q, text, static_cast<std::size_t>(end - text));
                    q = end - 1;
                } else {
                    *q = ' ';
                    q = end;
                }
                *q++ = ' ';
            } else {
                const std::string slope = printForm(g.slope, sep);
                std::memcpy(q, slope.data(), slope.size());
                q += slope.size();
            }
            q = LineWriter::endLine(q);
            w.done(LineWriter::endLine(texts.put(q, g.rating)));
        }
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
}

FileError fileError(const std::string& fileName, const std::string& path, int err) {
    return FileError{fileName, path, ioErrorText(err)};
}

bool always(const LeagueData&) { return true; }
bool whenKept(const LeagueData& league) { return league.keepsSettingsFile(); }

struct SetFile {
    std::string_view extension;
    void (*write)(const LeagueData&, LineWriter&);
    bool (*wanted)(const LeagueData&);
};
constexpr std::array<SetFile, 4> savedFiles{{
    {namesExtension, writeNames, always},
    {scoresExtension, writeScores, always},
    {todayExtension, writeToday, always},
    {settingsExtension, writeSettings, whenKept},
}};

}  // namespace

std::string leagueFilePath(const LeagueData& league, std::string_view extension) {
    return resolvedPath(league.dataDir, league.leagueName + upperAscii(extension));
}

// ---------------------------------------------------------------- loading

namespace {

// The three files in load order; `open(reader, extension)` opens one.
template <typename Open>
void readLeagueSet(LeagueData& league, Messenger& messenger, Open open) {
    league.damagedFiles.clear();
    league.keptOriginals.clear();
    auto damaged = [&](std::string_view extension, const std::string& description) {
        league.damagedFiles.emplace_back(extension);
        reportLoadFailure(messenger, displayName(league.leagueName, extension), description);
    };
    {
        FileReader in;
        if (open(in, namesExtension)) {
            readNamesFile(league, in);
        } else {
            becomeLeagueWithoutPlayers(league, std::nullopt, std::nullopt);
        }
        if (in.failure()) damaged(namesExtension, *in.failure());
    }
    {
        league.loadedScores = {};
        FileReader in;
        bool exact = false;
        if (open(in, scoresExtension)) readScoresFile(league, in, exact);
        if (in.failure()) {
            damaged(scoresExtension, *in.failure());
        } else if (const std::optional<FileStamp> stamp = exact ? in.unchangedStamp() : std::nullopt) {
            league.loadedScores = {true,
                                   in.path(),
                                   *stamp,
                                   league.regional.decimalSeparator,
                                   league.highestPlayer,
                                   league.seasonLowGross,
                                   league.seasonLowGrossPlayer,
                                   league.seasonLowNet,
                                   league.seasonLowNetPlayer};
        }
    }
    {
        league.todayLowGross = league.todayLowNet = noScore;
        league.todayLowGrossPlayer = league.todayLowNetPlayer = 0;
        FileReader in;
        if (open(in, todayExtension)) readTodayFile(league, in);
        if (in.failure()) damaged(todayExtension, *in.failure());
    }
    {
        // No settings file: a classic league, also after a league that had one.
        league.clearLeagueSettings();
        FileReader in;
        if (open(in, settingsExtension)) {
            league.settingsFile = true;
            readSettingsFile(league, in);
        }
        if (in.failure() && *in.failure() != notFoundText) damaged(settingsExtension, *in.failure());
    }
}

}  // namespace

// ---------------------------------------------------------------- the committed set

namespace {

// Every file that belongs to a league, as the commit moves them.
constexpr std::array<std::string_view, 5> memberExtensions{namesExtension, scoresExtension, todayExtension,
                                                           settingsExtension, historyExtension};

std::string baseName(const std::string& path) { return path.substr(directoryOf(path).size()); }

// A bare file name: no directory in it, nothing that climbs out of one.
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The extension of one of this league's files named `name`, or nullopt.
std::optional<std::string_view> memberExtension(std::string_view name, const std::string& leagueName) {
    if (!isBareName(name) || name.size() <= leagueName.size() ||
        !equalsIgnoringAsciiCase(name.substr(0, leagueName.size()), leagueName)) {
        return std::nullopt;
    }
    for (std::string_view extension : memberExtensions) {
        if (equalsIgnoringAsciiCase(name.substr(leagueName.size()), extension)) return extension;
    }
    return std::nullopt;
}

// Whether `name` is a temporary of that stem: the stem itself, or the stem
// with a unique ending (-4711-2), letter case ignored.
bool isTemporaryOf(std::string_view name, std::string_view stem) {
    if (name.size() < stem.size() || !equalsIgnoringAsciiCase(name.substr(0, stem.size()), stem)) return false;
    const std::string_view rest = name.substr(stem.size());
    if (rest.empty()) return true;
    if (rest.front() != '-' || rest.size() < 2) return false;
    return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// Where a league file's temporaries may lie: beside its name, and for a
// league file that is a link, beside the file the link names.
struct TempPlace {
    std::string dir;     // the temporary's directory
    std::string target;  // what it is renamed over
    std::string base;    // the name its temporaries start with
};
std::vector<TempPlace> tempPlaces(const std::string& dir, const std::string& fileName) {
    std::vector<TempPlace> places{{dir, dir + fileName, fileName}};
    const std::string real = linkTarget(dir + fileName);
    if (real != dir + fileName) places.push_back({directoryOf(real), real, baseName(real)});
    return places;
}

// The stems of a league file's temporaries: a save's, a copy's, and for the
// history the temporary the history has always been built in.
std::vector<std::string> tempStems(const std::string& base, std::string_view extension, const std::string& leagueName) {
    std::vector<std::string> stems{base + std::string(saveTempSuffix), base + ".copying"};
    if (extension == historyExtension) stems.push_back(displayName(leagueName, historyTempExtension));
    return stems;
}

// The temporaries of that stem in `dir`.
std::vector<std::string> namesStartingWith(const std::string& dir, const std::string& stem) {
    std::vector<std::string> found;
    for (const std::string& name : listFilesWithExtension(dir, "")) {
        if (isTemporaryOf(name, stem)) found.push_back(name);
    }
    return found;
}

// One line of a commit marker: a league file, and the temporary that takes
// its name, or none when the file goes.
struct MarkerItem {
    std::string file;  // bare name, in the data directory
    std::string temp;  // bare name; empty: the file is removed
};

// The marker of a commit that was cut off, read and checked; nothing in it
// is followed unless every line names this league's own file and a
// temporary of it.
struct Marker {
    std::optional<std::string> name;  // as on disk, when there is one
    std::vector<MarkerItem> items;
    std::string damage;  // why it is not followed; empty: sound
};

constexpr std::size_t markerLimit = 4096;

Marker readMarker(const std::string& dir, const std::string& leagueName) {
    Marker m;
    m.name = findFileIgnoringCase(dir, leagueName + std::string(commitExtension));
    if (!m.name) return m;
    const std::string path = dir + *m.name;
    if (!isPlainFile(path)) {
        m.damage = "it is not a plain file";
        return m;
    }
    InputFile in;
    std::string bytes(markerLimit + 1, '\0');
    std::size_t got = 0;
    if (const int err = in.open(path); err != 0) {
        m.damage = ioErrorText(err);
        return m;
    }
    for (std::ptrdiff_t n = 0; got < bytes.size(); got += static_cast<std::size_t>(n)) {
        n = in.read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            m.damage = ioErrorText(in.error() != 0 ? in.error() : -1);
            return m;
        }
        if (n == 0) break;
    }
    if (got > markerLimit) {
        m.damage = "it is too long";
        return m;
    }
    bytes.resize(got);
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        const std::string_view file = line.substr(0, tab);
        // An older version's marker names only the files; their temporaries
        // carry the plain suffix.
        const std::string legacy = std::string(file) + std::string(saveTempSuffix);
        const std::string_view temp = tab == std::string_view::npos ? std::string_view(legacy) : line.substr(tab + 1);
        const std::optional<std::string_view> extension = memberExtension(file, leagueName);
        bool known = extension && (temp.empty() || isBareName(temp));
        if (known && !temp.empty()) {
            known = false;
            for (const TempPlace& place : tempPlaces(dir, std::string(file))) {
                for (const std::string& stem : tempStems(place.base, *extension, leagueName)) {
                    known = known || isTemporaryOf(temp, stem);
                }
            }
        }
        for (const MarkerItem& seen : m.items) known = known && !equalsIgnoringAsciiCase(seen.file, file);
        if (known && !temp.empty()) {
            for (const TempPlace& place : tempPlaces(dir, std::string(file))) {
                const std::string found = place.dir + std::string(temp);
                std::error_code ec;
                if (std::filesystem::exists(std::filesystem::symlink_status(found, ec)) && !isPlainFile(found)) {
                    m.damage = std::string(temp) + " is not a plain file";
                    m.items.clear();
                    return m;
                }
            }
        }
        if (!known) {
            m.damage = "it names \"" + std::string(line.substr(0, 200)) + "\", which is no file of " + leagueName;
            m.items.clear();
            return m;
        }
        m.items.push_back({std::string(file), std::string(temp)});
    }
    if (m.items.empty()) m.damage = "it is empty";
    return m;
}

// Where an item's temporary lies now as a plain file: the place, or nullopt
// when it is gone (it was renamed already).
std::optional<TempPlace> tempInPlace(const std::string& dir, const MarkerItem& item) {
    for (const TempPlace& place : tempPlaces(dir, item.file)) {
        if (isPlainFile(place.dir + item.temp)) return place;
    }
    return std::nullopt;
}

}  // namespace

CommittedSet committedSet(const std::string& dir, const std::string& leagueName) {
    CommittedSet set;
    for (std::string_view extension : memberExtensions) {
        set.files.push_back({extension, resolvedPath(dir, displayName(leagueName, extension))});
    }
    const Marker marker = readMarker(dir, leagueName);
    if (!marker.damage.empty()) {
        set.damage = markerDamageText(*marker.name, marker.damage);
        return set;
    }
    for (const MarkerItem& item : marker.items) {
        const std::optional<std::string_view> extension = memberExtension(item.file, leagueName);
        for (CommittedSet::File& f : set.files) {
            if (f.extension != *extension) continue;
            if (item.temp.empty()) {
                f.path.reset();
            } else if (const std::optional<TempPlace> place = tempInPlace(dir, item)) {
                f.path = place->dir + item.temp;
            } else {
                f.path = dir + item.file;
            }
        }
    }
    return set;
}

std::optional<std::string> CommittedSet::path(std::string_view extension) const {
    for (const File& f : files) {
        if (f.extension == extension) return f.path;
    }
    return std::nullopt;
}

std::string markerDamageText(const std::string& markerName, const std::string& what) {
    return "The commit marker " + markerName + " was not followed: " + what;
}

// ---------------------------------------------------------------- loading

void loadLeagueFile(LeagueData& league, Messenger& messenger) {
    if (holdsLeagueLock(league.dataDir, league.leagueName)) {
        // The holder finishes or clears what a cut-off save left, and then
        // reads the files in place: nobody else commits while it holds them.
        MarkerSetAside setAside;
        if (std::optional<FileError> e =
                recoverInterruptedSave(league.dataDir, league.leagueName, realFileOps(), &setAside)) {
            reportLoadFailure(messenger, e->fileName, e->reason);
        }
        if (!setAside.name.empty()) reportLoadFailure(messenger, setAside.name, setAside.what);
        readLeagueSet(league, messenger, [&](FileReader& in, std::string_view extension) {
            return in.open(leagueFilePath(league, extension));
        });
        return;
    }
    // Anyone else only reads, and changes nothing: under the commit lock,
    // the league as its last commit left it, new files not yet renamed included.
    CommitLock lock;
    if (!lock.acquire(league.dataDir, league.leagueName, CommitLock::Mode::shared)) {
        reportLoadFailure(messenger, league.leagueName + commitLockExtension, lock.refusal());
    }
    const CommittedSet set = committedSet(league.dataDir, league.leagueName);
    if (!set.damage.empty()) {
        reportLoadFailure(messenger, league.leagueName + std::string(commitExtension), set.damage);
    }
    readLeagueSet(league, messenger, [&](FileReader& in, std::string_view extension) {
        const std::optional<std::string> path = set.path(extension);
        return path ? in.open(*path) : in.openMemory(std::nullopt);
    });
}

void loadLeagueFromMemory(LeagueData& league, const LeagueBytes& bytes, Messenger& messenger) {
    readLeagueSet(league, messenger, [&](FileReader& in, std::string_view extension) {
        return in.openMemory(extension == namesExtension    ? bytes.names
                             : extension == scoresExtension ? bytes.scores
                             : extension == todayExtension  ? bytes.today
                                                            : bytes.settings);
    });
}

std::vector<Message> loadLeagueFileCollect(LeagueData& league) {
    class Collector : public Messenger {
    public:
        Answer show(const Message& message) override {
            messages.push_back(message);
            return Answer::ok;
        }
        std::vector<Message> messages;
    } collector;
    loadLeagueFile(league, collector);
    return std::move(collector.messages);
}

// ---------------------------------------------------------------- recovery

namespace {

// A free name for a kept copy: `stem`, then stem-2, stem-3, ...
template <typename Try>
int keepUnder(const std::string& stem, Try put) {
    int err = 0;
    for (int i = 1; i < 1000; ++i) {
        const std::string name = i == 1 ? stem : stem + "-" + std::to_string(i);
        if (fileExists(name) || directoryExists(name)) continue;
        err = put(name);
        if (!isExistsError(err)) return err;
    }
    return err;
}

// Removes the plain-file temporaries of every league file that no commit
// stands behind; anything else under such a name is not ours and stays.
std::optional<FileError> clearLeftovers(const std::string& dir, const std::string& leagueName, FileOps& ops) {
    std::optional<FileError> failure;
    auto remove = [&](const std::string& fileName, const std::string& path) {
        if (!isPlainFile(path)) return;
        const int err = ops.remove(path);
        if (err != 0 && !isNotFoundError(err) && !failure) failure = fileError(fileName, path, err);
    };
    for (std::string_view extension : memberExtensions) {
        const std::string name = displayName(leagueName, extension);
        const std::string onDisk = baseName(resolvedPath(dir, name));
        for (const TempPlace& place : tempPlaces(dir, onDisk)) {
            for (const std::string& stem : tempStems(place.base, extension, leagueName)) {
                for (const std::string& leftover : namesStartingWith(place.dir, stem))
                    remove(name, place.dir + leftover);
            }
        }
    }
    const std::string markerName = leagueName + std::string(commitExtension);
    for (const std::string& leftover : namesStartingWith(dir, markerName + std::string(saveTempSuffix))) {
        remove(markerName, dir + leftover);
    }
    return failure;
}

}  // namespace

std::optional<FileError> recoverInterruptedSave(const std::string& dataDir, const std::string& leagueName, FileOps& ops,
                                                MarkerSetAside* setAside) {
    LeagueLock holder;
    if (!holder.acquire(dataDir, leagueName)) {
        return FileError{leagueName + lockExtension, dataDir + leagueName + lockExtension, holder.refusal()};
    }
    CommitLock lock;
    if (!lock.acquire(dataDir, leagueName, CommitLock::Mode::exclusive)) {
        return FileError{leagueName + commitLockExtension, dataDir + leagueName + commitLockExtension, lock.refusal()};
    }
    const Marker marker = readMarker(dataDir, leagueName);
    if (marker.name && !marker.damage.empty()) {
        // Not followed, and kept for whoever wants to look at it; the
        // league stays as the files in place have it.
        const std::string path = dataDir + *marker.name;
        std::string kept;
        const int err = keepUnder(path + ".damaged", [&](const std::string& name) {
            kept = name;
            return ops.renameNoReplace(path, name);
        });
        const std::string what = markerDamageText(*marker.name, marker.damage);
        if (err != 0) return FileError{*marker.name, path, what + "; it could not be moved aside: " + ioErrorText(err)};
        if (setAside != nullptr) *setAside = {*marker.name, kept, what + "; it is kept as " + kept};
        return clearLeftovers(dataDir, leagueName, ops);
    }
    if (marker.name) {
        std::optional<FileError> failure;
        for (const MarkerItem& item : marker.items) {
            int err = 0;
            std::string path = dataDir + item.file;
            if (item.temp.empty()) {
                if (fileExists(path) || isPlainFile(path)) err = ops.remove(path);
            } else if (const std::optional<TempPlace> place = tempInPlace(dataDir, item)) {
                path = place->target;
                err = ops.rename(place->dir + item.temp, place->target);
            }
            if (err != 0 && !isNotFoundError(err) && !failure) failure = fileError(item.file, path, err);
        }
        // A move that failed keeps the marker and everything for the next try.
        if (failure) return failure;
    }
    if (std::optional<FileError> e = clearLeftovers(dataDir, leagueName, ops)) return e;
    // The marker goes only when every file of the set is in place.
    if (marker.name) {
        if (const int err = ops.remove(dataDir + *marker.name); err != 0 && !isNotFoundError(err)) {
            return fileError(*marker.name, dataDir + *marker.name, err);
        }
    }
    return std::nullopt;
}

namespace {

// The date of a kept copy's name: 2026-12-12 from today's 12-12-2026.
std::string keptCopyDate(const std::string& today) {
    if (today.size() == 10 && today[2] == '-' && today[5] == '-') {
        return today.substr(6, 4) + "-" + today.substr(0, 2) + "-" + today.substr(3, 2);
    }
    return today;
}

// Copies the bytes of `from` to a new file `to`, which must not exist yet,
// no more readable than `from`.
int copyToNewFile(const std::string& from, const std::string& to, FileOps& ops) {
    AtomicFile out(to, ops, {}, AtLink::replace);
    if (const int err = copyIntoTemporary(from, out); err != 0) return err;
    return out.commitNew();
}

}  // namespace

int copyIntoTemporary(const std::string& from, AtomicFile& out) {
    InputFile in;
    if (const int err = in.open(from); err != 0) return err;
    out.permissionsFrom(from);
    if (const int err = out.open(); err != 0) return err;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const std::ptrdiff_t n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const int err = in.error() != 0 ? in.error() : -1;
            out.discard();
            return err;
        }
        if (n == 0) break;
        if (const int err = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))); err != 0) {
            return err;
        }
    }
    return out.finish();
}

std::optional<FileError> keepDamagedOriginals(LeagueData& league, FileOps& ops) {
    while (!league.damagedFiles.empty()) {
        const std::string extension = league.damagedFiles.front();
        const std::string name = displayName(league.leagueName, extension);
        const std::string path = leagueFilePath(league, extension);
        if (fileExists(path)) {
            // Beside the league, never over an earlier kept copy.
            const std::string stem = league.dataDir + baseName(path) + ".damaged-" + keptCopyDate(league.today);
            const int err = keepUnder(stem, [&](const std::string& copy) {
                const int e = copyToNewFile(path, copy, ops);
                if (e == 0) league.keptOriginals.push_back(copy);
                return e;
            });
            if (err != 0) return fileError(name, path, err);
        }
        league.damagedFiles.erase(league.damagedFiles.begin());
    }
    return std::nullopt;
}

Message keptOriginalMessage(const std::string& leagueName, const std::string& keptPath) {
    const std::string kept = keptPath.substr(directoryOf(keptPath).size());
    const std::string file = kept.substr(0, kept.find(".damaged"));
    return {"The file " + file + " of " + leagueName +
                " could not be read whole, and Scorvale has now saved what it could read. The file as it was "
                "is kept unchanged in " +
                keptPath + ".",
            "Damaged file kept", Icon::information, Buttons::ok};
}

void tellKeptOriginals(LeagueData& league, Messenger& messenger) {
    for (const std::string& kept : league.keptOriginals) messenger.show(keptOriginalMessage(league.leagueName, kept));
    league.keptOriginals.clear();
}

// ---------------------------------------------------------------- saving

namespace {

// Whether the scores file on disk holds what writeScores would write now,
// given games as loaded: it was read exactly, nothing it holds has changed
// since, and it is still the very file that was read.
bool scoresFileStands(const LeagueData& league) {
    const LeagueData::LoadedScores& loaded = league.loadedScores;
    if (!loaded.exact || loaded.highestPlayer != league.highestPlayer ||
        loaded.decimalSeparator != league.regional.decimalSeparator || loaded.seasonLowGross != league.seasonLowGross ||
        loaded.seasonLowGrossPlayer != league.seasonLowGrossPlayer || loaded.seasonLowNet != league.seasonLowNet ||
        loaded.seasonLowNetPlayer != league.seasonLowNetPlayer) {
        return false;
    }
    if (league.highestPlayer != 0 && !league.validPlayer(league.highestPlayer)) return false;
    const std::string path = leagueFilePath(league, scoresExtension);
    if (path != loaded.path) return false;
    const std::optional<FileStamp> now = fileStamp(path);
    return now && *now == loaded.stamp;
}

// Copies the records of the history before today's; 0 or the read error.
int copyEarlierRecords(const std::string& historyPath, const std::string& today, LineWriter& w) {
    LineSource history;
    const int openErr = history.open(historyPath);
    if (openErr != 0) return isNotFoundError(openErr) ? 0 : openErr;
    // A history of 8 bytes or less holds no record.
    if (history.size() <= 8) return 0;
    const std::string todayLine = today + ":";
    std::string_view line;
    // Records of three lines; today's record and all after it go. A last
    // record cut short is copied as it stands.
    while (history.next(line)) {
        if (equalsIgnoringAsciiCase(line, todayLine)) break;
        w.line(line);
        for (int i = 0; i < 2 && history.next(line); ++i) w.line(line);
    }
    return history.error();
}

// One file a save puts in place, written to its temporary.
struct Target {
    std::string name, finalPath;
    std::unique_ptr<AtomicFile> file;
};

// The history with today's record last, built in its temporary GOLF.TEM;
// nullopt while there is no low gross score for today (the history stays).
std::optional<FileError> writeHistory(const LeagueData& league, FileOps& ops, std::vector<Target>& targets) {
    if (league.todayLowGross == noScore) return std::nullopt;
    Target t;
    t.name = displayName(league.leagueName, historyExtension);
    t.finalPath = leagueFilePath(league, historyExtension);
    const std::string tempName = displayName(league.leagueName, historyTempExtension);
    t.file = std::make_unique<AtomicFile>(t.finalPath, ops, tempName);
    // A new history is no more readable than the league's other files.
    if (!fileExists(t.finalPath)) t.file->permissionsFrom(leagueFilePath(league, namesExtension));
    const std::string tempPath = directoryOf(t.file->targetPath()) + tempName;

    if (const int err = t.file->open(); err != 0) return fileError(tempName, tempPath, err);
    LineWriter w(*t.file);
    // The history is closed again before it is replaced.
    if (const int readErr = copyEarlierRecords(t.finalPath, league.today, w); readErr != 0) {
        t.file->discard();
        return fileError(t.name, t.finalPath, readErr);
    }
    w.line(league.today + ":");
    w.line("Lowest gross score=" + signedText(league.todayLowGross) + " earned by " +
           league.playerName(league.todayLowGrossPlayer));
    w.line("Lowest net score=" + signedText(league.todayLowNet) + " earned by " +
           league.playerName(league.todayLowNetPlayer));
    if (const int err = w.finish(); err != 0) return fileError(tempName, tempPath, err);
    targets.push_back(std::move(t));
    return std::nullopt;
}

std::optional<FileError> commitTargets(const LeagueData& league, std::vector<Target>& targets, FileOps& ops) {
    std::vector<CommitItem> items;
    for (Target& t : targets) items.push_back({t.name, t.finalPath, t.file.get()});
    return commitFileSet(league.dataDir, league.leagueName, items, ops);
}

// The lock a save holds while it runs: the program's own when it has the
// league open, taken for the save otherwise.
std::optional<FileError> holdForSave(LeagueLock& holder, const LeagueData& league) {
    if (holder.acquire(league.dataDir, league.leagueName)) return std::nullopt;
    const std::string name = league.leagueName + lockExtension;
    return FileError{name, league.dataDir + name, holder.refusal()};
}

}  // namespace

std::optional<FileError> saveLeagueFile(LeagueData& league, FileOps& ops) {
    return saveLeagueFile(league, SavedGames::changed, LowScoreHistory::asItIs, ops);
}

std::optional<FileError> saveLeagueFile(LeagueData& league, SavedGames games, FileOps& ops) {
    return saveLeagueFile(league, games, LowScoreHistory::asItIs, ops);
}

std::optional<FileError> saveLeagueFile(LeagueData& league, SavedGames games, LowScoreHistory history, FileOps& ops) {
    LeagueLock holder;
    if (std::optional<FileError> e = holdForSave(holder, league)) return e;
    // A save left half done must not mix with this one; a marker planted
    // since the load is kept aside and told of as a kept original.
    MarkerSetAside setAside;
    if (std::optional<FileError> e = recoverInterruptedSave(league.dataDir, league.leagueName, ops, &setAside)) {
        return e;
    }
    if (!setAside.keptPath.empty()) league.keptOriginals.push_back(setAside.keptPath);
    // What a damaged load could not read is still on disk: it stays.
    if (std::optional<FileError> e = keepDamagedOriginals(league, ops)) return e;
    // A scores file that would be written again byte for byte stays as it
    // is: a large league's save is mostly that file.
    const bool scoresStand = games == SavedGames::asLoaded && scoresFileStands(league);

    std::vector<Target> targets;
    for (const SetFile& f : savedFiles) {
        if (!f.wanted(league)) continue;
        if (scoresStand && f.extension == scoresExtension) continue;
        Target t;
        t.name = displayName(league.leagueName, f.extension);
        t.finalPath = leagueFilePath(league, f.extension);
        t.file = std::make_unique<AtomicFile>(t.finalPath, ops);
        int err = t.file->open();
        if (err == 0) {
            LineWriter w(*t.file);
            f.write(league, w);
            err = w.finish();
        }
        // The temporaries written so far go with the AtomicFiles.
        if (err != 0) return fileError(t.name, t.finalPath, err);
        targets.push_back(std::move(t));
    }
    if (history == LowScoreHistory::updated) {
        if (std::optional<FileError> e = writeHistory(league, ops, targets)) return e;
    }
    // The scores file read is replaced now, whatever comes of the commit.
    if (!scoresStand) league.loadedScores = {};
    return commitTargets(league, targets, ops);
}

std::optional<FileError> updateLowScoreHistory(const LeagueData& league, FileOps& ops) {
    LeagueLock holder;
    if (std::optional<FileError> e = holdForSave(holder, league)) return e;
    if (std::optional<FileError> e = recoverInterruptedSave(league.dataDir, league.leagueName, ops)) return e;
    std::vector<Target> targets;
    if (std::optional<FileError> e = writeHistory(league, ops, targets)) return e;
    if (targets.empty()) return std::nullopt;
    return commitTargets(league, targets, ops);
}

std::optional<FileError> commitFileSet(const std::string& dir, const std::string& leagueName,
                                       const std::vector<CommitItem>& items, FileOps& ops) {
    const std::string markerName = leagueName + std::string(commitExtension);
    const std::string markerPath = dir + markerName;
    // Readers wait the moment the renames take, and never see half of them.
    CommitLock lock;
    if (!lock.acquire(dir, leagueName, CommitLock::Mode::exclusive)) {
        return FileError{leagueName + commitLockExtension, dir + leagueName + commitLockExtension, lock.refusal()};
    }
    // From the moment the marker exists the new set counts as written.
    {
        AtomicFile marker(markerPath, ops, {}, AtLink::replace);
        int err = marker.open();
        if (err == 0) {
            LineWriter w(marker);
            for (const CommitItem& item : items) {
                w.line(baseName(item.path) + "\t" + (item.file != nullptr ? baseName(item.file->tempPath()) : ""));
            }
            err = w.finish();
        }
        if (err == 0) err = marker.commit();
        if (err != 0) return fileError(markerName, markerPath, err);
    }

    for (const CommitItem& item : items) {
        // A failure here leaves the marker: the holder's next load or save
        // finishes the move.
        int e = 0;
        if (item.file != nullptr) {
            e = ops.rename(item.file->tempPath(), item.file->targetPath());
        } else if (fileExists(item.path) || isPlainFile(item.path)) {
            e = ops.remove(item.path);
            if (isNotFoundError(e)) e = 0;
        }
        if (e != 0) {
            for (const CommitItem& rest : items) {
                if (rest.file != nullptr) rest.file->release();
            }
            return fileError(item.name, item.path, e);
        }
        if (item.file != nullptr) item.file->release();
    }
    if (const int e = ops.remove(markerPath); e != 0) return fileError(markerName, markerPath, e);
    return std::nullopt;
}

}  // namespace scorvale
