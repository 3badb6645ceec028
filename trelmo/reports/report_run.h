// The player score report from the confirmed options to the end: the order
// of the players, each player's figures, and what goes to the screen, to
// Report.txt and to the printer. The windows are the desktop program's; it
// implements ReportScreen. A command-line program passes no screen.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_files.h"
#include "league/messages.h"
#include "reports/page_model.h"
#include "reports/report_file.h"
#include "reports/report_text.h"

namespace scorvale {

// The ShortForm window for one player (Short Form or Handicaps only).
struct ShortFormView {
    std::string heading;             // the print heading, with its carriage return
    bool scoreLabels = false;        // the three explanation labels (Short Form only)
    std::vector<std::string> cells;  // one per game in slot order; none for Handicaps only
    int gridCells = 0;               // cells of the grid; those after the games stay empty
};

// The PlayerReport window for one player (Long Form).
struct LongFormView {
    std::string heading;            // the screen heading
    std::vector<std::string> rows;  // one per game in slot order
};

// The report's windows. Each show returns true when the user pressed Cancel
// in a wait; the report then ends at once.
class ReportScreen {
public:
    virtual ~ReportScreen() = default;
    // A fresh ShortForm window, filled and shown; waits for OK or Cancel
    // only when `wait`. closeShortForm follows for every player shown.
    virtual bool showShortForm(const ShortFormView& view, bool wait) = 0;
    virtual void closeShortForm() {}
    // PlayerReport emptied, filled and shown; it stays up for the next player.
    virtual bool showLongForm(const LongFormView& view, bool wait) = 0;
    // The no-scores text in the window of the flow (ShortForm for Handicaps
    // only and Short Form, PlayerReport for Long Form); always waits.
    virtual bool showNoScores(ReportKind kind, const std::string& text) = 0;
    // Hides both report windows; called once at every end of a report.
    virtual void hideAll() = 0;
    // The wait window while the players are sorted.
    virtual void showWait(const std::string& /*text*/) {}
    virtual void hideWait() {}
};

// What a report is sent to. A null output is not used: no screen means no
// window (and no Cancel), no file sink means nothing is saved, no printer
// means nothing is printed, whatever the options say.
struct ReportOutputs {
    ReportScreen* screen = nullptr;
    ByteSink* file = nullptr;       // used when saveToFile
    PageModel* printer = nullptr;   // used when hardCopy
    Messenger* messenger = nullptr; // asks for the printer to be prepared
};

enum class ReportEnd { completed, cancelled, fileFailed };

struct ReportResult {
    ReportEnd end = ReportEnd::completed;
    std::optional<FileError> fileError;  // set when end is fileFailed
};

// Player numbers in report order. selection 0: players 1..highestPlayer,
// in alphabetical order (case ignored, empty names first) when asked;
// otherwise that player alone. Empty names stay in; the report passes over
// them and numbers above maxPlayers.
std::vector<Int16> reportOrder(const LeagueData& league, Int16 selection, bool alphabetical);

// One player's figures: the games, the "#" and "*" marks, the current index
// and handicap. Sets currentPlayer and the engine's working fields and marks
// as the report leaves them for this player; changes no stored data.
PlayerFigures workOutPlayer(LeagueData& league, Int16 player);

// The report for league.currentPlayer (0: all players) with confirmed
// options. A failing write to the file ends the report at once, drops the
// print job, and is returned. The caller commits or discards the file.
ReportResult runReport(LeagueData& league, const ReportOptions& options, const ReportOutputs& outputs);

// runReport with Report.txt in league.dataDir as the file: written beside
// it and put in its place only when the report completed, so an older
// Report.txt stays whole after a failure or a Cancel.
ReportResult reportPlayerScores(LeagueData& league, const ReportOptions& options, ReportScreen* screen,
                                PageModel* printer, Messenger* messenger, FileOps& ops = realFileOps());

// The saved report's bytes, streamed to `out` (a file the caller opened in
// binary, or standard output): runReport with that stream as the file and no
// screen or printer. hardCopy only chooses the cell filler.
ReportResult writeReportText(LeagueData& league, const ReportOptions& options, std::ostream& out);

// The message that tells the user why the report ended early.
Message reportFailureMessage(const FileError& error);

// The message shown before the printout starts.
Message preparePrinterMessage();

}  // namespace scorvale
