// trelmo: the desktop program.
#include <QApplication>

#include "app/gui/desktop.h"
#include "app/gui/main_menu.h"
#include "ui/app.h"

namespace sv = scorvale;
namespace gui = scorvale::gui;
using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(u"scorvale"_s);

    gui::App app;
    gui::QtMessenger messenger;
    app.messenger = &messenger;
    app.desktop = gui::systemDesktop();
    app.desktop.quit = [] { QApplication::exit(0); };
    app.shippedManual = gui::shippedManual();

    gui::MainMenu menu(app);
    gui::GuiStartup ui(app);
    if (sv::startUp(app.league, gui::systemStartupEnv(), messenger, ui) == sv::StartOutcome::cancelled) return 0;
    gui::wireCommands(app, menu);
    menu.showMainMenu();
    return QApplication::exec();
}
