// The saved report: the bytes of Report.txt, streamed item by item to a
// sink (a file, a string, an output stream), and the safe way of replacing
// Report.txt in the data directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "league/atomic_file.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"

namespace scorvale {

inline constexpr std::string_view reportFileName = "Report.txt";
// Written beside Report.txt and renamed over it once the report is complete.
inline constexpr std::string_view reportTempFileName = "Report.tmp";

// Where the bytes go. After a failed write the sink takes nothing more.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be written; failure() tells why.
    virtual bool write(std::string_view bytes) = 0;
    virtual bool failed() const = 0;
    virtual FileError failure() const = 0;
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    bool failed() const override { return false; }
    FileError failure() const override { return {}; }
    std::string text;
};

// Report.txt in a directory, written into Report.tmp beside it. Only
// commit() puts it in place of Report.txt; until then, and whenever anything
// fails, an older Report.txt stays as it was.
class ReportFileSink : public ByteSink {
public:
    // dataDir ends in a directory separator.
    explicit ReportFileSink(std::string dataDir, FileOps& ops = realFileOps());
    ~ReportFileSink() override;
    ReportFileSink(const ReportFileSink&) = delete;
    ReportFileSink& operator=(const ReportFileSink&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool open();
    bool write(std::string_view bytes) override;
    // Writes out what is buffered, syncs, closes and renames over Report.txt.
    bool commit();
    // Drops the temporary file; Report.txt is not touched.
    void discard();

    bool failed() const override { return error_ != 0; }
    FileError failure() const override;
    const std::string& path() const { return path_; }

private:
    bool fail(int error);
    bool flushBuffer();

    FileOps& ops_;
    std::string path_;
    std::unique_ptr<AtomicFile> file_;
    std::string buffer_;
    int error_ = 0;
};

// Lines ending in CR LF, written to a sink, with the characters of the open
// line counted for writing to a column.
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
