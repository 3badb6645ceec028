#include "reports/report_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "league/numbers.h"

namespace scorvale {
namespace {

constexpr std::string_view lineEnd = "\r\n";
// Items are small; gathering them keeps the writes to the disk few.
constexpr std::size_t bufferSize = 64 * 1024;

}  // namespace

// ---------------------------------------------------------------- ReportFileSink

ReportFileSink::ReportFileSink(std::string dataDir, FileOps& ops)
    : ops_(ops), path_(dataDir + std::string(reportFileName)) {}

ReportFileSink::~ReportFileSink() { discard(); }

bool ReportFileSink::open() {
    discard();
    error_ = 0;
    file_ = std::make_unique<AtomicFile>(path_, ops_, std::string(reportTempFileName));
    if (const int err = file_->open(); err != 0) return fail(err);
    buffer_.reserve(bufferSize);
    return true;
}

bool ReportFileSink::fail(int error) {
    if (error_ == 0) error_ = error;
    discard();
    return false;
}

bool ReportFileSink::flushBuffer() {
    if (buffer_.empty()) return true;
    const int err = file_->write(buffer_);
    buffer_.clear();
    return err == 0 || fail(err);
}

bool ReportFileSink::write(std::string_view bytes) {
    if (error_ != 0) return false;
    if (!file_) return fail(EBADF);
    if (buffer_.size() + bytes.size() > bufferSize && !flushBuffer()) return false;
    if (bytes.size() >= bufferSize) {
        const int err = file_->write(bytes);
        return err == 0 || fail(err);
    }
    buffer_.append(bytes);
    return true;
}

bool ReportFileSink::commit() {
    if (error_ != 0) return false;
    if (!file_) return fail(EBADF);
    if (!flushBuffer()) return false;
    if (const int err = file_->commit(); err != 0) return fail(err);
    file_.reset();
    return true;
}

void ReportFileSink::discard() {
    buffer_.clear();
    file_.reset();
}

FileError ReportFileSink::failure() const {
    if (error_ == 0) return {};
    return {std::string(reportFileName), path_, ioErrorText(error_)};
}

// ---------------------------------------------------------------- TextLines

void TextLines::write(std::string_view text) {
    sink_.write(text);
    length_ += textLength(text);
}

void TextLines::toColumn(int column) {
    static constexpr std::string_view someBlanks = "                                                                ";
    if (column < 1) column = 1;
    if (length_ >= column) endLine();
    while (column - 1 > length_) {
        const auto k = std::min(static_cast<std::size_t>(column - 1 - length_), someBlanks.size());
        sink_.write(someBlanks.substr(0, k));
        length_ += static_cast<int>(k);
    }
}

void TextLines::endLine() {
    sink_.write(lineEnd);
    length_ = 0;
}

// ---------------------------------------------------------------- SavedReport

void SavedReport::start() {
    lines_.write(heading_);
    lines_.endLine();
    lines_.endLine();
    lines_.endLine();
}

void SavedReport::noScores(std::string_view text) {
    if (lines_.lineOpen()) lines_.endLine();
    lines_.write(text);
    lines_.endLine();
}

void SavedReport::playerHeading(const PlayerFigures& /*player*/, std::string_view printHeading) {
    lines_.endLine();
    lines_.write(printHeading);
    lines_.endLine();
}

void SavedReport::columnLine() { writeColumnLine(lines_); }

namespace {

// A Long Form row built in place: the same bytes as writeLongRow writes
// through a line that starts empty. False when a piece is not plain ASCII
// or reaches the next column, where writeLongRow ends the line.
bool longRowAtOnce(const GameFigures& game, char sep, char* row, std::size_t& length) {
    const std::string_view date = game.date;
    if (date.size() > 13 || textLength(date) != static_cast<int>(date.size())) return false;
    char* p = row;
    const auto toColumn = [&](int column) {
        if (p - row >= column) return false;
        const auto k = static_cast<std::size_t>(row + column - 1 - p);
        std::memset(p, ' ', k);
        p += k;
        return true;
    };
    std::memcpy(p, date.data(), date.size());
    p += date.size();
    if (!toColumn(14)) return false;
    *p++ = ' ';
    p = putPlainText(p, game.gross);
    if (game.counted) *p++ = '#';
    if (!toColumn(23)) return false;
    p = putPrintForm(p, game.courseHandicap);
    if (!toColumn(33)) return false;
    p = putSignedText(p, game.net);
    if (game.lowMark) *p++ = '*';
    if (!toColumn(45)) return false;
    p = putOneDecimalText(p, game.rating, sep);
    if (!toColumn(60)) return false;
    p = putOneDecimalText(p, game.slope, sep);
    if (!toColumn(72)) return false;
    if (game.noIndex) {
        *p++ = '-';
    } else {
        p = putOneDecimalText(p, game.index, sep);
    }
    std::memcpy(p, lineEnd.data(), lineEnd.size());
    p += lineEnd.size();
    length = static_cast<std::size_t>(p - row);
    return true;
}

}  // namespace

void SavedReport::longRow(const GameFigures& game) {
    // Millions of rows in a big league: one write each where the row allows.
    char row[72 + 2 * maxNumberText];
    std::size_t length = 0;
    if (!lines_.lineOpen() && longRowAtOnce(game, separator_, row, length)) {
        sink_.write(std::string_view(row, length));
        return;
    }
    writeLongRow(lines_, game, separator_);
}

void SavedReport::shortCell(std::string_view cell) { lines_.write(cell); }

std::optional<ReportResult> SavedReport::stopped() const {
    if (!sink_.failed()) return std::nullopt;
    return ReportResult{ReportEnd::fileFailed, sink_.failure()};
}

}  // namespace scorvale
