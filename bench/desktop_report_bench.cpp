// The desktop program's "Save to file" report for all players, as the user
// runs it: the report options with the chosen form and "Save to file"
// ticked, then the report with its windows (offscreen). Loads the league
// first; the speed table takes this program's CPU time.
//
//   desktop_report_bench LEAGUE long|short
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <string>

#include "league/league_files.h"
#include "reports/gui/report_forms.h"
#include "ui/app.h"

namespace sv = scorvale;

namespace {

class QuietMessenger : public sv::Messenger {
public:
    sv::Answer show(const sv::Message& m) override {
        std::fprintf(stderr, "message: %s\n", m.text.c_str());
        return sv::Answer::ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktop_report_bench LEAGUE long|short\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const std::string path = argv[1];
    const bool longForm = std::string(argv[2]) == "long";

    sv::gui::App app;
    QuietMessenger messenger;
    app.messenger = &messenger;
    const auto cut = path.find_last_of('/');
    app.league.dataDir = cut == std::string::npos ? "./" : path.substr(0, cut + 1);
    app.league.leagueName = cut == std::string::npos ? path : path.substr(cut + 1);
    app.league.today = "06-15-2026";
    app.league.clearRecords();
    sv::loadLeagueFile(app.league, messenger);
    app.league.currentPlayer = 0;

    // The options dialog is the one wait of a report saved to a file.
    int waits = 0;
    app.dialogs.onWait = [&] {
        ++waits;
        auto& options = app.forms.get<sv::gui::DisplayFormatForm>(app.dialogs);
        options.findChild<QRadioButton*>(longForm ? "Option2" : "Option1")->setChecked(true);
        options.findChild<QCheckBox*>("Check1")->setChecked(false);
        options.findChild<QCheckBox*>("chkFile")->setChecked(true);
        options.findChild<QCheckBox*>("Check2")->setChecked(false);
        options.findChild<QPushButton*>("Command1")->click();
    };
    sv::gui::reportPlayerScores(app, 0);
    app.dialogs.onWait = nullptr;
    std::printf("%d wait(s), report: %s\n", waits, (app.league.dataDir + "Report.txt").c_str());
    return waits == 1 ? 0 : 1;
}
