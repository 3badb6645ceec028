// The file menu's "Publish web pages...": the league as web pages in a folder
// the user picks (remembered for the league), then an offer to open them.
#pragma once

#include <functional>
#include <string>

#include "ui/app.h"
#include "ui/file_menu.h"

namespace scorvale::gui {

// The folder dialog, which tests replace: the folder chosen, starting from
// `suggested`; empty when cancelled.
using ChoosePublishFolder = std::function<std::string(App& app, const std::string& suggested)>;
ChoosePublishFolder systemPublishFolder();

// Adds the entry to the main menu's file menu, after import.
void wirePublish(App& app, FileMenuPlace& menu, ChoosePublishFolder choose = systemPublishFolder());

// Publishes the open league to `folder` and tells how it went; on success
// the folder is remembered and the user may open the front page. True when
// the pages were published.
bool publishWebPages(App& app, const std::string& folder);

}  // namespace scorvale::gui
