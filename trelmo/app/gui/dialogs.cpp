#include "app/gui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "league/numbers.h"
#include "ui_InputForm.h"
#include "ui_ProgressForm.h"
#include "ui_WaitForm.h"

namespace scorvale::gui {

QString toQ(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }
std::string fromQ(const QString& text) { return text.toLocal8Bit().toStdString(); }

// ---------------------------------------------------------------- the wait

void DialogState::accept() {
    dialogCancelled = false;
    done();
}

void DialogState::refuse() {
    dialogCancelled = true;
    done();
}

void DialogState::done() {
    dialogDone = true;
    if (loop != nullptr) loop->quit();
}

void waitForDialog(DialogState& state) {
    state.dialogDone = false;
    state.dialogCancelled = false;
    if (state.waitActive) return;
    state.waitActive = true;
    QEventLoop loop;
    QEventLoop* outer = state.loop;
    state.loop = &loop;
    if (state.onWait) {
        auto hook = state.onWait;
        QTimer::singleShot(0, &loop, [hook] { hook(); });
    }
    // The loop sleeps on the event queue; a closing button quits it.
    while (!state.dialogDone) loop.exec();
    state.loop = outer;
    state.waitActive = false;
    state.dialogDone = false;
}

bool waitCancelled(DialogState& state) {
    waitForDialog(state);
    if (!state.dialogCancelled) return false;
    state.dialogCancelled = false;
    return true;
}

// ---------------------------------------------------------------- placing

void centreForm(QWidget* form) {
    QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const double twipsPerPixel = 1440.0 / screen->logicalDotsPerInch();
    const QSize size = form->frameGeometry().size().expandedTo(form->size());
    auto toTwips = [&](int px) { return px * twipsPerPixel; };
    double left = roundHalfEven((toTwips(area.width()) - toTwips(size.width())) / 2.0);
    double top = roundHalfEven((toTwips(area.height()) - 350.0 - toTwips(size.height())) / 2.0);
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    form->move(area.x() + static_cast<int>(left / twipsPerPixel), area.y() + static_cast<int>(top / twipsPerPixel));
}

// ---------------------------------------------------------------- forms

Form::Form(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::setDefault(QPushButton* button) {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(b == button);
    }
}

void Form::showCentred() {
    setFixedSize(size());
    centreForm(this);
    show();
    centreForm(this);
    activateWindow();
}

void Form::reject() {
    // Esc presses the cancel button; a form without one ignores it.
    if (cancelButton_ != nullptr && cancelButton_->isVisible() && cancelButton_->isEnabled()) cancelButton_->click();
}

void Form::closeEvent(QCloseEvent* event) {
    if (allowClose_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- messages

Answer QtMessenger::show(const Message& m) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(toQ(m.title));
    box.setText(toQ(m.text));
    switch (m.icon) {
        case Icon::none: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::stop: box.setIcon(QMessageBox::Critical); break;
        case Icon::question: box.setIcon(QMessageBox::Question); break;
        case Icon::exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::information: box.setIcon(QMessageBox::Information); break;
    }
    if (m.buttons == Buttons::yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::ok;
}

bool askYesNo(Messenger& messenger, const std::string& question) {
    return messenger.show({question + "?", "Yes or no", Icon::question, Buttons::yesNo}) == Answer::yes;
}

// ---------------------------------------------------------------- input box

InputForm::InputForm(DialogState& state, QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::InputForm>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui_->Command1, ui_->Command2, state);
}
InputForm::~InputForm() = default;
QLabel* InputForm::label1() const { return ui_->Label1; }
QLineEdit* InputForm::text1() const { return ui_->Text1; }
QPushButton* InputForm::okButton() const { return ui_->Command1; }
QPushButton* InputForm::cancelButton() const { return ui_->Command2; }

InputResult inputText(DialogState& state, const std::string& prompt, const std::string& defaultText,
                      QWidget* parent) {
    InputForm form(state, parent);
    form.label1()->setText(toQ(prompt));
    form.text1()->setText(toQ(defaultText));
    form.showCentred();
    form.text1()->setFocus();
    form.text1()->selectAll();
    InputResult r;
    if (waitCancelled(state)) {
        r.outcome = 2;
    } else {
        r.outcome = 1;
        r.text = fromQ(form.text1()->text());
    }
    form.hide();
    return r;
}

// ---------------------------------------------------------------- wait window

WaitForm::WaitForm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::WaitForm>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet("WaitForm { border: 2px solid #404040; background: palette(window); }");
    setFixedSize(size());
}
WaitForm::~WaitForm() = default;
QLabel* WaitForm::label1() const { return ui_->Label1; }

void WaitForm::showMessage(const QString& message) {
    ui_->Label1->setText(message);
    centreForm(this);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- progress list

ProgressForm::ProgressForm(DialogState& state, QWidget* parent)
    : Form(parent), state_(state), ui_(std::make_unique<Ui::ProgressForm>()) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint);
    setCancelButton(ui_->Command1);
    setDefault(ui_->Command1);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { state_.done(); });
}
ProgressForm::~ProgressForm() = default;
QListWidget* ProgressForm::list() const { return ui_->List1; }
QPushButton* ProgressForm::closeButton() const { return ui_->Command1; }

void ProgressForm::addLine(const QString& line) {
    ui_->List1->addItem(line);
    ui_->List1->scrollToBottom();
}

void ProgressForm::closeEvent(QCloseEvent* event) {
    // Closing by the title bar ends the wait like the button does.
    event->ignore();
    state_.done();
}

void connectAccept(QAbstractButton* button, DialogState& state) {
    QObject::connect(button, &QAbstractButton::clicked, button, [&state] { state.accept(); });
}

void connectRefuse(QAbstractButton* button, DialogState& state) {
    QObject::connect(button, &QAbstractButton::clicked, button, [&state] { state.refuse(); });
}

void connectOkCancel(Form& form, QPushButton* ok, QPushButton* cancel, DialogState& state) {
    form.setCancelButton(cancel);
    form.setDefault(ok);
    connectAccept(ok, state);
    connectRefuse(cancel, state);
}

}  // namespace scorvale::gui
