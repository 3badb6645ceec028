#include "publish/gui/publish_command.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

#include "league/dates.h"
#include "league/file_system.h"
#include "publish/site.h"
#include "ui/dialogs.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

ChoosePublishFolder systemPublishFolder() {
    return [](App& app, const std::string& suggested) {
        // The dialog chooses only folders that exist: a new one for the
        // suggestion, taken away again (while empty) unless it is chosen.
        const bool made = !directoryExists(suggested) && makeDirectory(suggested) == 0;
        const std::string chosen =
            fromQ(QFileDialog::getExistingDirectory(app.mainMenu, u"Publish web pages to a folder"_s, toQ(suggested)));
        if (made && chosen != suggested) removeDirectory(suggested);
        return chosen;
    };
}

bool publishWebPages(App& app, const std::string& folder) {
    LeagueData& league = app.league;
    const auto today = readTodayText(league.today);
    const std::string published = today ? scoreFormDate(*today, league.regional) : league.today;
    if (const Result<> done = publishSite(league, folder, published); !done) {
        app.messages().show(errorMessage(done.failure().reason));
        return false;
    }
    // Only a suggestion for next time: a failure to keep it spoils nothing.
    (void)rememberPublishFolder(league.dataDir, league.leagueName, folder);
    const std::string front = withTrailingSeparator(folder) + "index.html";
    const Answer open = app.messages().show(
        {"The web pages of " + league.leagueName + " are in " + folder + ". Open the front page in your browser?",
         "Publish web pages", Icon::question, Buttons::yesNo});
    if (open == Answer::yes && app.desktop.openUrl) {
        std::string error;
        if (!app.desktop.openUrl(fromQ(QUrl::fromLocalFile(toQ(front)).toString()), &error)) {
            app.messages().show(errorMessage("The front page " + front + " could not be opened: " + error + "."));
        }
    }
    return true;
}

void wirePublish(App& app, FileMenuPlace& menu, ChoosePublishFolder choose) {
    QMenu* fileMenu = menu.fileMenu();
    QAction* before = menu.fileCommandsEnd();
    auto* action = new QAction(QString::fromUtf8("&Publish web pages\u2026"), fileMenu);
    action->setObjectName("mnuPublishWebPages");
    fileMenu->insertAction(before, action);
    QObject::connect(action, &QAction::triggered, fileMenu, [&app, choose] {
        const LeagueData& league = app.league;
        const std::string suggested = rememberedPublishFolder(league.dataDir, league.leagueName)
                                          .value_or(league.dataDir + league.leagueName + " web pages");
        const std::string folder = choose(app, suggested);
        if (!folder.empty()) publishWebPages(app, folder);
    });
}

}  // namespace scorvale::gui
