// What the file maintenance keeps between commands: the file modification
// menu's form. Shared by the maintenance sources only.
#pragma once

#include <memory>

#include "ui/app.h"
#include "ui/dialogs.h"

namespace Ui {
class FileMod;
}  // namespace Ui

namespace scorvale::gui {

class FileModForm : public Form {
public:
    explicit FileModForm(App& app);
    ~FileModForm() override;

private:
    std::unique_ptr<Ui::FileMod> ui_;
};

// A form that must start afresh next time: hidden now, destroyed once its
// own event is over.
inline void unload(QWidget* form) {
    form->hide();
    form->deleteLater();
}

}  // namespace scorvale::gui
