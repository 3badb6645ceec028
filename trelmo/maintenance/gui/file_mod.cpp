// The file modification menu, the league settings, the use-all-games switch
// and the number of player slots.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <new>

#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/league_files.h"
#include "league/numbers.h"
#include "maintenance/gui/maintenance_forms.h"
#include "maintenance/gui/maintenance_state.h"
#include "maintenance/player.h"
#include "maintenance/settings.h"
#include "ui_FileMod.h"
#include "ui_MaxPlayersForm.h"
#include "ui_UseAllForm.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------- the menu

FileModForm::FileModForm(App& app) : ui_(std::make_unique<Ui::FileMod>()) {
    ui_->setupUi(this);
    setDefault(nullptr);
    // The menu's commands, top to bottom; the ones that take the menu away
    // while they run hide it themselves or through their form.
    auto hidden = [this, &app](void (*command)(App&)) {
        return [this, &app, command] {
            hide();
            command(app);
            show();
        };
    };
    auto shown = [&app](void (*command)(App&)) { return [&app, command] { command(app); }; };
    connect(ui_->Command1, &QPushButton::clicked, this, [this, &app] {
        hide();
        askCourseRating(app);
        askCourseSlope(app);
        show();
    });
    connect(ui_->Command2, &QPushButton::clicked, this, hidden(addPlayer));
    connect(ui_->Command3, &QPushButton::clicked, this, shown(renamePlayer));
    connect(ui_->Command4, &QPushButton::clicked, this, shown(setPlayerMaxIndex));
    connect(ui_->Command5, &QPushButton::clicked, this, [&app] {
        if (app.league.highestPlayer == 0) {
            app.messages().show(noPlayersMessage());
            return;
        }
        deletePlayer(app);
    });
    connect(ui_->Command6, &QPushButton::clicked, this, [this, &app] {
        if (app.league.highestPlayer == 0) {
            app.messages().show(noPlayersMessage());
            return;
        }
        hide();
        correctPlayerGames(app);
        show();
    });
    connect(ui_->Command7, &QPushButton::clicked, this, shown(sortAllGameDates));
    connect(ui_->Command8, &QPushButton::clicked, this, hidden(changePageHeading));
    connect(ui_->Command9, &QPushButton::clicked, this, hidden(askHandicapPercentage));
    connect(ui_->Command10, &QPushButton::clicked, this, shown(showUseAllForm));
    connect(ui_->Command11, &QPushButton::clicked, this, shown(showMaxPlayersForm));
    connect(ui_->Command12, &QPushButton::clicked, this, shown(exitFileModification));
    connect(ui_->Command13, &QPushButton::clicked, this, hidden(askHandicapRules));
}

FileModForm::~FileModForm() = default;

QWidget* fileModForm(App& app) { return &app.forms.get<FileModForm>(app); }

void showFileModification(App& app) {
    auto* form = static_cast<FileModForm*>(fileModForm(app));
    form->showCentred();
    if (app.mainMenu != nullptr) app.mainMenu->hide();
}

void exitFileModification(App& app) {
    {
        WaitWindow wait(app.wait(), u"Working"_s);
        recomputeLowScores(app.league);
    }
    // A failure is told by the save itself; the league stays in memory and
    // the next save point writes it.
    saveLeague(app, LowScoreHistory::updated);
    if (app.mainMenu != nullptr) app.mainMenu->show();
    fileModForm(app)->hide();
}

// ---------------------------------------------------------------- settings

namespace {

// The input box stays open after a wrong answer until one is accepted or
// the question is cancelled.
void askSetting(App& app, LeagueSetting setting) {
    InputForm form(app.dialogs);
    form.label1()->setText(toQ(settingPrompt(setting)));
    form.text1()->setText(toQ(settingText(app.league, setting)));
    form.showCentred();
    form.text1()->setFocus();
    form.text1()->selectAll();
    for (;;) {
        if (waitCancelled(app.dialogs)) {
            break;
        }
        const auto refusal = applySetting(app.league, setting, fromQ(form.text1()->text()));
        if (!refusal) break;
        app.messages().show(*refusal);
        form.text1()->setFocus();
    }
    form.hide();
}

}  // namespace

void askCourseRating(App& app) { askSetting(app, LeagueSetting::courseRating); }
void askCourseSlope(App& app) { askSetting(app, LeagueSetting::courseSlope); }
void askHandicapPercentage(App& app) { askSetting(app, LeagueSetting::handicapPercentage); }

void askHandicapRules(App& app) {
    LeagueData& league = app.league;
    applyHandicapRules(league, app.messages().show(handicapRulesQuestion(league)) == Answer::yes);
    if (!league.whs()) {
        applyNineHoleLeague(league, app.messages().show(nineHoleLeagueQuestion(league)) == Answer::yes);
        return;
    }
    askSetting(app, LeagueSetting::par);
    if (const std::optional<Message> offer = gameSlotsOffer(league)) {
        if (app.messages().show(*offer) == Answer::yes) {
            // Written at once, as a new number of player slots is.
            raiseGameSlots(league);
            saveLeague(app);
        }
    }
}

void changePageHeading(App& app) {
    const InputResult r = inputText(app.dialogs, "New page heading label?", app.league.pageHeading);
    if (const std::optional<Message> refusal = applyPageHeading(app.league, r.text, r.outcome == 1)) {
        app.messages().show(*refusal);
    }
}

// ---------------------------------------------------------------- game dates

void sortAllGameDates(App& app) {
    WaitWindow wait(app.wait(), u"Saving data to disk."_s);
    if (const Result<> sorted = sortGameDates(app.league); !sorted) {
        // The abort message comes after the wait window has gone.
        app.wait().hide();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        app.messages().show(dateSortAbortMessage(sorted.failure()));
    }
}

// ---------------------------------------------------------------- use all games

namespace {

class UseAllForm : public Form {
public:
    UseAllForm() : ui_(std::make_unique<Ui::UseAllForm>()) { ui_->setupUi(this); }
    QCheckBox* useAllBox() const { return ui_->Check1; }
    QPushButton* okButton() const { return ui_->Command1; }

private:
    std::unique_ptr<Ui::UseAllForm> ui_;
};

}  // namespace

void showUseAllForm(App& app) {
    auto* form = new UseAllForm;
    QWidget* menu = fileModForm(app);
    menu->hide();
    form->useAllBox()->setChecked(app.league.useAllGames);
    QObject::connect(form->okButton(), &QPushButton::clicked, form, [form, menu, &app] {
        const bool on = form->useAllBox()->isChecked();
        app.league.useAllGames = on;
        if (!setUseAllGamesFlag(app.league.dataDir, on) && on) {
            app.messages().show(errorMessage("Scorvale could not write the file " + std::string(useAllFileName) +
                                             " in " + app.league.dataDir +
                                             ". All games are used until the program ends; the setting will not "
                                             "be kept for the next start."));
        }
        menu->show();
        unload(form);
    });
    form->showCentred();
    form->okButton()->setFocus();
}

// ---------------------------------------------------------------- player slots

namespace {

class MaxPlayersForm : public Form {
public:
    MaxPlayersForm() : ui_(std::make_unique<Ui::MaxPlayersForm>()) {
        ui_->setupUi(this);
        setCancelButton(ui_->Command2);
        setDefault(ui_->Command1);
    }
    // The current number, shown and offered for change.
    void setCurrent(const QString& current) {
        ui_->lblCurrentMax->setText(current);
        ui_->Text1->setText(current);
    }
    QLineEdit* numberBox() const { return ui_->Text1; }
    QPushButton* okButton() const { return ui_->Command1; }
    QPushButton* cancelButton() const { return ui_->Command2; }

private:
    std::unique_ptr<Ui::MaxPlayersForm> ui_;
};

// Saves at the new size and loads the league again; on any failure the
// league in memory and on disk stays at the old size.
bool resizeLeague(App& app, Int16 newMax) {
    const Int16 old = app.league.maxPlayers;
    app.league.maxPlayers = newMax;
    if (!saveLeague(app)) {
        app.league.maxPlayers = old;
        return false;
    }
    try {
        LeagueData reloaded = app.league;
        LeagueFileState reloadedFiles;
        {
            WaitWindow wait(app.wait(), u"Loading data file"_s);
            loadLeagueFile(reloaded, reloadedFiles, app.messages());
        }
        app.league = std::move(reloaded);
        app.leagueFiles = std::move(reloadedFiles);
        return true;
    } catch (const std::bad_alloc&) {
        app.league.maxPlayers = old;
        saveLeague(app);
        app.messages().show(errorMessage("There is not enough memory for " + plainText(newMax) +
                                         " players. The league keeps its " + plainText(old) + " players."));
        return false;
    }
}

}  // namespace

void showMaxPlayersForm(App& app) {
    auto* form = new MaxPlayersForm;
    const QString current = toQ(plainText(app.league.maxPlayers));
    form->setCurrent(current);
    QWidget* menu = fileModForm(app);
    QObject::connect(form->okButton(), &QPushButton::clicked, form, [form, menu, &app] {
        const auto checked = checkNewMaximum(fromQ(form->numberBox()->text()), app.league.maxPlayers);
        if (const auto* refusal = std::get_if<Message>(&checked)) {
            app.messages().show(*refusal);
            form->numberBox()->setFocus();
            return;
        }
        if (!resizeLeague(app, std::get<Int16>(checked))) return;
        menu->show();
        unload(form);
    });
    QObject::connect(form->cancelButton(), &QPushButton::clicked, form, [form, menu] {
        menu->show();
        unload(form);
    });
    form->showCentred();
    menu->hide();
    form->numberBox()->setFocus();
    form->numberBox()->selectAll();
}

}  // namespace scorvale::gui
