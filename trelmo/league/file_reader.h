// Reads one file of the league's set line by line in the forms of the layout
// tables, and the descriptions its damage is reported with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "league/file_system.h"
#include "league/league_files.h"
#include "league/line_io.h"
#include "league/numbers.h"

namespace scorvale {

inline constexpr const char* pastEndText = "Input past end of file";
inline constexpr const char* typeMismatchText = "Type mismatch";
inline constexpr const char* overflowText = "Overflow";
inline constexpr const char* subscriptText = "Subscript out of range";
inline constexpr const char* fileNotFoundText = "File not found";

inline bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// Fast forms of the two readers that a scores file uses for nearly every
// line. Each takes only the plain shapes the program writes and leaves
// everything else to the general readers, whose results they match exactly.
// field: blanks, an optional "-", up to five digits, blanks.
inline std::optional<WholeRead> quickField(std::string_view line) {
    PlainNumber n;
    if (!scanPlainNumber(line.data(), line.data() + line.size(), quickFieldShape, n)) return std::nullopt;
    const int value = n.negative ? -static_cast<int>(n.digits) : static_cast<int>(n.digits);
    if (value < -32768 || value > 32767) return std::nullopt;
    return WholeRead{static_cast<Int16>(value), NumberError::none};
}

// decimal line: blanks, an optional sign, up to 15 digits with at most one
// point or comma, blanks.
inline std::optional<RealRead> quickDecimal(std::string_view line) {
    PlainNumber n;
    if (!scanPlainNumber(line.data(), line.data() + line.size(), quickDecimalShape, n)) return std::nullopt;
    const auto f = static_cast<float>(plainValue(n));
    return RealRead{f == 0.0F ? 0.0F : f, NumberError::none};
}

// The first failure is kept, its reason the damage's description, and every
// later read fails.
class FileReader {
public:
    explicit FileReader(QuickReaders quick = QuickReaders::on) : quick_(quick == QuickReaders::on) {}

    // False (with the failure set) when the file cannot be opened.
    bool open(const std::string& path) {
        path_ = path;
        const int err = source_.open(path);
        if (err == 0) return true;
        failure_ = failureOf(isNotFoundError(err) ? fileNotFoundText : systemErrorText(err));
        return false;
    }
    // Bytes in memory; none is a missing file.
    bool openMemory(std::optional<std::string_view> bytes) {
        if (!bytes) {
            failure_ = failureOf(fileNotFoundText);
            return false;
        }
        source_.openMemory(*bytes);
        return true;
    }

    bool line(std::string_view& out) {
        if (failure_) return false;
        if (source_.next(out)) return true;
        failure_ = failureOf(source_.error() != 0 ? ioErrorText(source_.error()) : pastEndText);
        return false;
    }

    std::optional<Int16> field() {
        if (!line(line_)) return std::nullopt;
        if (quick_) {
            if (const std::optional<WholeRead> quick = quickField(line_)) return quick->value;
        }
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
        if (quick_) {
            if (const std::optional<RealRead> quick = quickDecimal(line_)) return quick->value;
        }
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

    // Whether whole games may be read the quick way too.
    bool quick() const { return quick_; }
    // The bytes read but not handed out yet, from a line's start on; taken
    // ones are passed to consume().
    std::string_view buffered() { return source_.buffered(); }
    void consume(std::size_t n) { source_.consume(n); }
    std::uint64_t consumed() const { return source_.consumed(); }
    const std::string& path() const { return path_; }
    std::optional<FileStamp> unchangedStamp() const { return source_.unchangedStamp(); }

    void fail(std::string description) {
        if (!failure_) failure_ = failureOf(std::move(description));
    }
    const std::optional<Failure>& failure() const { return failure_; }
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
    Failure failureOf(std::string description) const {
        return Failure{path_.substr(directoryOf(path_).size()), path_, std::move(description)};
    }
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
    bool quick_;
    std::string path_;
    std::string_view line_;
    std::optional<Failure> failure_;
};

// Stores what was read; false when nothing was (the file ends or is damaged
// there), which ends the reading of that file.
template <class T, class V>
bool take(std::optional<V> read, T& into) {
    if (!read) return false;
    into = std::move(*read);
    return true;
}

// Lines beyond the players a file is read for would be gone with the next
// save: they make the file damaged. `whose` says where the count comes from.
inline void takeNothingMore(FileReader& in, int players, std::string_view whose) {
    if (in.contentFollows())
        in.fail("Lines after the " + std::to_string(players) + (players == 1 ? " player" : " players") +
                std::string(whose));
}

}  // namespace scorvale
