// Drives the real forms by object name: a queue of actions, one for each
// wait of the program's wait loop, and a messenger that records every message
// and answers from a queue.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "league/messages.h"
#include "ui/app.h"
#include "ui/dialogs.h"

namespace scorvale::test {

class ScriptedMessenger : public Messenger {
public:
    Answer show(const Message& m) override {
        shown.push_back(m);
        if (onShow) onShow(m);
        if (answers.empty()) return m.buttons == Buttons::yesNo ? Answer::no : Answer::ok;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : shown) t.push_back(m.text);
        return t;
    }
    std::vector<Message> shown;
    std::deque<Answer> answers;
    std::function<void(const Message&)> onShow;
};

// A temporary directory as a data directory: with its separator.
inline std::string slashed(const QString& dir) { return gui::fromQ(dir) + "/"; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The form being waited for.
inline QWidget* activeForm() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal()) return w;
    }
    return nullptr;
}

template <class T>
T* child(QWidget* form, const char* name) {
    T* w = form != nullptr ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (w == nullptr) qFatal("no control %s on form %s", name, form ? qPrintable(form->objectName()) : "(none)");
    return w;
}

// A form without a control box asks the window manager for a title bar and
// nothing else in it.
inline bool hasWindowButtons(const QWidget* form) {
    const Qt::WindowFlags f = form->windowFlags();
    return !f.testFlag(Qt::CustomizeWindowHint) ||
           f.testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowSystemMenuHint);
}

inline void click(QWidget* form, const char* button) { child<QAbstractButton>(form, button)->click(); }
inline void type(QWidget* form, const char* box, const QString& text) { child<QLineEdit>(form, box)->setText(text); }
inline QString labelText(QWidget* form, const char* label) { return child<QLabel>(form, label)->text(); }

// Runs one queued action at each wait; a wait with no action left presses
// the form's cancel key so a broken test cannot hang.
class Driver {
public:
    explicit Driver(gui::App& app) : app_(app) {
        app_.dialogs.onWait = [this] { step(); };
    }
    ~Driver() { app_.dialogs.onWait = nullptr; }
    // form name expected at this wait, and what to do there
    void then(const char* formName, std::function<void(QWidget*)> action) {
        actions_.push_back({formName, std::move(action)});
    }
    bool done() const { return actions_.empty(); }
    QStringList visited;

private:
    struct Action {
        QString form;
        std::function<void(QWidget*)> act;
    };
    void step() {
        QWidget* form = activeForm();
        const QString name = form ? form->objectName() : QString("(none)");
        visited << name;
        if (actions_.empty()) {
            QTest::keyClick(form, Qt::Key_Escape);
            app_.dialogs.refuse();
            return;
        }
        Action a = actions_.front();
        actions_.pop_front();
        if (name != a.form) {
            // Forms share control names, so an action on the wrong form
            // could pass: fail, and leave the form without acting on it.
            QTest::qFail(qPrintable("expected form " + a.form + ", found " + name), __FILE__, __LINE__);
            actions_.clear();
            app_.dialogs.refuse();
            return;
        }
        a.act(form);
    }
    gui::App& app_;
    std::deque<Action> actions_;
};

}  // namespace scorvale::test
