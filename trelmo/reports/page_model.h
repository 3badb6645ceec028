// The printed report as pages of lines, each line a few runs of text that
// start at a character column. The desktop program draws a run at
// (column - 1) x the average character width, line i of a page at
// i x the line height; the layout figures come from its printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/messages.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"

namespace scorvale {

struct PrintRun {
    int column = 1;  // counted from 1 at the left edge of the printable area
    std::string text;
    friend bool operator==(const PrintRun&, const PrintRun&) = default;
};

struct PrintLine {
    std::vector<PrintRun> runs;  // none: an empty line
};

struct PrintPage {
    std::vector<PrintLine> lines;
};

// In the printer's own units (any unit, the same for all three).
struct PageLayout {
    double lineHeight = 1.0;        // height of one line of text
    double paperHeight = 66.0;      // the block check compares against this
    double printableBottom = 66.0;  // a line reaching below this goes on the next page
};

// One print job. Lines are placed as they are started; a line that would
// reach below the printable bottom starts a new page without a heading.
class PageModel : public LineOutput {
public:
    explicit PageModel(PageLayout layout);

    void write(std::string_view text) override;  // a carriage return ends the line
    void toColumn(int column) override;
    void endLine() override;
    void newPage();
    // The job is printed (endDocument) or dropped (abandon); nothing more
    // is placed after either.
    void endDocument();
    void abandon();

    // Top of the line being written, from the top of the page.
    double y() const;
    const PageLayout& layout() const { return layout_; }
    const std::vector<PrintPage>& pages() const { return pages_; }
    bool ended() const { return ended_; }
    bool abandoned() const { return abandoned_; }

private:
    void startLine();
    void beginPage();
    void writePiece(std::string_view text);

    PageLayout layout_;
    std::vector<PrintPage> pages_;
    bool lineStarted_ = false;  // the current line is placed on the page
    bool runOpen_ = false;      // the next text continues the last run
    int length_ = 0;            // characters of the current line
    bool ended_ = false;
    bool abandoned_ = false;
};

// The message shown before the printout starts.
Message preparePrinterMessage();

// The report as the printer takes it, laid out on the pages of a job.
class PrintedReport : public ReportSink {
public:
    // The messenger asks for the printer to be prepared (none: nobody asked).
    PrintedReport(PageModel& page, std::string pageHeading, ReportKind kind, char decimalSeparator,
                  Messenger* messenger);
    // The page heading, then two empty lines.
    void start() override;
    void noScores(std::string_view text) override;
    // The print heading on two lines, then an empty line unless Handicaps only.
    void playerHeading(const PlayerFigures& player, std::string_view printHeading) override;
    void columnLine() override;
    void longRow(const GameFigures& game) override;
    // Six cells to a line.
    void shortCell(std::string_view cell) override;
    // One empty line, and the job is printed.
    void finish() override;
    void abandon() override { page_.abandon(); }

private:
    // Ends the line (and once more unless Handicaps only), then a new page
    // under the page heading when the block of a player with this many games
    // would start too low.
    void betweenPlayers(Int16 gameCount);
    void pageHeading();

    PageModel& page_;
    std::string heading_;
    ReportKind kind_;
    char separator_;
    Messenger* messenger_;
    int cells_ = 0;
};

}  // namespace scorvale
