// Lines in and out of the league's files. A line read ends at CR LF, LF or
// a lone CR, and a last line without an ending still counts; every line
// written ends in CR LF.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "league/atomic_file.h"
#include "league/block_buffer.h"
#include "league/file_system.h"

namespace scorvale {

// The first CR or LF at or after p, or end; eight bytes at a time.
inline const char* firstLineBreak(const char* p, const char* end) {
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

}  // namespace scorvale
