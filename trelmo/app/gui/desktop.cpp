#include "app/gui/desktop.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QStandardPaths>

#include "app/gui/main_menu.h"
#include "app/platform/platform.h"
#include "courses/gui/course_form.h"
#include "entry/gui/player_menu.h"
#include "exchange/gui/exchange_commands.h"
#include "help/gui/help_forms.h"
#include "maintenance/gui/file_choice.h"
#include "maintenance/gui/maintenance_forms.h"
#include "publish/gui/publish_command.h"
#include "reports/gui/report_forms.h"

// The manual is a resource of a static library: it must be pulled in by name.
static void initManualResource() { Q_INIT_RESOURCE(manual); }

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

void GuiStartup::showTitlePage() { gui::showTitlePage(app_); }
bool GuiStartup::chooseLeagueFile() { return gui::chooseLeagueFile(app_); }
std::optional<std::string> GuiStartup::pickDataDirectory() {
    return app_.desktop.pickDirectory ? app_.desktop.pickDirectory() : std::nullopt;
}

Desktop systemDesktop() {
    Desktop d;
    d.startDetached = [](const std::string& program, const std::vector<std::string>& args, std::string* error) {
        return platform::startDetached(program, args, error);
    };
    d.openUrl = [](const std::string& url, std::string* error) { return platform::openUrl(url, error); };
    d.uninstaller = [](const std::string& windowsDir) {
#ifdef _WIN32
        return platform::uninstallerCommand(windowsDir);
#else
        (void)windowsDir;
        // The Linux installation puts its uninstaller beside the program's
        // shared files.
        const QString path = QCoreApplication::applicationDirPath() + u"/../share/scorvale/scorvale-uninstall"_s;
        std::pair<std::string, std::vector<std::string> > cmd;
        if (QFile::exists(path)) cmd.first = fromQ(QDir::cleanPath(path));
        return cmd;
#endif
    };
    d.pickDirectory = []() -> std::optional<std::string> {
        const QString dir = QFileDialog::getExistingDirectory(nullptr, u"Choose a directory for your league files"_s);
        if (dir.isEmpty()) return std::nullopt;
        return fromQ(QDir::toNativeSeparators(dir));
    };
    return d;
}

Regional systemRegional() {
    Regional r;
    const QLocale locale;
    const QString point = locale.decimalPoint();
    r.decimalSeparator = point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(u'd');
    const qsizetype m = format.indexOf(u'M');
    const qsizetype y = format.indexOf(u'y');
    if (y >= 0 && y < m && y < d) {
        r.dateOrder = DateOrder::YearMonthDay;
    } else if (d >= 0 && d < m) {
        r.dateOrder = DateOrder::DayMonthYear;
    } else {
        r.dateOrder = DateOrder::MonthDayYear;
    }
    std::vector<std::string> longNames;
    for (int month = 1; month <= 12; ++month) {
        r.shortMonthNames.push_back(fromQ(locale.monthName(month, QLocale::ShortFormat)));
        longNames.push_back(fromQ(locale.monthName(month, QLocale::LongFormat)));
    }
    r.extraMonthNames.push_back(longNames);
    return r;
}

StartupEnv systemStartupEnv() {
    StartupEnv env;
    env.programDir = fromQ(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
#ifdef _WIN32
    env.fixedDir = "C:\\TRELMO\\";
#else
    env.fixedDir = fromQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) + "/";
#endif
    const QDate today = QDate::currentDate();
    env.today = {today.year(), today.month(), today.day()};
    env.versionText = SCORVALE_VERSION_TEXT;
    env.windowsDir = platform::windowsDirectory();
    env.regional = systemRegional();
    return env;
}

std::string shippedManual() {
    initManualResource();
    QFile file(u":/manual/TRELMO.TXT"_s);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void wireCommands(App& app, MainMenu& menu) {
    menu.playerMenu = [&app] { showPlayerMenu(app); };
    menu.displayPlayerData = [&app] { displayPlayerData(app); };
    menu.fileModification = [&app] { showFileModification(app); };
    menu.backup = [&app](BackupMode mode) { showBackupForm(app, mode); };
    wireExchange(app, menu);
    wirePublish(app, menu);
    wireCourses(app, menu);
}

}  // namespace scorvale::gui
