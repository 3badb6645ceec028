/*
 * Builds and runs the title page, the manual window and the about box from Qt Designer forms, and
 * opens the maker's web address. Each public function constructs its form on the stack, shows it
 * centred with focus on its OK button, and blocks in a wait on app.dialogs until that wait ends;
 * then it closes the form. The manual and the about box hide the main menu while they are up and
 * show it again afterwards. The about box's web label calls openWebSite through an event filter.
 */
#include "help/gui/help_forms.h"

#include <QCursor>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "league/text_encoding.h"
#include "ui_AboutBox.h"
#include "ui_Instform.h"
#include "ui_TitlePage.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

class TitlePageForm : public Form {
public:
    TitlePageForm(DialogState& state, const std::string& version) : ui_(std::make_unique<Ui::TitlePage>()) {
        ui_->setupUi(this);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
        setDefault(ui_->Command1);
        ui_->Label2->setText(u"Version "_s + toQ(version));
        ui_->Label4->setText(QString::fromUtf8(makerName));
        ui_->Label5->setText(QString::fromUtf8(legalNotice));
        // The lambda holds state by reference; showTitlePage keeps the form alive only while it
        // waits on that same state, so the reference outlives every click.
        connect(ui_->Command1, &QPushButton::clicked, this, [&state] { state.done(); });
    }
    QPushButton* okButton() const { return ui_->Command1; }

private:
    std::unique_ptr<Ui::TitlePage> ui_;
};

class InstructionsForm : public Form {
public:
    explicit InstructionsForm(DialogState& state) : ui_(std::make_unique<Ui::Instform>()) {
        ui_->setupUi(this);
        setDefault(ui_->Command1);
        setCancelButton(ui_->Command1);
        // The manual lines up its tables in columns.
        ui_->Text1->setFont(fixedPitchFont(ui_->Text1->font().pointSizeF()));
        connectAccept(ui_->Command1, state);
    }
    void setText(const QString& text) { ui_->Text1->setPlainText(text); }
    QPushButton* okButton() const { return ui_->Command1; }

private:
    std::unique_ptr<Ui::Instform> ui_;
};

// A click on the web address opens it.
class LinkFilter : public QObject {
public:
    LinkFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a left-button release opens the link. Returning true swallows that release so the
        // label never sees it, and every other event passes on to the base filter.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

class AboutForm : public Form {
public:
    AboutForm(App& app) : ui_(std::make_unique<Ui::AboutBox>()) {
        ui_->setupUi(this);
        setDefault(ui_->Command1);
        setCancelButton(ui_->Command1);
#ifndef _WIN32
        ui_->Label1->setText(u"Scorvale for Linux"_s);
#endif
        centreForm(this);
        ui_->Label2->setText(u"Version "_s + toQ(app.league.versionText));
        ui_->Label3->setText(QString::fromUtf8(legalNotice));
        ui_->Label4->setText(QString::fromUtf8(makerName));
        ui_->lblWebSite->setText(QString::fromUtf8(webAddress));
        ui_->lblWebSite->setCursor(Qt::PointingHandCursor);
        // The filter is parented to the label, so Qt deletes it with the label. The lambda keeps
        // app by reference, and app outlives the form, which lives only inside showAboutBox.
        ui_->lblWebSite->installEventFilter(new LinkFilter(ui_->lblWebSite, [&app] { openWebSite(app); }));
        connectAccept(ui_->Command1, app.dialogs);
    }
    QPushButton* okButton() const { return ui_->Command1; }

private:
    std::unique_ptr<Ui::AboutBox> ui_;
};

QString manualText(App& app) {
    // The name is appended with no separator, so the path is right only when dataDir ends in one.
    // If the file cannot be opened for reading, the text shipped with the program is shown
    // instead.
    QFile file(toQ(app.league.dataDir) + u"TRELMO.TXT"_s);
    // UTF-8, or the code page the league's files are in (an older manual).
    if (file.open(QIODevice::ReadOnly)) return toQ(textFromLeagueFile(file.readAll().toStdString()));
    return toQ(app.shippedManual);
}

}  // namespace

void showTitlePage(App& app) {
    TitlePageForm form(app.dialogs, app.league.versionText);
    form.showCentred();
    form.okButton()->setFocus();
    waitForDialog(app.dialogs);
    form.close();
}

namespace {

// A help window stands in for the main menu until its "&Ok".
void showInsteadOfMainMenu(App& app, Form& form, QPushButton* ok) {
    // A null main menu is allowed; then nothing is hidden or shown again.
    if (app.mainMenu != nullptr) app.mainMenu->hide();
    form.showCentred();
    ok->setFocus();
    waitCancelled(app.dialogs);  // Enter and Esc both close it
    if (app.mainMenu != nullptr) app.mainMenu->show();
    form.close();
}

}  // namespace

void showInstructions(App& app) {
    InstructionsForm form(app.dialogs);
    form.setText(manualText(app));
    showInsteadOfMainMenu(app, form, form.okButton());
}

void showAboutBox(App& app) {
    AboutForm form(app);
    showInsteadOfMainMenu(app, form, form.okButton());
}

void openWebSite(App& app) {
    // Preset so the message still gives a reason when openUrl is unset or fails without filling in
    // the error.
    std::string error = "no web browser is set up";
    if (app.desktop.openUrl && app.desktop.openUrl(webAddress, &error)) return;
    // Reached on an unset openUrl or a failed start; the message names the address and the reason.
    app.messages().show({std::string("The web browser could not be started to show ") + webAddress + ": " + error + ".",
                         "Error", Icon::exclamation, Buttons::ok});
}

}  // namespace scorvale::gui
