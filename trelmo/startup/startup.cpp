#include "startup/startup.h"

#include <filesystem>
#include <system_error>

#include "handicap/engine.h"
#include "league/atomic_file.h"
#include "league/file_system.h"
#include "league/text_encoding.h"

namespace scorvale {

bool probeProgramDir(const std::string& dir) {
    if (dir.empty() || !isDirectory(dir)) return false;
    const std::string base = withTrailingSeparator(dir);
    // Fresh names of our own, so nothing already there is written or removed.
    AtomicFile probe(base + "trelmo-probe2.tmp", realFileOps(), "trelmo-probe.tmp");
    if (probe.open() != 0 || probe.write("probe\r\n") != 0 || probe.finish() != 0) return false;
    const std::string moved = probe.tempPath() + ".2";
    if (realFileOps().renameNoReplace(probe.tempPath(), moved) != 0) return false;
    probe.release();
    return realFileOps().remove(moved) == 0;
}

namespace {

// Far more than a path's line; the rest of a larger file is not read.
constexpr std::size_t settingsReadBound = 64 * 1024;

}  // namespace

Result<std::string> readSettingsFile(const std::string& path) {
    std::string text;
    if (const int err = readFileStart(path, settingsReadBound, text); err != 0) {
        return fileError(settingsFileName, path, err);
    }
    // The path is UTF-8; earlier versions wrote it in the Windows code page.
    std::string line = textFromLeagueFile(std::string_view(text).substr(0, text.find('\n')));
    if (const auto cr = line.find('\r'); cr != std::string::npos) line.erase(cr);
    if (const auto comma = line.find(','); comma != std::string::npos) line.erase(comma);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return Failure{settingsFileName, path, "the file is empty"};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

Result<> writeSettingsFile(const std::string& path, const std::string& dir, FileOps& ops) {
    if (const int err = writeFileAtomically(path, dir + "\r\n", ops); err != 0) {
        if (err == -1) return Failure{settingsFileName, path, "the file could not be written"};
        return fileError(settingsFileName, path, err);
    }
    return {};
}

StartOutcome startUp(LeagueData& league, const StartupEnv& env, Messenger& messenger, StartupUi& ui) {
    const bool useProgramDir = probeProgramDir(env.programDir);
    league.versionText = env.versionText;
    league.windowsDir = env.windowsDir;
    league.regional = env.regional;

    std::string chosen = withTrailingSeparator(useProgramDir ? env.programDir : env.fixedDir);
    if (!isDirectory(chosen)) {
        std::error_code ec;
        std::filesystem::create_directories(filesystemPath(chosen), ec);
        if (ec || !isDirectory(chosen)) {
            messenger.show(errorMessage("Scorvale could not create its data directory " + chosen + " (" + ec.message() +
                                        "). Please choose a directory for your league files."));
            auto picked = ui.pickDataDirectory();
            if (!picked) return StartOutcome::cancelled;
            chosen = withTrailingSeparator(*picked);
        }
    }

    const std::string ini = chosen + settingsFileName;
    league.dataDir = chosen;
    if (fileExists(ini)) {
        const Result<std::string> read = readSettingsFile(ini);
        const std::string fallback = " Scorvale will use " + chosen + " as its data directory for this run.";
        if (!read) {
            messenger.show(errorMessage("The settings file " + ini + " could not be read (" + read.failure().reason +
                                        ")." + fallback));
        } else if (!isDirectory(read.value())) {
            // A plain file of that name is no more a data directory than a
            // missing one.
            const std::string what =
                directoryExists(read.value()) ? " is a file, not a directory." : " does not exist.";
            messenger.show(errorMessage("The data directory " + read.value() + " named in " + ini + what + fallback +
                                        " Correct the line in " + ini + " to use another directory."));
        } else {
            // A directory typed without its final separator would put the
            // league files beside it under mangled names.
            league.dataDir = withTrailingSeparator(read.value());
        }
    } else {
        if (const Result<> written = writeSettingsFile(ini, chosen); !written) {
            messenger.show(errorMessage("The settings file " + ini + " could not be written (" +
                                        written.failure().reason + "). Scorvale will use " + chosen +
                                        " as its data directory for this run."));
        }
        ui.showTitlePage();
    }

    league.useAllGames = useAllGamesFlag(league.dataDir);
    league.clearRecords();
    league.today = todayText(env.today);
    if (!ui.chooseLeagueFile()) return StartOutcome::cancelled;
    return StartOutcome::ready;
}

}  // namespace scorvale
