// The player score report from the confirmed options to the end: the order
// of the players, each player's figures, and what goes to the screen, to
// Report.txt and to the printer, each a ReportSink. The windows are the
// desktop program's; it implements ReportScreen. A command-line program
// passes no screen.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "handicap/engine.h"
#include "league/league_data.h"
#include "league/league_files.h"
#include "league/messages.h"
#include "reports/page_model.h"
#include "reports/report_file.h"
#include "reports/report_sink.h"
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
    // Whether the next player's window is worth its view: a window that
    // waits always is; one that goes by (`wait` false) may be skipped when
    // the screen could not show it anyway.
    virtual bool wantsView(bool wait) {
        (void)wait;
        return true;
    }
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

// The screen as a report sink: which window shows what, and whether it
// waits, follows from the options. With "Hard copy" nothing is shown.
class ScreenReport : public ReportSink {
public:
    ScreenReport(ReportScreen& screen, const ReportOptions& options, const LeagueData& league);
    void sorting(bool busy) override;
    void noScores(std::string_view text) override;
    void playerHeading(const PlayerFigures& player, std::string_view printHeading) override;
    void columnLine() override {}
    void longRow(const GameFigures& game) override;
    void shortCell(std::string_view cell) override;
    void endPlayer() override;
    void finish() override { screen_.hideAll(); }
    void abandon() override { screen_.hideAll(); }
    std::optional<ReportResult> stopped() const override;

private:
    enum class Pending { nothing, noScores, shortForm, longForm };

    ReportScreen& screen_;
    ReportOptions options_;
    float defaultSlope_;
    char separator_;
    Int16 gridCells_;
    Pending pending_ = Pending::nothing;
    std::string noScoresText_;
    ShortFormView shortView_;
    LongFormView longView_;
    bool cancelled_ = false;
};

// What a report can be sent to. A null output is not used: no screen means no
// window (and no Cancel), no file means nothing is saved, no printer
// means nothing is printed, whatever the options say.
struct ReportOutputs {
    ReportScreen* screen = nullptr;
    ByteSink* file = nullptr;        // used when saveToFile
    PageModel* printer = nullptr;    // used when hardCopy
    Messenger* messenger = nullptr;  // asks for the printer to be prepared
};

// The engine's working fields as a report leaves them: those of the last
// player it worked out, and currentPlayer at the last player it came to.
struct WorkingFields {
    Int16 lastPlayer = 0;
    std::optional<PlayerFigures> lastWorkedOut;
};

// Player numbers in report order. selection 0: players 1..highestPlayer,
// in alphabetical order (case ignored, empty names first) when asked;
// otherwise that player alone. Empty names stay in; the report passes over
// them and numbers above maxPlayers.
std::vector<Int16> reportOrder(const LeagueData& league, Int16 selection, bool alphabetical);

// One player's figures: the games, the "#" and "*" marks, the current index
// and handicap.
PlayerFigures workOutPlayer(const LeagueData& league, Int16 player);
// The same into `figures`, reusing its storage and that of `pass` from one
// player to the next.
void workOutPlayer(const LeagueData& league, Int16 player, PlayerHandicaps& pass, PlayerFigures& figures);

// The report for `selection` (0: all players) with confirmed options, fed to
// every sink in turn. The first sink that stops (a failed write, Cancel)
// ends it: every sink is then abandoned and its reason returned. The caller
// commits or discards a file. `trail`, when given, receives where the
// working fields stand at the end.
ReportResult runReport(const LeagueData& league, Int16 selection, const ReportOptions& options,
                       const std::vector<ReportSink*>& sinks, WorkingFields* trail = nullptr);

// runReport on the sinks the options choose among the outputs given.
ReportResult runReport(const LeagueData& league, Int16 selection, const ReportOptions& options,
                       const ReportOutputs& outputs, WorkingFields* trail = nullptr);

// Writes currentPlayer, currentGame, handicapIndex, courseHandicap and the
// index marks as a report left them.
void leaveWorkingFields(LeagueData& league, const WorkingFields& trail);

// The report with Report.txt in league.dataDir as the file: written beside
// it and put in its place only when the report completed, so an older
// Report.txt stays whole after a failure or a Cancel. Leaves the working
// fields as the report ends.
ReportResult reportPlayerScores(LeagueData& league, Int16 selection, const ReportOptions& options, ReportScreen* screen,
                                PageModel* printer, Messenger* messenger, FileOps& ops = realFileOps());

// The saved report's bytes, streamed to `sink` and flushed, with no screen
// or printer. hardCopy only chooses the cell filler. The caller commits or
// discards a file.
ReportResult writeReportText(const LeagueData& league, Int16 selection, const ReportOptions& options, ByteSink& sink);
// The same to `out` (a file the caller opened in binary, or standard output).
ReportResult writeReportText(const LeagueData& league, Int16 selection, const ReportOptions& options,
                             std::ostream& out);

// The message that tells the user why the report ended early.
Message reportFailureMessage(const Failure& error);

}  // namespace scorvale
