#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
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

using namespace Qt::Literals::StringLiterals;

// Every text of the engine is UTF-8 (paths, names, messages) on every system.
QString toQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string fromQ(const QString& text) { return text.toUtf8().toStdString(); }

QFont fixedPitchFont(double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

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

// Buttons of a dialog are auto-default unless told otherwise, and the dialog
// makes the first of them its default when it is shown: Enter in any box of a
// form without a default button would then press it.
static void noAutoDefault(QWidget* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) b->setAutoDefault(false);
}

namespace {

// Enter typed on a button presses that button. It is caught at the button
// itself: a box that moves the focus on to a button on Enter must not have
// the same key press it as well.
class EnterOnButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || button == nullptr || !button->isEnabled()) return false;
        button->click();
        return true;
    }
};

}  // namespace

void enterPressesButtons(QWidget* window) {
    // One filter per window, found again by its name.
    const QString name = QStringLiteral("scorvaleEnterOnButton");
    QObject* filter = window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (filter == nullptr) {
        filter = new EnterOnButton(window);
        filter->setObjectName(name);
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->removeEventFilter(filter);
        b->installEventFilter(filter);
    }
}

void fitColoursToPalette(QWidget* window) {
    // The designed colours are for a light window: on a dark one blue and red
    // text turn lighter, and a fixed light background gives way to the theme.
    if (window->palette().color(QPalette::Window).lightness() >= 128) return;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        QString sheet = w->styleSheet();
        if (sheet.isEmpty()) continue;
        const QString before = sheet;
        sheet.replace(QLatin1String("color: blue"), QLatin1String("color: #8ab4ff"));
        sheet.replace(QLatin1String("color: red"), QLatin1String("color: #ff8a80"));
        sheet.replace(QLatin1String("background-color: #c0c0c0"), QLatin1String("background-color: palette(window)"));
        if (sheet != before) w->setStyleSheet(sheet);
    }
}

void Form::setVisible(bool visible) {
    if (visible) {
        noAutoDefault(this);
        enterPressesButtons(this);
        fitColoursToPalette(this);
    }
    // A form without a caption still names the program in its title bar.
    if (visible && windowTitle().isEmpty()) setWindowTitle(QString::fromUtf8(programTitle));
    QDialog::setVisible(visible);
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
    event->ignore();
    // A window manager that draws a close box all the same (or closes by
    // Alt+F4) gets the form's own way out: its cancel button, as Esc.
    if (event->spontaneous()) reject();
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
    box.setWindowTitle(m.title.empty() ? QString::fromUtf8(programTitle) : toQ(m.title));
    // A path's drive ("C:\\...") stays joined to the rest where the box
    // wraps its lines.
    box.setText(toQ(m.text).replace(u":\\"_s, u":\u2060\\"_s));
    switch (m.icon) {
        case Icon::none:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::information:
            box.setIcon(QMessageBox::Information);
            break;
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

InputResult inputText(DialogState& state, const std::string& prompt, const std::string& defaultText, QWidget* parent) {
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
    setWindowTitle(QString::fromUtf8(programTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(u"WaitForm { border: 2px solid #404040; background: palette(window); }"_s);
    fitColoursToPalette(this);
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
