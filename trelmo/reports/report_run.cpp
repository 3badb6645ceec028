#include "reports/report_run.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "handicap/engine.h"
#include "league/text_compare.h"
#include "reports/exchange_order.h"

namespace scorvale {
namespace {

// The report's many small pieces gathered and handed to the stream in large
// blocks.
class OstreamSink : public ByteSink {
public:
    explicit OstreamSink(std::ostream& out) : ByteSink(256 * 1024), out_(out) {}
    Failure failure() const override {
        if (!failed()) return {};
        return {"output", "output", "the output stream failed"};
    }

private:
    bool deliver(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out_);
    }

    std::ostream& out_;
};

}  // namespace

std::vector<Int16> reportOrder(const LeagueData& league, Int16 selection, bool alphabetical) {
    if (selection != 0) return {selection};
    const int n = std::max(0, static_cast<int>(league.highestPlayer));
    std::vector<Int16> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), Int16{1});
    if (!alphabetical || n < 2) return order;

    // The names as ranks (equal names share one), then the order the
    // exchange sort of the rule leaves them in.
    std::vector<int> byName(static_cast<std::size_t>(n));
    std::iota(byName.begin(), byName.end(), 0);
    auto nameOf = [&](int k) -> const std::string& { return league.playerName(k + 1); };
    std::stable_sort(byName.begin(), byName.end(),
                     [&](int a, int b) { return compareIgnoreCase(nameOf(a), nameOf(b)) < 0; });
    std::vector<int> rank(static_cast<std::size_t>(n));
    int r = 0;
    for (std::size_t k = 0; k < byName.size(); ++k) {
        if (k > 0 && compareIgnoreCase(nameOf(byName[k - 1]), nameOf(byName[k])) != 0) ++r;
        rank[static_cast<std::size_t>(byName[k])] = r;
    }

    // Equal names stay where the exchange sort leaves them.
    const std::vector<int> sorted = exchangeSortOrder(rank);
    std::vector<Int16> result(order.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) result[k] = order[static_cast<std::size_t>(sorted[k])];
    return result;
}

PlayerFigures workOutPlayer(const LeagueData& league, Int16 player) {
    PlayerFigures f;
    PlayerHandicaps pass;
    workOutPlayer(league, player, pass, f);
    return f;
}

void workOutPlayer(const LeagueData& league, Int16 player, PlayerHandicaps& pass, PlayerFigures& f) {
    // The game rows' storage is kept for the next player.
    std::vector<GameFigures> rows = std::move(f.games);
    f = PlayerFigures{};
    f.player = player;
    f.name = league.playerName(player);

    playerHandicaps(league, player, pass);
    const Int16 count = pass.gameCount;
    f.gameCount = count;
    f.whs = league.whs();
    f.noIndex = pass.current.noIndex;
    rows.resize(static_cast<std::size_t>(count));
    f.games = std::move(rows);
    if (count == 0) return;

    const auto& games = league.player(player).games;
    for (Int16 g = 1; g <= count; ++g) {
        const Game& game = games[static_cast<std::size_t>(g - 1)];
        const GameHandicap& h = pass.games[static_cast<std::size_t>(g - 1)];
        GameFigures& x = f.games[static_cast<std::size_t>(g - 1)];
        x.slot = g;
        x.date.assign(game.date.data(), game.date.size());
        x.gross = game.score;
        x.rating = game.rating;
        x.slope = game.slope;
        x.index = h.index;
        x.courseHandicap = h.course;
        x.net = h.net;
        x.counted = h.counted;
        x.lowMark = false;
        x.noIndex = h.noIndex;
        // Marked only where a hole's limit changed what the handicap counted.
        x.adjusted = h.adjusted != game.score ? h.adjusted : Int16{0};
        x.waitingNine = h.nine == NineState::waiting;
    }

    // The lowest net of the games themselves: a fixed starting value (such
    // as 9990) would leave a player whose nets all lie above it without "*".
    // A nine is no 18-hole score and is left out, as from the league's
    // records; a player with nothing else has no "*".
    const std::optional<std::size_t> lowest = lowestNetGame(league, pass);
    f.lowestNet = f.games.front().net;
    if (lowest) {
        f.lowestNet = f.games[*lowest].net;
        f.games[*lowest].lowMark = true;
    } else {
        for (const auto& x : f.games) f.lowestNet = std::min(f.lowestNet, x.net);
    }

    f.currentIndex = pass.current.index;
    f.currentHandicap = pass.current.course;
}

// ---------------------------------------------------------------- the screen

ScreenReport::ScreenReport(ReportScreen& screen, const ReportOptions& options, const LeagueData& league)
    : screen_(screen),
      options_(options),
      defaultSlope_(league.defaultSlope),
      separator_(league.regional.decimalSeparator),
      gridCells_(league.gamesPerPlayer) {}

void ScreenReport::sorting(bool busy) {
    if (busy)
        screen_.showWait("Sorting.");
    else
        screen_.hideWait();
}

void ScreenReport::noScores(std::string_view text) {
    // Only a report to the screen alone stops at a player without games.
    pending_ = options_.hardCopy || options_.saveToFile ? Pending::nothing : Pending::noScores;
    noScoresText_ = text;
}

void ScreenReport::playerHeading(const PlayerFigures& player, std::string_view printHeading) {
    pending_ = Pending::nothing;
    if (options_.hardCopy) return;
    if (options_.kind == ReportKind::longForm) {
        if (!screen_.wantsView(!options_.saveToFile)) return;
        pending_ = Pending::longForm;
        longView_.heading = screenHeading(player, defaultSlope_);
        longView_.rows.clear();
        longView_.rows.reserve(player.games.size());
        return;
    }
    const bool shortForm = options_.kind == ReportKind::shortForm;
    if (!shortForm && options_.saveToFile) return;
    if (!screen_.wantsView(!shortForm || !options_.saveToFile)) return;
    pending_ = Pending::shortForm;
    shortView_.heading = printHeading;
    shortView_.scoreLabels = shortForm;
    shortView_.gridCells = gridCells_;
    shortView_.cells.clear();
}

void ScreenReport::longRow(const GameFigures& game) {
    if (pending_ != Pending::longForm) return;
    longView_.rows.push_back(screenRow(game, separator_));
    if (hasMarkLine(game)) longView_.rows.push_back(screenAdjustedRow(game));
}

void ScreenReport::shortCell(std::string_view cell) {
    if (pending_ == Pending::shortForm) shortView_.cells.emplace_back(cell);
}

void ScreenReport::endPlayer() {
    const Pending shown = std::exchange(pending_, Pending::nothing);
    switch (shown) {
        case Pending::nothing:
            break;
        case Pending::noScores:
            cancelled_ = screen_.showNoScores(options_.kind, noScoresText_);
            break;
        case Pending::longForm:
            cancelled_ = screen_.showLongForm(longView_, !options_.saveToFile);
            break;
        case Pending::shortForm: {
            const bool wait = options_.kind == ReportKind::handicapsOnly || !options_.saveToFile;
            cancelled_ = screen_.showShortForm(shortView_, wait);
            screen_.closeShortForm();
            break;
        }
    }
}

std::optional<ReportResult> ScreenReport::stopped() const {
    if (!cancelled_) return std::nullopt;
    return ReportResult{ReportEnd::cancelled, std::nullopt};
}

// ---------------------------------------------------------------- the report

ReportResult runReport(const LeagueData& league, Int16 selection, const ReportOptions& options,
                       const std::vector<ReportSink*>& sinks, WorkingFields* trail) {
    const ReportKind kind = options.kind;
    if (trail) *trail = WorkingFields{selection, std::nullopt};

    const bool sorting = selection == 0 && options.alphabetical;
    if (sorting)
        for (ReportSink* s : sinks) s->sorting(true);
    const std::vector<Int16> order = reportOrder(league, selection, options.alphabetical);
    if (sorting)
        for (ReportSink* s : sinks) s->sorting(false);

    auto stop = [&](ReportResult result) {
        for (ReportSink* s : sinks) s->abandon();
        return result;
    };

    for (ReportSink* s : sinks) {
        s->start();
        if (auto why = s->stopped()) return stop(*why);
    }

    PlayerHandicaps pass;
    PlayerFigures f;
    for (const Int16 p : order) {
        if (trail) trail->lastPlayer = p;
        if (!league.inUse(p)) continue;
        workOutPlayer(league, p, pass, f);

        if (f.gameCount == 0) {
            const std::string text = noScoresText(p, f.name);
            for (ReportSink* s : sinks) s->noScores(text);
        } else {
            const std::string heading = printHeading(f, league.defaultSlope);
            for (ReportSink* s : sinks) s->playerHeading(f, heading);
            if (kind == ReportKind::longForm) {
                for (ReportSink* s : sinks) s->columnLine();
                for (const auto& g : f.games)
                    for (ReportSink* s : sinks) s->longRow(g);
            } else if (kind == ReportKind::shortForm) {
                for (const auto& g : f.games) {
                    const std::string cell = scoreCell(g, options.hardCopy);
                    for (ReportSink* s : sinks) s->shortCell(cell);
                }
            }
        }
        if (trail) trail->lastWorkedOut = std::move(f);

        for (ReportSink* s : sinks)
            if (auto why = s->stopped()) return stop(*why);
        for (ReportSink* s : sinks) {
            s->endPlayer();
            if (auto why = s->stopped()) return stop(*why);
        }
    }

    for (ReportSink* s : sinks) s->finish();
    return {};
}

ReportResult runReport(const LeagueData& league, Int16 selection, const ReportOptions& options,
                       const ReportOutputs& outputs, WorkingFields* trail) {
    const char separator = league.regional.decimalSeparator;
    std::optional<SavedReport> file;
    if (options.saveToFile && outputs.file) file.emplace(*outputs.file, league.pageHeading, separator);
    std::optional<PrintedReport> printer;
    if (options.hardCopy && outputs.printer)
        printer.emplace(*outputs.printer, league.pageHeading, options.kind, separator, outputs.messenger);
    std::optional<ScreenReport> screen;
    if (outputs.screen) screen.emplace(*outputs.screen, options, league);

    std::vector<ReportSink*> sinks;
    if (file) sinks.push_back(&*file);
    if (printer) sinks.push_back(&*printer);
    if (screen) sinks.push_back(&*screen);
    return runReport(league, selection, options, sinks, trail);
}

void leaveWorkingFields(LeagueData& league, const WorkingFields& trail) {
    if (trail.lastWorkedOut) {
        const PlayerFigures& f = *trail.lastWorkedOut;
        league.usedForIndex.assign(f.games.size(), false);
        for (const auto& g : f.games) league.usedForIndex[static_cast<std::size_t>(g.slot - 1)] = g.counted;
        if (!f.games.empty()) {
            league.currentGame = f.gameCount;
            league.handicapIndex = f.games.back().index;
            league.courseHandicap = f.games.back().courseHandicap;
        }
    }
    league.currentPlayer = trail.lastPlayer;
}

ReportResult reportPlayerScores(LeagueData& league, Int16 selection, const ReportOptions& options, ReportScreen* screen,
                                PageModel* printer, Messenger* messenger, FileOps& ops) {
    std::optional<ReportFileSink> sink;
    if (options.saveToFile) {
        sink.emplace(league.dataDir, ops);
        sink->open();  // a failure shows in the sink, and the report ends at once
    }
    ReportOutputs outputs;
    outputs.screen = screen;
    outputs.file = sink ? &*sink : nullptr;
    outputs.printer = printer;
    outputs.messenger = messenger;
    WorkingFields trail;
    ReportResult result = runReport(league, selection, options, outputs, &trail);
    leaveWorkingFields(league, trail);
    if (sink) {
        if (result.end == ReportEnd::completed && !sink->commit()) {
            result.end = ReportEnd::fileFailed;
            result.fileError = sink->failure();
        }
        sink->discard();
    }
    return result;
}

ReportResult writeReportText(const LeagueData& league, Int16 selection, const ReportOptions& options, ByteSink& sink) {
    ReportOptions fileOnly = options;
    fileOnly.saveToFile = true;
    ReportOutputs outputs;
    outputs.file = &sink;
    ReportResult result = runReport(league, selection, fileOnly, outputs);
    // What was written goes on even when the report stopped early.
    if (!sink.flush() && result.end == ReportEnd::completed) result = {ReportEnd::fileFailed, sink.failure()};
    return result;
}

ReportResult writeReportText(const LeagueData& league, Int16 selection, const ReportOptions& options,
                             std::ostream& out) {
    OstreamSink sink(out);
    return writeReportText(league, selection, options, sink);
}

Message reportFailureMessage(const Failure& error) {
    return {"The report could not be saved to " + error.fileName + " (" + error.path + "): " + error.reason +
                ". The report has been stopped.",
            "Error!", Icon::stop, Buttons::ok};
}

}  // namespace scorvale
