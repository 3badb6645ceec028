// The main menu: the hub every command leaves from and returns to.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "maintenance/backup.h"
#include "ui/app.h"
#include "ui/file_menu.h"

class QAction;
class QMenu;
namespace Ui {
class MainMenu;
}

namespace scorvale::gui {

class MainMenu : public QMainWindow, public FileMenuPlace {
    Q_OBJECT
public:
    explicit MainMenu(App& app);
    ~MainMenu() override;

    // The "&File" menu and its uninstall entry, for commands that add entries.
    QMenu* fileMenu() const override;
    QAction* uninstallAction() const;
    // Where the file menu's commands end: the separator before the uninstall
    // entry (the entry itself when there is none). Added commands go before it.
    QAction* fileCommandsEnd() const override;
    void setCurrentFile(const QString& leagueName);
    // Caption, placing and showing once start-up is done.
    void showMainMenu();

    // Writes the league and ends the program; false (with the program still
    // running) when the league could not be written.
    bool exitProgram();

    // Commands of the other parts of the program, wired by the application.
    std::function<void()> playerMenu;
    std::function<void()> displayPlayerData;
    std::function<void()> fileModification;
    std::function<void(BackupMode mode)> backup;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadNewFile();
    void needPlayers(const std::function<void()>& command);
    void uninstall();

    App& app_;
    std::unique_ptr<Ui::MainMenu> ui_;
    bool leaving_ = false;
};

}  // namespace scorvale::gui
