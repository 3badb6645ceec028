// The file menu's "Export..." and "Import scores...": the league's games or
// handicaps out to CSV, and a CSV of scores in through the score form's entry
// after a preview.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exchange/league_csv.h"
#include "ui/app.h"
#include "ui/dialogs.h"
#include "ui/file_menu.h"

namespace Ui {
class ImportPreview;
}  // namespace Ui

namespace scorvale::gui {

enum class ExportKind { games, handicaps };

// Where the files come from and go to; tests replace the file dialogs.
struct ExchangeFiles {
    // The file to export to and what to export in it; empty path: cancelled.
    std::function<std::pair<std::string, ExportKind>(App&)> exportFile;
    // The CSV file to import; empty: cancelled.
    std::function<std::string(App&)> importFile;
};
ExchangeFiles systemExchangeFiles();

// Adds the two entries to the main menu's file menu.
void wireExchange(App& app, FileMenuPlace& menu, ExchangeFiles files = systemExchangeFiles());

// Writes the CSV (replacing the file only when it is whole); false, after a
// message, when it could not be written.
bool exportCsvFile(App& app, ExportKind kind, const std::string& path);

// The preview: one row per score, Ok enters them.
class ImportPreviewForm : public Form {
public:
    ImportPreviewForm(App& app, const ImportPlan& plan, const std::string& fileName);
    ~ImportPreviewForm() override;

private:
    std::unique_ptr<Ui::ImportPreview> ui_;
};

// Reads the file, refuses it with every bad row listed, or shows the preview
// and on Ok enters every row and saves once. Returns how many were entered.
int importScoresFile(App& app, const std::string& path);

}  // namespace scorvale::gui
