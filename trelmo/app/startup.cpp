/*
 * Decides at startup where the league keeps its data, then readies the league for a session.
 * startUp first asks probeProgramDir whether files can be created, renamed and removed in the
 * program directory. If they can, it uses that directory; if not, it uses the fixed directory,
 * creating it or asking the user to pick one. The settings file in that directory may name a
 * different data directory on its first line; if there is no settings file, one is written naming
 * the chosen directory and the title page is shown. Any settings trouble shows a message and keeps
 * the chosen directory for the run. The session then begins with the user choosing a league file.
 */
#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "handicap/engine.h"
#include "league/file_system.h"

namespace scorvale {
namespace {

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

bool endsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); }

}  // namespace

std::string withSeparator(std::string dir) {
    if (!endsWithSeparator(dir)) dir.push_back(separator);
    return dir;
}

// Writing a file is not enough of a test: the file is also renamed and deleted, so the directory
// is used only where all three work. Each failing step removes what it left behind before
// returning false.
bool probeProgramDir(const std::string& dir) {
    if (dir.empty() || !directoryExists(dir)) return false;
    const std::string base = withSeparator(dir);
    const std::string probe = base + "trelmo-probe.tmp";
    const std::string moved = base + "trelmo-probe2.tmp";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "probe\r\n";
        out.close();
        if (!out) {
            std::remove(probe.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(probe, moved, ec);
    // The probe is still under its first name, so that is the name to remove.
    if (ec) {
        std::filesystem::remove(probe, ec);
        return false;
    }
    // remove returns false for a file that was not there, and sets ec on an error, so both must
    // hold.
    return std::filesystem::remove(moved, ec) && !ec;
}

SettingsRead readSettingsFile(const std::string& path) {
    SettingsRead r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.problem = std::strerror(errno);
        return r;
    }
    std::string line;
    std::getline(in, line);
    if (in.bad()) {
        r.problem = "the file cannot be read";
        return r;
    }
    if (const auto cr = line.find('\r'); cr != std::string::npos) line.erase(cr);
    if (const auto comma = line.find(','); comma != std::string::npos) line.erase(comma);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        r.problem = "the file is empty";
        return r;
    }
    // first was found, so find_last_not_of cannot be npos here.
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    r.dataDir = line;
    return r;
}

// Returns no value on success and the failure text otherwise. The file holds the directory and a
// CRLF, which is the shape readSettingsFile reads back.
std::optional<std::string> writeSettingsFile(const std::string& path, const std::string& dir) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::string(std::strerror(errno));
    out << dir << "\r\n";
    // A write error may surface only when close flushes, so the stream is checked after it.
    out.close();
    if (!out) return std::string("the file could not be written");
    return std::nullopt;
}

StartOutcome startUp(LeagueData& league, const StartupEnv& env, Messenger& messenger, StartupUi& ui) {
    const bool useProgramDir = probeProgramDir(env.programDir);
    league.versionText = env.versionText;
    league.windowsDir = env.windowsDir;
    league.regional = env.regional;

    // The separator lets settingsFileName be appended directly to form a path inside the
    // directory.
    std::string chosen = withSeparator(useProgramDir ? env.programDir : env.fixedDir);
    if (!directoryExists(chosen)) {
        std::error_code ec;
        std::filesystem::create_directories(chosen, ec);
        // Checking the directory again covers the case where create_directories reports no error
        // yet no directory stands.
        if (ec || !directoryExists(chosen)) {
            messenger.show(errorMessage("Scorvale could not create its data directory " + chosen + " (" +
                                          ec.message() + "). Please choose a directory for your league files."));
            auto picked = ui.pickDataDirectory();
            if (!picked) return StartOutcome::cancelled;
            chosen = withSeparator(*picked);
        }
    }

    const std::string ini = chosen + settingsFileName;
    // The chosen directory stays in effect unless the settings file names an existing directory.
    league.dataDir = chosen;
    if (fileExists(ini)) {
        const SettingsRead read = readSettingsFile(ini);
        const std::string fallback = " Scorvale will use " + chosen + " as its data directory for this run.";
        if (!read.dataDir) {
            messenger.show(errorMessage("The settings file " + ini + " could not be read (" + read.problem + ")." +
                                          fallback));
        } else if (!directoryExists(*read.dataDir)) {
            messenger.show(errorMessage("The data directory " + *read.dataDir + " named in " + ini +
                                          " does not exist." + fallback + " Correct the line in " + ini +
                                          " to use another directory."));
        } else {
            // A directory typed without its final separator would put the
            // league files beside it under mangled names.
            league.dataDir = withSeparator(*read.dataDir);
        }
    } else {
        // The title page follows on a first run whether or not the settings file could be written.
        if (auto problem = writeSettingsFile(ini, chosen)) {
            messenger.show(errorMessage("The settings file " + ini + " could not be written (" + *problem +
                                          "). Scorvale will use " + chosen +
                                          " as its data directory for this run."));
        }
        ui.showTitlePage();
    }

    // Read from the final data directory, so a directory named in the settings file is the one
    // consulted.
    league.useAllGames = useAllGamesFlag(league.dataDir);
    league.clearRecords();
    league.today = todayText(env.today);
    if (!ui.chooseLeagueFile()) return StartOutcome::cancelled;
    return StartOutcome::ready;
}

}  // namespace scorvale
