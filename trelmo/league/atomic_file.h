// The one way this program replaces a file: the new bytes go to a fresh
// temporary beside it (created exclusively, so a planted link or an old
// leftover is never written through), are pushed to the disk, and take the
// file's name in one rename. Until then, and on any failure, the file stays
// as it was. A league's own file that is a symbolic link is replaced at the
// link's target, so the link stays a link; a copy made elsewhere replaces a
// link itself and never writes through it. The new file keeps the old one's
// permission bits, or those of the file it is a copy of. Everything goes
// through the FileOps seam.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

#include "league/file_system.h"

namespace scorvale {

// What becomes of a link at the target's name.
enum class AtLink {
    writeThrough,  // the file it names is replaced (a league's own files)
    replace,       // the link itself is replaced (copies: backups, exports, kept originals)
};

class AtomicFile {
public:
    // `tempStem` is the temporary's name without directory; by default the
    // target's name followed by ".new". When that name is taken, a unique
    // one follows it (GOLF.NAM.new-4711-2).
    explicit AtomicFile(std::string target, FileOps& ops = realFileOps(), std::string tempStem = {},
                        AtLink atLink = AtLink::writeThrough);

    // The new file takes the permission bits of `path` (a copy's source, a
    // sibling) instead of those of the file it replaces. Before open().
    void permissionsFrom(std::string path) { model_ = std::move(path); }
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary; 0 or the error.
    int open();
    // 0 or the error; after a failure every later call gives that error.
    int write(std::string_view bytes);
    // Pushes the bytes to the disk and closes the temporary, which then
    // holds the whole new file; 0 or the error (the temporary is removed).
    int finish();
    // finish(), then the rename over the target; 0 or the error (the
    // temporary is removed and the target is as it was).
    int commit();
    // The same, but an existing target is an error and stays untouched.
    int commitNew();
    // Removes the temporary; the target is not touched.
    void discard();
    // Forgets the temporary without removing it (it was moved elsewhere).
    void release();

    // The file finally replaced (the link's target for a link).
    const std::string& targetPath() const { return target_; }
    const std::string& tempPath() const { return temp_; }
    int error() const { return error_; }

private:
    int fail(int err);
    int put(bool replace);

    FileOps& ops_;
    std::string target_;
    std::string stem_;
    std::string temp_;
    std::string model_;
    std::unique_ptr<OutputFile> file_;
    bool finished_ = false;
    int error_ = 0;
};

// An output stream's buffer that writes into an AtomicFile's temporary, for
// writers that take a std::ostream; a failed write shows as a failed stream.
class AtomicFileBuffer : public std::streambuf {
public:
    explicit AtomicFileBuffer(AtomicFile& file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        if (drain() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain(); }

private:
    int drain() {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        return n == 0 || file_.write(std::string_view(buffer_, n)) == 0 ? 0 : -1;
    }
    AtomicFile& file_;
    char buffer_[64 * 1024];
};

// Writes `bytes` as the whole new content of `path`; 0 or the error.
int writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops = realFileOps(),
                        std::string tempStem = {});

}  // namespace scorvale
