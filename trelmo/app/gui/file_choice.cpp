#include "app/gui/file_choice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <variant>

#include "league/file_system.h"
#include "league/league_setup.h"
#include "ui_FileLoad.h"
#include "ui_NewFile.h"

namespace scorvale::gui {
namespace {

class FileLoadForm : public Form {
public:
    explicit FileLoadForm(DialogState& state) {
        ui.setupUi(this);
        connectOkCancel(*this, ui.Command1, ui.Command2, state);
        // The editable list keeps Enter to itself; it still means "&Ok".
        connect(ui.Combo1->lineEdit(), &QLineEdit::returnPressed, ui.Command1, &QPushButton::click);
    }
    Ui::FileLoad ui;
};

class NewFileForm : public Form {
public:
    explicit NewFileForm(DialogState& state) {
        ui.setupUi(this);
        setCancelButton(ui.Command2);
        setDefault(nullptr);
        // Enter moves on from box to box and from the last box to "&Ok",
        // which Enter presses only once it has the focus.
        QLineEdit* boxes[] = {ui.Text1, ui.Text2, ui.Text3, ui.Text4, ui.Text5, ui.Text6};
        for (int i = 0; i < 6; ++i) {
            QWidget* next = i < 5 ? static_cast<QWidget*>(boxes[i + 1]) : ui.Command1;
            connect(boxes[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
        }
        connectAccept(ui.Command1, state);
        connectRefuse(ui.Command2, state);
    }
    QLineEdit* box(int n) const {
        QLineEdit* boxes[] = {ui.Text1, ui.Text2, ui.Text3, ui.Text4, ui.Text5, ui.Text6};
        return boxes[n - 1];
    }
    Ui::NewFile ui;
};

void setCurrentFileLabel(App& app) {
    if (app.showLeagueName) app.showLeagueName();
}

}  // namespace

bool newLeagueSetup(App& app, const std::string& name) {
    NewFileForm form(app.dialogs);
    form.showCentred();
    form.ui.Text1->setFocus();
    for (;;) {
        if (waitCancelled(app.dialogs)) {
            form.close();
            return false;
        }
        NewLeagueInput input;
        input.players = fromQ(form.ui.Text1->text());
        input.games = fromQ(form.ui.Text2->text());
        input.rating = fromQ(form.ui.Text3->text());
        input.slope = fromQ(form.ui.Text4->text());
        input.percentage = fromQ(form.ui.Text5->text());
        input.heading = fromQ(form.ui.Text6->text());
        const auto checked = checkNewLeague(input);
        if (const auto* problem = std::get_if<SetupProblem>(&checked)) {
            app.messages().show(errorMessage(problem->message));
            if (problem->focusBox != 0) form.box(problem->focusBox)->setFocus();
            continue;
        }
        form.close();
        createNewLeague(app.league, name, std::get<NewLeagueSettings>(checked));
        setCurrentFileLabel(app);
        return true;
    }
}

bool chooseLeagueFile(App& app) {
    for (;;) {
        std::string name;
        {
            FileLoadForm form(app.dialogs);
            for (const std::string& entry : leagueFileChoices(app.league.dataDir)) form.ui.Combo1->addItem(toQ(entry));
            form.ui.Combo1->setCurrentIndex(0);
            form.ui.Combo1->setEditText(form.ui.Combo1->itemText(0));
            if (!app.league.leagueName.empty()) {
                form.ui.Label1->setText("Current file: " + toQ(app.league.leagueName));
            }
            form.showCentred();
            form.ui.Combo1->setFocus();
            form.ui.Combo1->lineEdit()->selectAll();
            if (waitCancelled(app.dialogs)) {
                form.close();
                return !app.league.leagueName.empty();
            }
            name = fromQ(form.ui.Combo1->currentText());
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
