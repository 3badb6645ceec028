#include "reports/report_run.h"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>

#include "handicap/engine.h"
#include "league/text_compare.h"
#include "reports/exchange_order.h"

namespace scorvale {
namespace {

// The report's many small pieces gathered and handed to the stream in large
// blocks; the rest when the sink goes (the stream's state then tells).
class OstreamSink : public ByteSink {
public:
    explicit OstreamSink(std::ostream& out) : out_(out) { buffer_.reserve(blockSize + 4096); }
    ~OstreamSink() override { drain(); }
    OstreamSink(const OstreamSink&) = delete;
    OstreamSink& operator=(const OstreamSink&) = delete;
    bool write(std::string_view bytes) override {
        if (failed_) return false;
        buffer_.append(bytes);
        return buffer_.size() < blockSize || drain();
    }
    bool failed() const override { return failed_; }
    FileError failure() const override {
        if (!failed_) return {};
        return {"output", "output", "the output stream failed"};
    }

private:
    static constexpr std::size_t blockSize = 256 * 1024;

    bool drain() {
        if (!failed_ && !buffer_.empty()) {
            out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            failed_ = !out_;
        }
        buffer_.clear();
        return !failed_;
    }

    std::ostream& out_;
    std::string buffer_;
    bool failed_ = false;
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

PlayerFigures workOutPlayer(LeagueData& league, Int16 player) {
    PlayerFigures f;
    f.player = player;
    f.name = league.playerName(player);
    league.currentPlayer = player;

    PlayerHandicaps pass;
    playerHandicaps(league, player, pass);
    const Int16 count = pass.gameCount;
    f.gameCount = count;
    // The marks as markIndexGames leaves them: one per stored game.
    const std::size_t stored = league.validPlayer(player) ? league.player(player).games.size() : 0;
    league.usedForIndex.assign(stored, false);
    for (std::size_t g = 0; g < pass.games.size(); ++g) league.usedForIndex[g] = pass.games[g].counted;
    if (count == 0) return f;

    const auto& games = league.player(player).games;
    f.games.reserve(static_cast<std::size_t>(count));
    for (Int16 g = 1; g <= count; ++g) {
        const Game& game = games[static_cast<std::size_t>(g - 1)];
        const GameHandicap& h = pass.games[static_cast<std::size_t>(g - 1)];
        GameFigures x;
        x.slot = g;
        x.date = game.date;
        x.gross = game.score;
        x.rating = game.rating;
        x.slope = game.slope;
        x.index = h.index;
        x.courseHandicap = h.course;
        x.net = h.net;
        x.counted = h.counted;
        f.games.push_back(std::move(x));
    }

    // The lowest net of the games themselves: a fixed starting value (such
    // as 9990) would leave a player whose nets all lie above it without "*".
    f.lowestNet = f.games.front().net;
    for (const auto& x : f.games) f.lowestNet = std::min(f.lowestNet, x.net);
    for (auto& x : f.games) {
        if (x.net == f.lowestNet) {
            x.lowMark = true;
            break;
        }
    }

    f.currentIndex = pass.current.index;
    f.currentHandicap = pass.current.course;

    // The working fields end as a last pass over the games leaves them.
    league.currentGame = count;
    league.handicapIndex = f.games.back().index;
    league.courseHandicap = f.games.back().courseHandicap;
    return f;
}

ReportResult runReport(LeagueData& league, const ReportOptions& options, const ReportOutputs& outputs) {
    const ReportKind kind = options.kind;
    const bool hardCopy = options.hardCopy;
    const bool saveToFile = options.saveToFile;
    const char separator = league.regional.decimalSeparator;
    ReportScreen* screen = outputs.screen;

    const Int16 selection = league.currentPlayer;
    const bool sorting = selection == 0 && options.alphabetical;
    if (sorting && screen) screen->showWait("Sorting.");
    const std::vector<Int16> order = reportOrder(league, selection, options.alphabetical);
    if (sorting && screen) screen->hideWait();

    std::optional<SavedReport> file;
    if (saveToFile && outputs.file) file.emplace(*outputs.file, separator);
    std::optional<PrintedReport> printer;
    if (hardCopy && outputs.printer) printer.emplace(*outputs.printer, league.pageHeading, kind, separator);

    auto finish = [&](ReportEnd end) {
        if (end != ReportEnd::completed && printer) printer->abandon();
        if (screen) screen->hideAll();
        ReportResult result;
        result.end = end;
        if (end == ReportEnd::fileFailed) result.fileError = outputs.file->failure();
        return result;
    };
    auto fileFailed = [&] { return file && file->failed(); };

    if (file) {
        file->open(league.pageHeading);
        if (fileFailed()) return finish(ReportEnd::fileFailed);
    }
    if (printer) {
        if (outputs.messenger) outputs.messenger->show(preparePrinterMessage());
        printer->start();
    }

    for (const Int16 p : order) {
        league.currentPlayer = p;
        if (!league.inUse(p)) continue;
        const PlayerFigures f = workOutPlayer(league, p);
        if (printer) printer->betweenPlayers(f.gameCount);

        if (f.gameCount == 0) {
            const std::string text = noScoresText(p, f.name);
            if (file) file->noScores(text);
            if (printer) printer->noScores(text);
            if (fileFailed()) return finish(ReportEnd::fileFailed);
            if (screen && !hardCopy && !saveToFile && screen->showNoScores(kind, text))
                return finish(ReportEnd::cancelled);
            continue;
        }

        const std::string heading = printHeading(f, league.defaultSlope);
        if (file) file->playerHeading(heading);
        if (printer) printer->playerHeading(heading);

        if (kind == ReportKind::longForm) {
            if (file) file->columnLine();
            if (printer) printer->columnLine();
            const bool shown = screen && !hardCopy;
            LongFormView view;
            if (shown) {
                view.heading = screenHeading(f, league.defaultSlope);
                view.rows.reserve(f.games.size());
            }
            for (const auto& g : f.games) {
                if (file) file->longRow(g);
                if (shown) view.rows.push_back(screenRow(g, separator));
                if (printer) printer->longRow(g);
            }
            if (fileFailed()) return finish(ReportEnd::fileFailed);
            if (shown && screen->showLongForm(view, !saveToFile)) return finish(ReportEnd::cancelled);
            continue;
        }

        const bool shortForm = kind == ReportKind::shortForm;
        const bool shown = screen && !hardCopy && (shortForm || !saveToFile);
        const bool wait = !shortForm || !saveToFile;
        ShortFormView view;
        if (shown) {
            view.heading = heading;
            view.scoreLabels = shortForm;
            view.gridCells = league.gamesPerPlayer;
        }
        if (shortForm) {
            for (const auto& g : f.games) {
                const std::string cell = scoreCell(g, hardCopy);
                if (file) file->scoreCell(cell);
                if (printer) printer->scoreCell(cell);
                if (shown) view.cells.push_back(cell);
            }
        }
        if (fileFailed()) return finish(ReportEnd::fileFailed);
        if (shown) {
            const bool cancelled = screen->showShortForm(view, wait);
            screen->closeShortForm();
            if (cancelled) return finish(ReportEnd::cancelled);
        }
    }

    if (printer) printer->end();
    return finish(ReportEnd::completed);
}

ReportResult reportPlayerScores(LeagueData& league, const ReportOptions& options, ReportScreen* screen,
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
    ReportResult result = runReport(league, options, outputs);
    if (sink) {
        if (result.end == ReportEnd::completed && !sink->commit()) {
            result.end = ReportEnd::fileFailed;
            result.fileError = sink->failure();
        }
        sink->discard();
    }
    return result;
}

ReportResult writeReportText(LeagueData& league, const ReportOptions& options, std::ostream& out) {
    OstreamSink sink(out);
    ReportOptions fileOnly = options;
    fileOnly.saveToFile = true;
    ReportOutputs outputs;
    outputs.file = &sink;
    return runReport(league, fileOnly, outputs);
}

Message reportFailureMessage(const FileError& error) {
    return {"The report could not be saved to " + error.fileName + " (" + error.path + "): " + error.reason +
                ". The report has been stopped.",
            "Error!", Icon::stop, Buttons::ok};
}

Message preparePrinterMessage() { return {"Prepare printer, then press ENTER.", "ATTENTION", Icon::none, Buttons::ok}; }

}  // namespace scorvale
