// Two locks guard a league, both files beside its other files.
//
// GOLF.LCK says "this league is open in a program that may save it": whoever
// holds it, and only that program, changes, recovers or removes the league's
// files and temporaries. It is held for as long as the league is open, with
// the platform's own locking (flock, LockFileEx), so the system drops it when
// its program ends, however it ends.
//
// GOLF.CLK guards one commit: the holder of GOLF.LCK takes it exclusively for
// the moments its renames run, and a program that only reads takes it shared
// while it reads the league's files, so it always reads a whole league, old or
// new, and never waits longer than a commit lasts.
//
// Neither lock file is ever followed through a link; a lock that cannot be
// taken for any reason but another holder is a refusal with that reason.
#pragma once

#include <chrono>
#include <string>

namespace scorvale {

inline constexpr const char* lockExtension = ".LCK";
inline constexpr const char* commitLockExtension = ".CLK";

enum class LockState {
    ours,       // this program holds it
    free,       // nobody holds it
    elsewhere,  // another program holds it
};

// Who holds the league's open lock now (without taking it).
LockState leagueLockState(const std::string& dataDir, const std::string& leagueName);

// Whether this program holds the league's open lock (asking nobody else).
bool holdsLeagueLock(const std::string& dataDir, const std::string& leagueName);

// "GOLF is open in another Scorvale program"
std::string lockedElsewhereText(const std::string& leagueName);
// "GOLF cannot be locked: its lock file /data/GOLF.LCK cannot be used (Is a directory)"
std::string lockFailureText(const std::string& leagueName, const std::string& lockPath, const std::string& reason);

class LeagueLock {
public:
    LeagueLock() = default;
    ~LeagueLock();
    LeagueLock(const LeagueLock&) = delete;
    LeagueLock& operator=(const LeagueLock&) = delete;

    // Takes the league's open lock, giving up one held for another league
    // first. True when this program holds it now (also when it held it
    // already); false when it could not be taken: refusal() says why.
    bool acquire(const std::string& dataDir, const std::string& leagueName);
    void release();
    // Whether this object holds the lock of that league.
    bool holds(const std::string& dataDir, const std::string& leagueName) const;
    // Why the last acquire failed: lockedElsewhereText, or lockFailureText.
    const std::string& refusal() const { return refusal_; }

private:
    std::string key_;  // the lock file's absolute path; empty: none held
    std::string refusal_;
};

// How long a commit lock is waited for before giving up: far longer than a
// commit or a read of the largest league takes.
inline constexpr std::chrono::milliseconds commitLockPatience{30000};

class CommitLock {
public:
    enum class Mode { shared, exclusive };
    CommitLock() = default;
    ~CommitLock();
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

    // Takes the league's commit lock, waiting up to `patience` while others
    // hold it. False with refusal() set when it could not be had. A reader in
    // a folder where no lock file can be made (read-only media) reads
    // without one: nobody can change the files there either (unlocked() says so).
    bool acquire(const std::string& dataDir, const std::string& leagueName, Mode mode,
                 std::chrono::milliseconds patience = commitLockPatience);
    void release();
    bool unlocked() const { return unlocked_; }
    const std::string& refusal() const { return refusal_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool unlocked_ = false;
    bool exclusive_ = false;
    std::string path_;
    std::string refusal_;
};

}  // namespace scorvale
