#include "reports/report_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "league/numbers.h"
#include "league/text_encoding.h"

namespace scorvale {
namespace {

constexpr std::string_view lineEnd = "\r\n";
// Items are small; gathering them keeps the writes to the disk few.
constexpr std::size_t bufferSize = 64 * 1024;

}  // namespace

// ---------------------------------------------------------------- FileSink

FileSink::FileSink(std::string path, std::string name, FileOps& ops, std::string tempStem)
    : ByteSink(bufferSize), ops_(ops), path_(std::move(path)), name_(std::move(name)), tempStem_(std::move(tempStem)) {}

FileSink::~FileSink() { discard(); }

bool FileSink::open() {
    discard();
    error_ = 0;
    setFailed(false);
    file_ = std::make_unique<AtomicFile>(path_, ops_, tempStem_);
    if (const int err = file_->open(); err != 0) return fail(err);
    return true;
}

bool FileSink::fail(int error) {
    if (error_ == 0) error_ = error;
    setFailed(true);
    discard();
    return false;
}

bool FileSink::deliver(std::string_view bytes) {
    if (!file_) return fail(EBADF);
    const int err = file_->write(bytes);
    return err == 0 || fail(err);
}

bool FileSink::commit() {
    if (failed()) return false;
    if (!file_) return fail(EBADF);
    if (!flush()) return false;
    if (const int err = file_->commit(); err != 0) return fail(err);
    file_.reset();
    return true;
}

void FileSink::discard() {
    dropGathered();
    file_.reset();
}

Failure FileSink::failure() const { return fileError(name_, path_, error_ != 0 ? error_ : -1); }

// ---------------------------------------------------------------- TextLines

void TextLines::write(std::string_view text) {
    // Report.txt is written in the code page of the league's files, as the
    // Windows program always wrote it: a name takes one byte a letter there,
    // so its columns line up in any editor.
    const int length = textLength(text);
    if (length == static_cast<int>(text.size())) {
        sink_.write(text);
    } else {
        sink_.write(textForLeagueFile(text));
    }
    length_ += length;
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

void SavedReport::longRow(const GameFigures& game) {
    // Millions of rows in a big league: each built in place in the sink's
    // buffer where its entries keep to their columns.
    if (!lines_.lineOpen()) {
        char* const row = sink_.room(longRowRoom(game) + lineEnd.size());
        if (char* end = putLongRow(row, game, separator_)) {
            std::memcpy(end, lineEnd.data(), lineEnd.size());
            sink_.done(end + lineEnd.size());
            return;
        }
    }
    writeLongRow(lines_, game, separator_);
}

void SavedReport::shortCell(std::string_view cell) { lines_.write(cell); }

std::optional<ReportResult> SavedReport::stopped() const {
    if (!sink_.failed()) return std::nullopt;
    return ReportResult{ReportEnd::fileFailed, sink_.failure()};
}

}  // namespace scorvale
