#include "entry/gui/entry_forms.h"

namespace scorvale::gui {

void App::EntryFormsDeleter::operator()(EntryForms* forms) const { delete forms; }

App::EntryForms& entryForms(App& app) {
    if (!app.entryForms) app.entryForms.reset(new App::EntryForms);
    return *app.entryForms;
}

}  // namespace scorvale::gui
