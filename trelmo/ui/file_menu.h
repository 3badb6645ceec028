// The main menu's file menu as the commands that add entries to it see it.
// The main menu provides it, so no command needs the main menu itself.
#pragma once

class QAction;
class QMenu;

namespace scorvale::gui {

class FileMenuPlace {
public:
    // The "&File" menu.
    virtual QMenu* fileMenu() const = 0;
    // Where the file menu's commands end; added commands go before it.
    virtual QAction* fileCommandsEnd() const = 0;

protected:
    FileMenuPlace() = default;
    FileMenuPlace(const FileMenuPlace&) = default;
    FileMenuPlace& operator=(const FileMenuPlace&) = default;
    ~FileMenuPlace() = default;
};

}  // namespace scorvale::gui
