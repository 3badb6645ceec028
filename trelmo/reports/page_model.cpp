#include "reports/page_model.h"

#include <cmath>
#include <utility>

namespace scorvale {

// ---------------------------------------------------------------- PageModel

PageModel::PageModel(PageLayout layout) : layout_(layout) {
    // A line must move down the page, or nothing would ever reach its bottom.
    if (!(layout_.lineHeight > 0.0) || !std::isfinite(layout_.lineHeight)) layout_.lineHeight = 1.0;
    pages_.emplace_back();
}

void PageModel::startLine() {
    if (lineStarted_) return;
    const auto placed = static_cast<double>(pages_.back().lines.size());
    // The first line of a page always stays, however small the page.
    if (placed > 0.0 && (placed + 1.0) * layout_.lineHeight > layout_.printableBottom) beginPage();
    pages_.back().lines.emplace_back();
    lineStarted_ = true;
}

void PageModel::writePiece(std::string_view text) {
    if (text.empty()) return;
    startLine();
    auto& runs = pages_.back().lines.back().runs;
    if (!runOpen_) runs.push_back({length_ + 1, std::string()});
    runs.back().text.append(text);
    length_ += textLength(text);
    runOpen_ = true;
}

void PageModel::write(std::string_view text) {
    if (ended_ || abandoned_) return;
    for (;;) {
        const std::size_t cr = text.find('\r');
        if (cr == std::string_view::npos) break;
        writePiece(text.substr(0, cr));
        endLine();
        text.remove_prefix(cr + 1);
    }
    writePiece(text);
}

void PageModel::toColumn(int column) {
    if (ended_ || abandoned_) return;
    if (column < 1) column = 1;
    if (length_ >= column) endLine();
    if (column - 1 > length_) {
        startLine();
        length_ = column - 1;
        runOpen_ = false;
    }
}

void PageModel::endLine() {
    if (ended_ || abandoned_) return;
    startLine();
    lineStarted_ = false;
    runOpen_ = false;
    length_ = 0;
}

void PageModel::newPage() {
    if (ended_ || abandoned_) return;
    lineStarted_ = false;
    runOpen_ = false;
    length_ = 0;
    beginPage();
}

void PageModel::beginPage() { pages_.emplace_back(); }

void PageModel::endDocument() {
    if (ended_ || abandoned_) return;
    ended_ = true;
}

void PageModel::abandon() {
    if (ended_ || abandoned_) return;
    abandoned_ = true;
    pages_.clear();
}

double PageModel::y() const {
    if (pages_.empty()) return 0.0;
    auto lines = static_cast<double>(pages_.back().lines.size());
    if (lineStarted_) lines -= 1.0;
    return lines * layout_.lineHeight;
}

// ---------------------------------------------------------------- PrintedReport

Message preparePrinterMessage() { return {"Prepare printer, then press ENTER.", "ATTENTION", Icon::none, Buttons::ok}; }

PrintedReport::PrintedReport(PageModel& page, std::string pageHeading, ReportKind kind, char decimalSeparator,
                             Messenger* messenger)
    : page_(page), heading_(std::move(pageHeading)), kind_(kind), separator_(decimalSeparator), messenger_(messenger) {}

void PrintedReport::pageHeading() {
    page_.toColumn(pageHeadingColumn(heading_));
    page_.write(heading_);
    page_.endLine();
    page_.endLine();
    page_.endLine();
}

void PrintedReport::start() {
    if (messenger_) messenger_->show(preparePrinterMessage());
    pageHeading();
}

void PrintedReport::betweenPlayers(Int16 gameCount) {
    page_.endLine();
    if (kind_ != ReportKind::handicapsOnly) page_.endLine();
    const int blockLines = kind_ == ReportKind::longForm ? gameCount + 5 : 10;
    // Only keeps a block from starting too low; a block longer than a page
    // runs on over the page end.
    if (page_.y() + 1.2 * blockLines * page_.layout().lineHeight > page_.layout().paperHeight) {
        page_.newPage();
        pageHeading();
    }
}

void PrintedReport::noScores(std::string_view text) {
    betweenPlayers(0);
    page_.write(text);
    page_.endLine();
}

void PrintedReport::playerHeading(const PlayerFigures& player, std::string_view printHeading) {
    betweenPlayers(player.gameCount);
    page_.write(printHeading);
    page_.endLine();
    if (kind_ != ReportKind::handicapsOnly) page_.endLine();
    cells_ = 0;
}

void PrintedReport::columnLine() { writeColumnLine(page_); }

void PrintedReport::longRow(const GameFigures& game) { writeLongRow(page_, game, separator_); }

void PrintedReport::shortCell(std::string_view cell) {
    page_.write(cell);
    if (++cells_ == 6) {
        page_.endLine();
        cells_ = 0;
    }
}

void PrintedReport::finish() {
    page_.endLine();
    page_.endDocument();
}

}  // namespace scorvale
