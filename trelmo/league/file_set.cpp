// The league's file set on disk as one: the commit that puts a save's files
// in place together, the recovery of a commit that was cut off, the set as
// the last commit left it, and the copies kept of damaged files.
#include "league/file_set.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

#include "league/line_io.h"
#include "league/text_compare.h"

namespace scorvale {

std::string upperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string displayName(const std::string& leagueName, std::string_view extension) {
    return leagueName + upperAscii(extension);
}

std::string resolvedPath(const std::string& dataDir, const std::string& name) {
    const std::optional<std::string> found = findFileIgnoringCase(dataDir, name);
    return dataDir + (found ? *found : name);
}

std::string leagueFilePath(const LeagueData& league, std::string_view extension) {
    return resolvedPath(league.dataDir, league.leagueName + upperAscii(extension));
}

// ---------------------------------------------------------------- the committed set

std::string baseName(const std::string& path) { return path.substr(directoryOf(path).size()); }

namespace {

// A bare file name: no directory in it, nothing that climbs out of one.
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The extension of one of this league's files named `name`, or nullopt.
std::optional<std::string_view> memberExtension(std::string_view name, const std::string& leagueName) {
    if (!isBareName(name) || name.size() <= leagueName.size() ||
        !equalsIgnoringAsciiCase(name.substr(0, leagueName.size()), leagueName)) {
        return std::nullopt;
    }
    for (std::string_view extension : memberExtensions) {
        if (equalsIgnoringAsciiCase(name.substr(leagueName.size()), extension)) return extension;
    }
    return std::nullopt;
}

// Whether `name` is a temporary of that stem: the stem itself, or the stem
// with a unique ending (-4711-2), letter case ignored.
bool isTemporaryOf(std::string_view name, std::string_view stem) {
    if (name.size() < stem.size() || !equalsIgnoringAsciiCase(name.substr(0, stem.size()), stem)) return false;
    const std::string_view rest = name.substr(stem.size());
    if (rest.empty()) return true;
    if (rest.front() != '-' || rest.size() < 2) return false;
    return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// Where a league file's temporaries may lie: beside its name, and for a
// league file that is a link, beside the file the link names.
struct TempPlace {
    std::string dir;     // the temporary's directory
    std::string target;  // what it is renamed over
    std::string base;    // the name its temporaries start with
};
std::vector<TempPlace> tempPlaces(const std::string& dir, const std::string& fileName) {
    std::vector<TempPlace> places{{dir, dir + fileName, fileName}};
    const std::string real = linkTarget(dir + fileName);
    if (real != dir + fileName) places.push_back({directoryOf(real), real, baseName(real)});
    return places;
}

// The stems of a league file's temporaries: a save's, a copy's, and for the
// history the temporary the history has always been built in.
std::vector<std::string> tempStems(const std::string& base, std::string_view extension, const std::string& leagueName) {
    std::vector<std::string> stems{base + std::string(saveTempSuffix), base + ".copying"};
    if (extension == historyExtension) stems.push_back(displayName(leagueName, historyTempExtension));
    return stems;
}

// The temporaries of that stem in `dir`.
std::vector<std::string> namesStartingWith(const std::string& dir, const std::string& stem) {
    std::vector<std::string> found;
    for (const std::string& name : listFilesWithExtension(dir, "")) {
        if (isTemporaryOf(name, stem)) found.push_back(name);
    }
    return found;
}

// One line of a commit marker: a league file, and the temporary that takes
// its name, or none when the file goes.
struct MarkerItem {
    std::string file;  // bare name, in the data directory
    std::string temp;  // bare name; empty: the file is removed
};

// The marker of a commit that was cut off, read and checked; nothing in it
// is followed unless every line names this league's own file and a
// temporary of it.
struct Marker {
    std::optional<std::string> name;  // as on disk, when there is one
    std::vector<MarkerItem> items;
    std::string damage;  // why it is not followed; empty: sound
};

constexpr std::size_t markerLimit = 4096;

Marker readMarker(const std::string& dir, const std::string& leagueName) {
    Marker m;
    m.name = findFileIgnoringCase(dir, leagueName + std::string(commitExtension));
    if (!m.name) return m;
    const std::string path = dir + *m.name;
    if (!isPlainFile(path)) {
        m.damage = "it is not a plain file";
        return m;
    }
    InputFile in;
    std::string bytes(markerLimit + 1, '\0');
    std::size_t got = 0;
    if (const int err = in.open(path); err != 0) {
        m.damage = ioErrorText(err);
        return m;
    }
    for (std::ptrdiff_t n = 0; got < bytes.size(); got += static_cast<std::size_t>(n)) {
        n = in.read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            m.damage = ioErrorText(in.error() != 0 ? in.error() : -1);
            return m;
        }
        if (n == 0) break;
    }
    if (got > markerLimit) {
        m.damage = "it is too long";
        return m;
    }
    bytes.resize(got);
    LineSource lines;
    lines.openMemory(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        const std::string_view file = line.substr(0, tab);
        // An older version's marker names only the files; their temporaries
        // carry the plain suffix.
        const std::string legacy = std::string(file) + std::string(saveTempSuffix);
        const std::string_view temp = tab == std::string_view::npos ? std::string_view(legacy) : line.substr(tab + 1);
        const std::optional<std::string_view> extension = memberExtension(file, leagueName);
        bool known = extension && (temp.empty() || isBareName(temp));
        if (known && !temp.empty()) {
            known = false;
            for (const TempPlace& place : tempPlaces(dir, std::string(file))) {
                for (const std::string& stem : tempStems(place.base, *extension, leagueName)) {
                    known = known || isTemporaryOf(temp, stem);
                }
            }
        }
        for (const MarkerItem& seen : m.items) known = known && !equalsIgnoringAsciiCase(seen.file, file);
        if (known && !temp.empty()) {
            for (const TempPlace& place : tempPlaces(dir, std::string(file))) {
                const std::string found = place.dir + std::string(temp);
                std::error_code ec;
                if (std::filesystem::exists(std::filesystem::symlink_status(filesystemPath(found), ec)) &&
                    !isPlainFile(found)) {
                    m.damage = std::string(temp) + " is not a plain file";
                    m.items.clear();
                    return m;
                }
            }
        }
        if (!known) {
            m.damage = "it names \"" + std::string(line.substr(0, 200)) + "\", which is no file of " + leagueName;
            m.items.clear();
            return m;
        }
        m.items.push_back({std::string(file), std::string(temp)});
    }
    if (m.items.empty()) m.damage = "it is empty";
    return m;
}

// Where an item's temporary lies now as a plain file: the place, or nullopt
// when it is gone (it was renamed already).
std::optional<TempPlace> tempInPlace(const std::string& dir, const MarkerItem& item) {
    for (const TempPlace& place : tempPlaces(dir, item.file)) {
        if (isPlainFile(place.dir + item.temp)) return place;
    }
    return std::nullopt;
}

}  // namespace

CommittedSet committedSet(const std::string& dir, const std::string& leagueName) {
    CommittedSet set;
    for (std::string_view extension : memberExtensions) {
        set.files.push_back({extension, resolvedPath(dir, displayName(leagueName, extension))});
    }
    const Marker marker = readMarker(dir, leagueName);
    if (!marker.damage.empty()) {
        set.damage = markerDamageText(*marker.name, marker.damage);
        return set;
    }
    for (const MarkerItem& item : marker.items) {
        const std::optional<std::string_view> extension = memberExtension(item.file, leagueName);
        for (CommittedSet::File& f : set.files) {
            if (f.extension != *extension) continue;
            if (item.temp.empty()) {
                f.path.reset();
            } else if (const std::optional<TempPlace> place = tempInPlace(dir, item)) {
                f.path = place->dir + item.temp;
            } else {
                f.path = dir + item.file;
            }
        }
    }
    return set;
}

std::optional<std::string> CommittedSet::path(std::string_view extension) const {
    for (const File& f : files) {
        if (f.extension == extension) return f.path;
    }
    return std::nullopt;
}

std::string markerDamageText(const std::string& markerName, const std::string& what) {
    return "The commit marker " + markerName + " was not followed: " + what;
}
// ---------------------------------------------------------------- recovery

namespace {

// A free name for a kept copy: `stem`, then stem-2, stem-3, ...
template <typename Try>
int keepUnder(const std::string& stem, Try put) {
    int err = 0;
    for (int i = 1; i < 1000; ++i) {
        const std::string name = i == 1 ? stem : stem + "-" + std::to_string(i);
        if (fileExists(name) || directoryExists(name)) continue;
        err = put(name);
        if (!isExistsError(err)) return err;
    }
    return err;
}

// Removes the plain-file temporaries of every league file that no commit
// stands behind; anything else under such a name is not ours and stays.
Result<> clearLeftovers(const std::string& dir, const std::string& leagueName, FileOps& ops) {
    std::optional<Failure> failure;
    auto remove = [&](const std::string& fileName, const std::string& path) {
        if (!isPlainFile(path)) return;
        const int err = ops.remove(path);
        if (err != 0 && !isNotFoundError(err) && !failure) failure = fileError(fileName, path, err);
    };
    for (std::string_view extension : memberExtensions) {
        const std::string name = displayName(leagueName, extension);
        const std::string onDisk = baseName(resolvedPath(dir, name));
        for (const TempPlace& place : tempPlaces(dir, onDisk)) {
            for (const std::string& stem : tempStems(place.base, extension, leagueName)) {
                for (const std::string& leftover : namesStartingWith(place.dir, stem))
                    remove(name, place.dir + leftover);
            }
        }
    }
    const std::string markerName = leagueName + std::string(commitExtension);
    for (const std::string& leftover : namesStartingWith(dir, markerName + std::string(saveTempSuffix))) {
        remove(markerName, dir + leftover);
    }
    if (failure) return *failure;
    return {};
}

}  // namespace

Result<> recoverInterruptedSave(const std::string& dataDir, const std::string& leagueName, FileOps& ops,
                                MarkerSetAside* setAside) {
    LeagueLock holder;
    if (!holder.acquire(dataDir, leagueName)) {
        return Failure{leagueName + lockExtension, dataDir + leagueName + lockExtension, holder.refusal()};
    }
    CommitLock lock;
    if (!lock.acquire(dataDir, leagueName, CommitLock::Mode::exclusive)) {
        return Failure{leagueName + commitLockExtension, dataDir + leagueName + commitLockExtension, lock.refusal()};
    }
    const Marker marker = readMarker(dataDir, leagueName);
    if (marker.name && !marker.damage.empty()) {
        // Not followed, and kept for whoever wants to look at it; the
        // league stays as the files in place have it.
        const std::string path = dataDir + *marker.name;
        std::string kept;
        const int err = keepUnder(path + ".damaged", [&](const std::string& name) {
            kept = name;
            return ops.renameNoReplace(path, name);
        });
        const std::string what = markerDamageText(*marker.name, marker.damage);
        if (err != 0) {
            return Failure{*marker.name, path,
                           what + "; it could not be moved aside: " + fileError({}, path, err).reason};
        }
        if (setAside != nullptr) *setAside = {*marker.name, kept, what + "; it is kept as " + kept};
        return clearLeftovers(dataDir, leagueName, ops);
    }
    if (marker.name) {
        std::optional<Failure> failure;
        for (const MarkerItem& item : marker.items) {
            int err = 0;
            std::string path = dataDir + item.file;
            if (item.temp.empty()) {
                if (fileExists(path) || isPlainFile(path)) err = ops.remove(path);
            } else if (const std::optional<TempPlace> place = tempInPlace(dataDir, item)) {
                path = place->target;
                err = ops.rename(place->dir + item.temp, place->target);
            }
            if (err != 0 && !isNotFoundError(err) && !failure) failure = fileError(item.file, path, err);
        }
        // A move that failed keeps the marker and everything for the next try.
        if (failure) return *failure;
    }
    if (Result<> e = clearLeftovers(dataDir, leagueName, ops); !e) return e;
    // The marker goes only when every file of the set is in place.
    if (marker.name) {
        if (const int err = ops.remove(dataDir + *marker.name); err != 0 && !isNotFoundError(err)) {
            return fileError(*marker.name, dataDir + *marker.name, err);
        }
    }
    return {};
}

namespace {

// The date of a kept copy's name: 2026-12-12 from today's 12-12-2026.
std::string keptCopyDate(const std::string& today) {
    if (today.size() == 10 && today[2] == '-' && today[5] == '-') {
        return today.substr(6, 4) + "-" + today.substr(0, 2) + "-" + today.substr(3, 2);
    }
    return today;
}

// Copies the bytes of `from` to a new file `to`, which must not exist yet,
// no more readable than `from`.
int copyToNewFile(const std::string& from, const std::string& to, FileOps& ops) {
    AtomicFile out(to, ops, {}, AtLink::replace);
    if (const int err = copyIntoTemporary(from, out); err != 0) return err;
    return out.commitNew();
}

}  // namespace

int copyIntoTemporary(const std::string& from, AtomicFile& out) {
    InputFile in;
    if (const int err = in.open(from); err != 0) return err;
    out.permissionsFrom(from);
    if (const int err = out.open(); err != 0) return err;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const std::ptrdiff_t n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const int err = in.error() != 0 ? in.error() : -1;
            out.discard();
            return err;
        }
        if (n == 0) break;
        if (const int err = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))); err != 0) {
            return err;
        }
    }
    return out.finish();
}

Result<> keepDamagedOriginals(const LeagueData& league, LeagueFileState& files, FileOps& ops) {
    while (!files.damagedFiles.empty()) {
        const std::string extension = files.damagedFiles.front();
        const std::string name = displayName(league.leagueName, extension);
        const std::string path = leagueFilePath(league, extension);
        if (fileExists(path)) {
            // Beside the league, never over an earlier kept copy.
            const std::string stem = league.dataDir + baseName(path) + ".damaged-" + keptCopyDate(league.today);
            const int err = keepUnder(stem, [&](const std::string& copy) {
                const int e = copyToNewFile(path, copy, ops);
                if (e == 0) files.keptOriginals.push_back(copy);
                return e;
            });
            if (err != 0) return fileError(name, path, err);
        }
        files.damagedFiles.erase(files.damagedFiles.begin());
    }
    return {};
}

Message keptOriginalMessage(const std::string& leagueName, const std::string& keptPath) {
    const std::string kept = keptPath.substr(directoryOf(keptPath).size());
    const std::string file = kept.substr(0, kept.find(".damaged"));
    return {"The file " + file + " of " + leagueName +
                " could not be read whole, and Scorvale has now saved what it could read. The file as it was "
                "is kept unchanged in " +
                keptPath + ".",
            "Damaged file kept", Icon::information, Buttons::ok};
}

std::vector<Message> keptOriginalMessages(const LeagueData& league, LeagueFileState& files) {
    std::vector<Message> messages;
    for (const std::string& kept : files.keptOriginals)
        messages.push_back(keptOriginalMessage(league.leagueName, kept));
    files.keptOriginals.clear();
    return messages;
}

// ---------------------------------------------------------------- the commit

Result<> commitTargets(const LeagueData& league, std::vector<Target>& targets, FileOps& ops) {
    std::vector<CommitItem> items;
    for (Target& t : targets) items.push_back({t.name, t.finalPath, t.file.get()});
    return commitFileSet(league.dataDir, league.leagueName, items, ops);
}

Result<> holdForSave(LeagueLock& holder, const LeagueData& league) {
    if (holder.acquire(league.dataDir, league.leagueName)) return {};
    const std::string name = league.leagueName + lockExtension;
    return Failure{name, league.dataDir + name, holder.refusal()};
}

Result<> commitFileSet(const std::string& dir, const std::string& leagueName, const std::vector<CommitItem>& items,
                       FileOps& ops) {
    const std::string markerName = leagueName + std::string(commitExtension);
    const std::string markerPath = dir + markerName;
    // Readers wait the moment the renames take, and never see half of them.
    CommitLock lock;
    if (!lock.acquire(dir, leagueName, CommitLock::Mode::exclusive)) {
        return Failure{leagueName + commitLockExtension, dir + leagueName + commitLockExtension, lock.refusal()};
    }
    // From the moment the marker exists the new set counts as written.
    {
        AtomicFile marker(markerPath, ops, {}, AtLink::replace);
        int err = marker.open();
        if (err == 0) {
            LineWriter w(marker);
            for (const CommitItem& item : items) {
                w.line(baseName(item.path) + "\t" + (item.file != nullptr ? baseName(item.file->tempPath()) : ""));
            }
            err = w.finish();
        }
        if (err == 0) err = marker.commit();
        if (err != 0) return fileError(markerName, markerPath, err);
    }

    for (const CommitItem& item : items) {
        // A failure here leaves the marker: the holder's next load or save
        // finishes the move.
        int e = 0;
        if (item.file != nullptr) {
            e = ops.rename(item.file->tempPath(), item.file->targetPath());
        } else if (fileExists(item.path) || isPlainFile(item.path)) {
            e = ops.remove(item.path);
            if (isNotFoundError(e)) e = 0;
        }
        if (e != 0) {
            for (const CommitItem& rest : items) {
                if (rest.file != nullptr) rest.file->release();
            }
            return fileError(item.name, item.path, e);
        }
        if (item.file != nullptr) item.file->release();
    }
    if (const int e = ops.remove(markerPath); e != 0) return fileError(markerName, markerPath, e);
    return {};
}

}  // namespace scorvale
