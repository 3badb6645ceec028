// One program at a time may change a league: whoever opens it takes its
// lock file (GOLF.LCK beside the league files), held with the platform's own
// locking (flock, LockFileEx) for as long as the league is open. The system
// drops the lock when its program ends, however it ends, so a lock left by
// a program that died is simply taken over.
#pragma once

#include <string>

namespace scorvale {

inline constexpr const char* lockExtension = ".LCK";

enum class LockState {
    ours,       // this program holds it
    free,       // nobody holds it
    elsewhere,  // another program holds it
};

// Who holds the league's lock now (without taking it).
LockState leagueLockState(const std::string& dataDir, const std::string& leagueName);

// "GOLF is open in another Scorvale program"
std::string lockedElsewhereText(const std::string& leagueName);

class LeagueLock {
public:
    LeagueLock() = default;
    ~LeagueLock();
    LeagueLock(const LeagueLock&) = delete;
    LeagueLock& operator=(const LeagueLock&) = delete;

    // Takes the league's lock, giving up one held for another league first.
    // True when this program holds it now (also when it held it already);
    // false when another program holds it. A directory where no lock file
    // can be made (read-only media) gives true: there is nothing to guard,
    // and any save there reports its own error.
    bool acquire(const std::string& dataDir, const std::string& leagueName);
    void release();
    // Whether this object holds the lock of that league.
    bool holds(const std::string& dataDir, const std::string& leagueName) const;

private:
    std::string key_;  // the lock file's absolute path; empty: none held
};

}  // namespace scorvale
