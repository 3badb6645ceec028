#include "maintenance/gui/file_choice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <variant>

#include "league/file_system.h"
#include "league/league_setup.h"
#include "ui_FileLoad.h"
#include "ui_NewFile.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

class FileLoadForm : public Form {
public:
    explicit FileLoadForm(DialogState& state) : ui_(std::make_unique<Ui::FileLoad>()) {
        ui_->setupUi(this);
        connectOkCancel(*this, ui_->Command1, ui_->Command2, state);
        // The editable list keeps Enter to itself; it still means "&Ok".
        connect(ui_->Combo1->lineEdit(), &QLineEdit::returnPressed, ui_->Command1, &QPushButton::click);
    }
    // The league files to choose from, the first one typed in; the open
    // league, if any, named above them.
    void fill(const std::vector<std::string>& entries, const std::string& current) {
        for (const std::string& entry : entries) ui_->Combo1->addItem(toQ(entry));
        ui_->Combo1->setCurrentIndex(0);
        ui_->Combo1->setEditText(ui_->Combo1->itemText(0));
        if (!current.empty()) ui_->Label1->setText(u"Current file: "_s + toQ(current));
    }
    void focusChoice() {
        ui_->Combo1->setFocus();
        ui_->Combo1->lineEdit()->selectAll();
    }
    std::string chosen() const { return fromQ(ui_->Combo1->currentText()); }

private:
    std::unique_ptr<Ui::FileLoad> ui_;
};

class NewFileForm : public Form {
public:
    explicit NewFileForm(DialogState& state) : ui_(std::make_unique<Ui::NewFile>()) {
        ui_->setupUi(this);
        setCancelButton(ui_->Command2);
        setDefault(nullptr);
        // Enter moves on from box to box and from the last box to "&Ok",
        // which Enter presses only once it has the focus.
        for (int i = 1; i <= 6; ++i) {
            QWidget* next = i < 6 ? static_cast<QWidget*>(box(i + 1)) : ui_->Command1;
            connect(box(i), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
        }
        connectAccept(ui_->Command1, state);
        connectRefuse(ui_->Command2, state);
    }
    void focusBox(int n) const { box(n)->setFocus(); }
    NewLeagueInput input() const {
        NewLeagueInput in;
        in.players = fromQ(ui_->Text1->text());
        in.games = fromQ(ui_->Text2->text());
        in.rating = fromQ(ui_->Text3->text());
        in.slope = fromQ(ui_->Text4->text());
        in.percentage = fromQ(ui_->Text5->text());
        in.heading = fromQ(ui_->Text6->text());
        return in;
    }

private:
    QLineEdit* box(int n) const {
        QLineEdit* boxes[] = {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6};
        return boxes[n - 1];
    }
    std::unique_ptr<Ui::NewFile> ui_;
};

void setCurrentFileLabel(App& app) {
    if (app.showLeagueName) app.showLeagueName();
}

}  // namespace

bool newLeagueSetup(App& app, const std::string& name) {
    NewFileForm form(app.dialogs);
    form.showCentred();
    form.focusBox(1);
    for (;;) {
        if (waitCancelled(app.dialogs)) {
            form.close();
            return false;
        }
        const auto checked = checkNewLeague(form.input());
        if (const auto* problem = std::get_if<SetupProblem>(&checked)) {
            app.messages().show(errorMessage(problem->message));
            if (problem->focusBox != 0) form.focusBox(problem->focusBox);
            continue;
        }
        form.close();
        createNewLeague(app.league, name, std::get<NewLeagueSettings>(checked));
        app.leagueFiles = {};  // nothing of another league's files carries over
        setCurrentFileLabel(app);
        return true;
    }
}

bool chooseLeagueFile(App& app) {
    for (;;) {
        std::string name;
        {
            FileLoadForm form(app.dialogs);
            form.fill(leagueFileChoices(app.league.dataDir), app.league.leagueName);
            form.showCentred();
            form.focusChoice();
            if (waitCancelled(app.dialogs)) {
                form.close();
                return !app.league.leagueName.empty();
            }
            name = form.chosen();
            form.close();
        }
        if (auto problem = leagueNameProblem(name)) {
            app.messages().show(errorMessage(*problem));
            continue;
        }
        if (findFileIgnoringCase(app.league.dataDir, name + ".nam")) {
            app.league.leagueName = name;
            loadLeague(app);
            setCurrentFileLabel(app);
            return true;
        }
        if (newLeagueSetup(app, name)) return true;
    }
}

}  // namespace scorvale::gui
