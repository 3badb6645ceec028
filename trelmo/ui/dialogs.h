// The dialog conventions every form shares: the program's own wait loop, the
// placing of forms, the input box, the yes/no question, the wait window and
// the progress list.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "league/messages.h"

class QAbstractButton;
class QLineEdit;
namespace Ui {
class WaitForm;
class ProgressForm;
class InputForm;
}  // namespace Ui
class QEventLoop;
class QLabel;
class QListWidget;
class QPushButton;

namespace scorvale::gui {

// The title bar of a window or message without a caption of its own.
inline constexpr const char* programTitle = "Scorvale";

QString toQ(const std::string& text);

// The fixed-pitch font of the reports: their columns are character positions.
QFont fixedPitchFont(double pointSize);
std::string fromQ(const QString& text);

// The three flags of the wait convention. Buttons only set them; the code
// that showed a form reads them and hides or closes the form itself.
struct DialogState {
    bool dialogDone = false;
    bool dialogCancelled = false;
    bool waitActive = false;

    // OK buttons: not cancelled, done. Cancel buttons: cancelled, done.
    void accept();
    void refuse();
    void done();

    // Called, once the loop runs, at the start of every wait: tests act on
    // the form being waited for from here.
    std::function<void()> onWait;

    QEventLoop* loop = nullptr;
};

// Runs the window events until dialogDone; returns at once when a wait is
// already running. The form waited for is modal, so no other command of the
// program can start meanwhile.
void waitForDialog(DialogState& state);

// waitForDialog, then whether the form was left with Cancel; a Cancel is
// set back at once, as every caller must.
bool waitCancelled(DialogState& state);

// Middle across, 175/1440 inch above the middle from top to bottom; never off
// the top or left edge.
void centreForm(QWidget* form);

// Enter on a button presses it, as on every window of the program.
void enterPressesButtons(QWidget* window);

// The designed blue and red texts and light backgrounds, made readable when
// the system's theme is dark.
void fitColoursToPalette(QWidget* window);

// Base of the designed forms: modal to the program's other windows, no close
// box unless asked for, Esc presses the cancel button (if any), and the
// window's own close box does nothing unless the form allows it. Enter
// presses the button that has the focus, else the form's default button (if
// any); no button becomes the default on its own.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    void setDefault(QPushButton* button);
    void showCentred();

    void setVisible(bool visible) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* cancelButton_ = nullptr;
};

// The message boxes of the program.
class QtMessenger : public Messenger {
public:
    Answer show(const Message& message) override;
};

struct InputResult {
    std::string text;
    int outcome = 2;  // 1 OK, 2 Cancel
};

class InputForm;

// The input box: prompt and starting text in; the text and 1 (OK) or 2
// (Cancel, with an empty text) out.
// The closing buttons of the modal-wait convention: "&Ok" the default
// button (Enter) that accepts, "&Cancel" the cancel button (Esc) that
// refuses.
void connectOkCancel(Form& form, QPushButton* ok, QPushButton* cancel, DialogState& state);
// A further button that accepts or refuses.
void connectAccept(QAbstractButton* button, DialogState& state);
void connectRefuse(QAbstractButton* button, DialogState& state);

InputResult inputText(DialogState& state, const std::string& prompt, const std::string& defaultText,
                      QWidget* parent = nullptr);

// "?" is added; title "Yes or no", question icon.
bool askYesNo(Messenger& messenger, const std::string& question);

// A window without caption or close box: the message in blue and
// "Please Wait" in red. Takes no input.
class WaitForm : public QWidget {
    Q_OBJECT
public:
    explicit WaitForm(QWidget* parent = nullptr);
    ~WaitForm() override;
    // Sets the message, shows the window and lets the screen update once.
    void showMessage(const QString& message);
    QLabel* label1() const;

private:
    std::unique_ptr<Ui::WaitForm> ui_;
};

// Shows the wait window for as long as it lives.
class WaitWindow {
public:
    WaitWindow(WaitForm& form, const QString& message) : form_(form) { form_.showMessage(message); }
    ~WaitWindow() { form_.hide(); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

private:
    WaitForm& form_;
};

// The progress list: lines added by the caller, closed by "&Close", Esc or
// the title bar, which ends the wait.
class ProgressForm : public Form {
    Q_OBJECT
public:
    ProgressForm(DialogState& state, QWidget* parent = nullptr);
    ~ProgressForm() override;
    void addLine(const QString& line);
    QListWidget* list() const;
    QPushButton* closeButton() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DialogState& state_;
    std::unique_ptr<Ui::ProgressForm> ui_;
};

class InputForm : public Form {
    Q_OBJECT
public:
    InputForm(DialogState& state, QWidget* parent = nullptr);
    ~InputForm() override;
    QLabel* label1() const;
    QLineEdit* text1() const;
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;

private:
    std::unique_ptr<Ui::InputForm> ui_;
};

}  // namespace scorvale::gui
