// The score entry's and the reports' forms that live for the whole run.
#pragma once

#include <memory>

#include "app/gui/app.h"
#include "entry/gui/player_menu.h"
#include "reports/gui/report_forms.h"
#include "reports/gui/select_player.h"

namespace scorvale::gui {

struct App::EntryForms {
    std::unique_ptr<SelectPlayerForm> selectPlayer;
    std::unique_ptr<DisplayFormatForm> displayFormat;  // keeps the report options
    std::unique_ptr<PlayerReportForm> playerReport;
    std::unique_ptr<PlayerMenuForm> playerMenu;
    // False: "Hard copy" goes straight to the PDF file, as with no printer.
    bool useSystemPrinter = true;
};

// Created on first use.
App::EntryForms& entryForms(App& app);

}  // namespace scorvale::gui
