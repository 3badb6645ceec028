// The saved report: the bytes of Report.txt, streamed item by item to a
// sink (a file, a string, an output stream), and the safe way of replacing
// Report.txt in the data directory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "league/atomic_file.h"
#include "league/block_buffer.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"

namespace scorvale {

inline constexpr std::string_view reportFileName = "Report.txt";
// Written beside Report.txt and renamed over it once the report is complete.
inline constexpr std::string_view reportTempFileName = "Report.tmp";

// Where the bytes go: gathered in a BlockBuffer and handed on a block at a
// time to deliver(). After a failed delivery the sink takes nothing more.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    // False when the bytes could not be written; failure() tells why.
    bool write(std::string_view bytes) {
        if (failed_) return false;
        buffer_.write(bytes);
        return !failed_;
    }
    // Room for n bytes written in place; done() keeps those up to `end`.
    char* room(std::size_t n) { return buffer_.room(n); }
    bool done(const char* end) {
        if (!failed_) buffer_.done(end);
        return !failed_;
    }
    // Hands on what is gathered; false when that or an earlier write failed.
    bool flush() {
        if (!failed_) buffer_.drain();
        return !failed_;
    }
    bool failed() const { return failed_; }
    virtual Failure failure() const = 0;

protected:
    // block: bytes gathered before they are handed on; 0 hands on each piece.
    explicit ByteSink(std::size_t block)
        : buffer_(block, [this](std::string_view bytes) {
              if (!failed_ && !deliver(bytes)) failed_ = true;
          }) {}
    // Takes bytes on; false when they could not be written.
    virtual bool deliver(std::string_view bytes) = 0;
    // Drops what is gathered and not yet handed on.
    void dropGathered() { buffer_.clear(); }
    void setFailed(bool failed) { failed_ = failed; }

private:
    bool failed_ = false;
    BlockBuffer buffer_;
};

// Every piece appended to `text` as it comes.
class StringSink : public ByteSink {
public:
    StringSink() : ByteSink(0) {}
    Failure failure() const override { return {}; }
    std::string text;

private:
    bool deliver(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
};

// A file replaced whole (AtomicFile): the bytes go into a temporary beside
// `path`, and only commit() puts it in place; until then, and whenever
// anything fails, an older file stays as it was. `name` is the file as the
// user knows it, for failure().
class FileSink : public ByteSink {
public:
    FileSink(std::string path, std::string name, FileOps& ops = realFileOps(), std::string tempStem = {});
    ~FileSink() override;

    // Creates the temporary file; false when it cannot be created.
    bool open();
    // Writes out what is gathered, syncs, closes and renames over the file.
    bool commit();
    // Drops the temporary file; the file is not touched.
    void discard();

    // Why it failed, from the first error (once failed()).
    Failure failure() const override;
    const std::string& path() const { return path_; }

private:
    bool deliver(std::string_view bytes) override;
    bool fail(int error);

    FileOps& ops_;
    std::string path_;
    std::string name_;
    std::string tempStem_;
    std::unique_ptr<AtomicFile> file_;
    int error_ = 0;
};

// Report.txt in a directory, written into Report.tmp beside it.
class ReportFileSink : public FileSink {
public:
    // dataDir ends in a directory separator.
    explicit ReportFileSink(const std::string& dataDir, FileOps& ops = realFileOps())
        : FileSink(dataDir + std::string(reportFileName), std::string(reportFileName), ops,
                   std::string(reportTempFileName)) {}
};

// Lines ending in CR LF, written to a sink in the league files' code page
// (texts are UTF-8 in memory), with the characters of the open line counted
// for writing to a column.
class TextLines : public LineOutput {
public:
    explicit TextLines(ByteSink& sink) : sink_(sink) {}
    void write(std::string_view text) override;
    void toColumn(int column) override;
    void endLine() override;
    bool lineOpen() const { return length_ > 0; }

private:
    ByteSink& sink_;
    int length_ = 0;
};

// The report as Report.txt holds it.
class SavedReport : public ReportSink {
public:
    SavedReport(ByteSink& sink, std::string pageHeading, char decimalSeparator)
        : sink_(sink), lines_(sink), heading_(std::move(pageHeading)), separator_(decimalSeparator) {}
    // The page heading, then two empty lines.
    void start() override;
    // Ends a line of score cells still open, then the text as a line.
    void noScores(std::string_view text) override;
    // An empty line (or the end of an open cells line), then the heading.
    void playerHeading(const PlayerFigures& player, std::string_view printHeading) override;
    void columnLine() override;
    void longRow(const GameFigures& game) override;
    // A Short Form cell, the line left open.
    void shortCell(std::string_view cell) override;
    // The caller commits or discards what the sink took.
    void finish() override {}
    void abandon() override {}
    std::optional<ReportResult> stopped() const override;

private:
    ByteSink& sink_;
    TextLines lines_;
    std::string heading_;
    char separator_;
};

}  // namespace scorvale
