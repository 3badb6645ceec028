// Shared pieces of the reliability tests: a scratch directory, file
// operations that skip the syncs or fail on purpose, and the invariants of the
// league record (leagues are compared as test::stored values).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "league/file_system.h"
#include "league/league_data.h"
#include "league_fixture.h"

namespace scorvale::reliability {

namespace fs = std::filesystem;

// The record before anything is loaded into it: the league GOLF in `dataDir`.
inline LeagueData blankLeague(const std::string& dataDir) {
    LeagueData l;
    l.leagueName = "GOLF";
    l.dataDir = dataDir;
    l.today = "06-15-2026";
    return l;
}

// Settings and empty lists that differ from one variant to the next.
inline LeagueData leagueSettings(const std::string& dataDir, Int16 maxPlayers, long variant,
                                 const std::string& heading) {
    LeagueData l = blankLeague(dataDir);
    l.maxPlayers = maxPlayers;
    l.gamesPerPlayer = 20;
    l.reservedValue = static_cast<float>(variant);
    l.defaultRating = 71.5F;
    l.defaultSlope = 125.0F;
    l.pageHeading = heading + " " + std::to_string(variant);
    l.handicapFraction = 0.8F;
    l.createLists();
    return l;
}

// A directory of its own under the system's temporary directory.
class ScratchDir {
public:
    // In memory (/dev/shm) when asked and there is one: for tests that save
    // thousands of times and do not care about the disk.
    explicit ScratchDir(bool inMemory = false) {
        const fs::path base = inMemory && std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm")
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "scorvale-rel-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    // The data directory form: ends in the separator.
    std::string dataDir() const { return path_.string() + "/"; }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool has(const std::string& name) const { return fs::exists(path_ / name); }

private:
    fs::path path_;
};

using test::UnsyncedOps;

// A disk that fills up (byteBudget: the write that crosses it puts down
// what still fits and fails with ENOSPC, and so does every later one), or
// whose operation numbered failOperation fails with operationError.
using FillingDisk = test::FakeDisk;

// The invariants of the league record.
inline void expectModelHolds(const LeagueData& league) {
    ASSERT_GE(league.maxPlayers, 1);
    ASSERT_GE(league.gamesPerPlayer, 1);
    ASSERT_EQ(league.players.size(), static_cast<std::size_t>(league.maxPlayers) + 1);
    ASSERT_GE(league.highestPlayer, 0);
    ASSERT_LE(league.highestPlayer, league.maxPlayers);
    for (int p = 1; p <= league.maxPlayers; ++p) {
        const Player& pl = league.player(p);
        ASSERT_LE(pl.games.size(), static_cast<std::size_t>(league.gamesPerPlayer)) << "player " << p;
        for (const Game& g : pl.games) ASSERT_NE(g.score, 0) << "player " << p;
        if (p > league.highestPlayer) {
            ASSERT_TRUE(pl.name.empty()) << "player " << p;
            ASSERT_TRUE(pl.games.empty()) << "player " << p;
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define SCORVALE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCORVALE_ADDRESS_SANITIZER 1
#endif
#endif

// Sanitized builds run many times slower; their walks are shorter.
#ifdef SCORVALE_ADDRESS_SANITIZER
inline constexpr long sanitizerSlowdown = 10;
#else
inline constexpr long sanitizerSlowdown = 1;
#endif

// A whole number from the environment, for longer local runs.
inline long settingFromEnvironment(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    const long n = std::strtol(v, nullptr, 10);
    return n > 0 ? n : fallback;
}

}  // namespace scorvale::reliability
