/*
 * Replaces a file by writing a temporary in the same directory and renaming it over the target,
 * with every file operation going through FileOps. Calls go open, any number of writes, then
 * commit or commitNew; finish runs inside either one. fail keeps the first error in error_ and
 * also closes and removes the temporary, so each later call returns that error. The destructor
 * discards, so a file that is never committed leaves no temporary behind.
 */
#include "league/atomic_file.h"

#include <utility>

namespace scorvale {
namespace {

// Tries after the plain name before giving up: enough for leftovers of
// killed runs, few enough to end quickly on a directory that refuses all.
constexpr int uniqueTries = 64;

std::string baseName(const std::string& path) { return path.substr(directoryOf(path).size()); }

}  // namespace

AtomicFile::AtomicFile(std::string target, FileOps& ops, std::string tempStem, AtLink atLink)
    : ops_(ops),
      target_(atLink == AtLink::writeThrough ? linkTarget(target) : std::move(target)),
      stem_(std::move(tempStem)) {
    if (stem_.empty()) stem_ = baseName(target_) + ".new";
}

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::open() {
    discard();
    // Cleared here so that an object which failed before can be opened again.
    error_ = 0;
    finished_ = false;
    const std::string dir = directoryOf(target_);
    int err = 0;
    // Makes at most 65 tries: i = 0 uses the plain stem, and later tries append the process id and
    // i, as in stem-<pid>-1.
    for (int i = 0; i <= uniqueTries; ++i) {
        const std::string candidate =
            dir + stem_ + (i == 0 ? std::string() : "-" + std::to_string(currentProcessId()) + "-" + std::to_string(i));
        file_ = ops_.create(candidate, err);
        if (file_) {
            temp_ = candidate;
            break;
        }
        // Only a name that already exists is worth another try; any other error ends the loop.
        if (!isExistsError(err)) break;
    }
    // A failed create that left err at 0 still reports an error, -1.
    if (!file_) return fail(err != 0 ? err : -1);
    if (const int e = file_->copyPermissionsFrom(model_.empty() ? target_ : model_); e != 0) return fail(e);
    return 0;
}

int AtomicFile::write(std::string_view bytes) {
    if (error_ != 0) return error_;
    if (!file_) return fail(-1);
    if (const int e = file_->write(bytes); e != 0) return fail(e);
    return 0;
}

int AtomicFile::finish() {
    if (error_ != 0) return error_;
    // Makes finish idempotent, so commit after an explicit finish does not touch the closed file.
    if (finished_) return 0;
    if (!file_) return fail(-1);
    if (const int e = file_->flush(); e != 0) return fail(e);
    const int closed = file_->close();
    file_.reset();
    if (closed != 0) return fail(closed);
    finished_ = true;
    return 0;
}

int AtomicFile::put(bool replace) {
    if (const int e = finish(); e != 0) return e;
    const int e = replace ? ops_.rename(temp_, target_) : ops_.renameNoReplace(temp_, target_);
    if (e != 0) return fail(e);
    // Cleared so that discard in the destructor does not remove the path the rename just vacated.
    temp_.clear();
    return 0;
}

int AtomicFile::commit() { return put(true); }
int AtomicFile::commitNew() { return put(false); }

int AtomicFile::fail(int err) {
    // Only the first error is kept.
    if (error_ == 0) error_ = err;
    discard();
    return error_;
}

void AtomicFile::discard() {
    if (file_) {
        file_->close();
        file_.reset();
    }
    if (!temp_.empty()) {
        ops_.remove(temp_);
        temp_.clear();
    }
}

void AtomicFile::release() {
    file_.reset();
    temp_.clear();
}

int writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops, std::string tempStem) {
    AtomicFile file(path, ops, std::move(tempStem));
    if (const int e = file.open(); e != 0) return e;
    if (const int e = file.write(bytes); e != 0) return e;
    return file.commit();
}

}  // namespace scorvale
