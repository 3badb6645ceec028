// Where a player score report goes: the file, the printer and the screen each
// take the same steps, and the report feeds every chosen one in turn.
#pragma once

#include <optional>
#include <string_view>

#include "league/league_files.h"
#include "reports/report_text.h"

namespace scorvale {

enum class ReportEnd { completed, cancelled, fileFailed };

struct ReportResult {
    ReportEnd end = ReportEnd::completed;
    std::optional<Failure> fileError;  // set when end is fileFailed
};

// The steps in the order the report takes them: start; for each player in
// use either noScores, or playerHeading followed by the Long Form's
// columnLine and longRows or the Short Form's shortCells; endPlayer; and at
// the end finish, or abandon when a sink stopped the report.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void start() {}
    // The players are being put in alphabetical order (a wait on screen).
    virtual void sorting(bool busy) { (void)busy; }
    virtual void noScores(std::string_view text) = 0;
    virtual void playerHeading(const PlayerFigures& player, std::string_view printHeading) = 0;
    virtual void columnLine() = 0;
    virtual void longRow(const GameFigures& game) = 0;
    virtual void shortCell(std::string_view cell) = 0;
    // The player's block is complete (the screen shows it here).
    virtual void endPlayer() {}
    virtual void finish() = 0;
    virtual void abandon() = 0;
    // Why the report cannot go on (a failed write, Cancel on screen);
    // nothing while it can.
    virtual std::optional<ReportResult> stopped() const { return std::nullopt; }
};

}  // namespace scorvale
