#include "reports/gui/report_forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <optional>

#include "reports/gui/report_printer.h"
#include "reports/gui/select_player.h"
#include "ui_DisplayFormat.h"
#include "ui_PlayerReport.h"
#include "ui_ShortForm.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double designedReportPoints = 10;

// The print heading's lone carriage return is a line break on screen.
QString shownHeading(const std::string& heading) {
    QString s = toQ(heading);
    s.replace(u'\r', u'\n');
    return s;
}

// Kept for the run: the options stay set for the next report.
DisplayFormatForm& displayFormatForm(App& app) { return app.forms.get<DisplayFormatForm>(app.dialogs); }

PlayerReportForm& playerReportForm(App& app) { return app.forms.get<PlayerReportForm>(app.dialogs); }

// The fixed-pitch font of the rows and their heading, as large as lets the
// longest of them fit the list (down to 6.5 points): no column out of sight.
// In a fixed-pitch font the longest row is the one with the most characters.
void fitFontToRows(QListWidget* list, QLabel* heading, const std::vector<std::string>& rows) {
    std::size_t longest = static_cast<std::size_t>(heading->text().size());
    for (const auto& row : rows) {
        // Blanks at a row's end need no room.
        const auto end = row.find_last_not_of(' ');
        longest = std::max(longest, end == std::string::npos ? 0 : end + 1);
    }
    const QString sample(static_cast<qsizetype>(longest), QLatin1Char('0'));
    QFont font = list->font();
    font.setPointSizeF(designedReportPoints);
    const int room = list->width() - 2 * list->frameWidth() - 8;
    while (font.pointSizeF() > 6.5 && QFontMetrics(font).horizontalAdvance(sample) > room) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (font != list->font()) {
        list->setFont(font);
        heading->setFont(font);
    }
}

// The report's windows for the engine's report. One ShortForm window serves
// the whole report, filled afresh for each player. A report saved to a file
// goes by without waiting; its windows are brought up to date at most every
// tenth of a second, since the screen could show no more of them, so the
// players in between build no window at all.
class GuiReportScreen : public ReportScreen {
public:
    explicit GuiReportScreen(App& app) : app_(app) {}

    bool wantsView(bool wait) override { return wait || due(); }

    bool showShortForm(const ShortFormView& view, bool wait) override {
        if (!wait && !due()) return false;
        if (!shortForm_) shortForm_ = std::make_unique<ShortFormForm>(app_.dialogs);
        shortForm_->fill(view);
        if (!shortForm_->isVisible()) shortForm_->showCentred();
        shortForm_->focusOk();
        if (!wait) {
            shown();
            return false;
        }
        return waitCancelled(app_.dialogs);
    }

    // The next player's view replaces this one's; the window stays.
    void closeShortForm() override {}

    bool showLongForm(const LongFormView& view, bool wait) override {
        if (!wait && !due()) return false;
        PlayerReportForm& form = playerReportForm(app_);
        if (!form.isVisible()) form.showCentred();
        form.focusOk();
        form.fill(view);
        if (!wait) {
            shown();
            return false;
        }
        return waitCancelled(app_.dialogs);
    }

    bool showNoScores(ReportKind kind, const std::string& text) override {
        if (isLongFlow(kind)) {
            PlayerReportForm& form = playerReportForm(app_);
            form.fillNoScores(text);
            form.showCentred();
            form.focusOk();
        } else {
            if (!shortForm_) shortForm_ = std::make_unique<ShortFormForm>(app_.dialogs);
            shortForm_->fillNoScores(text);
            shortForm_->showCentred();
            shortForm_->focusOk();
        }
        return waitCancelled(app_.dialogs);
    }

    void hideAll() override {
        shortForm_.reset();
        if (auto* form = app_.forms.find<PlayerReportForm>()) form->hide();
    }

    void showWait(const std::string& text) override { app_.wait().showMessage(toQ(text)); }
    void hideWait() override { app_.wait().hide(); }

private:
    static constexpr qint64 frameMs = 100;

    // A window that goes by is worth building when the screen last changed
    // a frame ago or more.
    bool due() const { return !sinceShown_.isValid() || sinceShown_.elapsed() >= frameMs; }
    void shown() {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceShown_.start();
    }

    App& app_;
    std::unique_ptr<ShortFormForm> shortForm_;
    QElapsedTimer sinceShown_;
};

}  // namespace

// ---------------------------------------------------------------- the forms

DisplayFormatForm::DisplayFormatForm(DialogState& state) : ui_(std::make_unique<Ui::DisplayFormat>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui().Command1, ui().Command2, state);
}

ReportOptions DisplayFormatForm::options() const {
    ReportOptions o;
    o.kind = ui().Option2->isChecked()   ? ReportKind::longForm
             : ui().Option1->isChecked() ? ReportKind::shortForm
                                         : ReportKind::handicapsOnly;
    o.hardCopy = ui().Check1->isChecked();
    o.saveToFile = ui().chkFile->isChecked();
    // A tick left in a greyed box means nothing.
    o.alphabetical = ui().Check2->isEnabled() && ui().Check2->isChecked();
    return o;
}

void DisplayFormatForm::offerAlphabetical(bool offered) { ui().Check2->setEnabled(offered); }

void DisplayFormatForm::focusOk() { ui().Command1->setFocus(); }

ShortFormForm::ShortFormForm(DialogState& state) : ui_(std::make_unique<Ui::ShortForm>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui().Command1, ui().Command2, state);
    ui().Label4->hide();
    ui().Label5->hide();
    cells_.push_back(ui().txtScores_1);
}

QLabel* ShortFormForm::cell(int g) const {
    return g >= 1 && g <= cellCount() ? cells_[static_cast<std::size_t>(g - 1)] : nullptr;
}

void ShortFormForm::fill(const ShortFormView& view) {
    ui().Label1->setText(shownHeading(view.heading));
    ui().Label3->setVisible(view.scoreLabels);
    ui().Label4->setVisible(view.scoreLabels);
    ui().Label5->setVisible(view.scoreLabels);
    if (!view.scoreLabels) {  // Handicaps only: the heading alone
        for (QLabel* c : cells_) c->clear();
        return;
    }

    QLabel* first = ui().txtScores_1;
    const int innerWidth = width();
    QWidget* grid = ui().gridCells;
    // The cells made for an earlier player serve again.
    for (int g = cellCount() + 1; g <= view.gridCells; ++g) {
        const QLabel* prev = cells_.back();
        auto* c = new QLabel(grid);
        c->setObjectName(u"txtScores_%1"_s.arg(g));
        c->setFont(first->font());
        c->setAlignment(first->alignment());
        c->resize(first->size());
        QPoint at(prev->x() + prev->width(), prev->y());
        if (at.x() + c->width() > innerWidth) at = QPoint(first->x(), prev->y() + prev->height());
        c->move(at);
        c->show();
        cells_.push_back(c);
    }
    // The grid grows downwards; the area above the buttons scrolls it.
    const QLabel* last = cells_.back();
    grid->resize(grid->width(), std::max(ui().gridArea->height(), last->y() + last->height() + first->y()));
    for (std::size_t i = 0; i < cells_.size(); ++i)
        cells_[i]->setText(i < view.cells.size() ? toQ(view.cells[i]) : QString());
}

void ShortFormForm::fillNoScores(const std::string& text) {
    ui().Label1->setText(toQ(text));
    ui().Label3->hide();
    ui().Label4->hide();
    ui().Label5->hide();
}

void ShortFormForm::focusOk() { ui().Command1->setFocus(); }

PlayerReportForm::PlayerReportForm(DialogState& state) : ui_(std::make_unique<Ui::PlayerReport>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui().Command1, ui().Command2, state);
    // One line of the same font each: the list need not measure every row.
    ui().List1->setUniformItemSizes(true);
    // The rows and their column heading line up only in a fixed-pitch font.
    QFont fixed = fixedPitchFont(ui().List1->font().pointSizeF());
    fixed.setBold(ui().List1->font().bold());
    ui().List1->setFont(fixed);
    ui().Label2->setFont(fixed);
    // The heading starts where the rows' text does, inside the list's frame.
    ui().Label2->move(ui().List1->x() + ui().List1->frameWidth() + 3, ui().Label2->y());
}

void PlayerReportForm::fill(const LongFormView& view) {
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const auto& row : view.rows) rows << toQ(row);
    fitFontToRows(ui().List1, ui().Label2, view.rows);
    ui().List1->setUpdatesEnabled(false);
    ui().List1->clear();
    ui().List1->addItems(rows);
    ui().List1->setUpdatesEnabled(true);
    ui().Label1->setText(toQ(view.heading));
}

void PlayerReportForm::fillNoScores(const std::string& text) {
    ui().List1->clear();
    ui().Label1->setText(toQ(text));
}

void PlayerReportForm::focusOk() { ui().Command1->setFocus(); }

// ---------------------------------------------------------------- the report

void reportPlayerScores(App& app, Int16 selection) {
    LeagueData& league = app.league;
    DisplayFormatForm& options = displayFormatForm(app);
    options.offerAlphabetical(selection == 0);
    options.showCentred();
    options.focusOk();
    const bool cancelled = waitCancelled(app.dialogs);
    const ReportOptions chosen = options.options();
    options.hide();
    if (cancelled) return;

    std::optional<ReportPrinter> printer;
    std::optional<PageModel> pages;
    if (chosen.hardCopy) {
        printer.emplace(app.useSystemPrinter);
        pages.emplace(printer->layout());
    }
    GuiReportScreen screen(app);
    const ReportResult result =
        scorvale::reportPlayerScores(league, selection, chosen, &screen, pages ? &*pages : nullptr, &app.messages());
    if (result.end == ReportEnd::fileFailed && result.fileError) {
        app.messages().show(reportFailureMessage(*result.fileError));
        return;
    }
    if (result.end == ReportEnd::completed && printer && !pages->pages().empty()) {
        std::optional<Message> told;
        {
            WaitWindow wait(app.wait(), u"Working"_s);
            told = printer->print(pages->pages(), league.dataDir + "Report.pdf");
        }
        if (told) app.messages().show(*told);
    }
}

void displayPlayerData(App& app) {
    if (app.league.highestPlayer == 0) {
        app.messages().show({"No players in file!", "Sorry.", Icon::none, Buttons::ok});
        return;
    }
    if (app.mainMenu != nullptr) app.mainMenu->hide();
    for (;;) {
        const PlayerChoice choice = choosePlayer(app, u"Displaying player scores"_s, true);
        if (choice.cancelled()) break;
        reportPlayerScores(app, choice.player);
    }
    if (app.mainMenu != nullptr) app.mainMenu->show();
}

DisplayFormatForm::~DisplayFormatForm() = default;
ShortFormForm::~ShortFormForm() = default;
PlayerReportForm::~PlayerReportForm() = default;

}  // namespace scorvale::gui
