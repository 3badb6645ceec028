// A private scratch directory per fuzzing process, for targets whose reader
// takes a path. Removed at exit.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <memory>

#include "league/file_system.h"

#include <unistd.h>

namespace scorvale::fuzz {

inline const std::string& scratchDir() {
    // Held on the heap so that it outlives the exit handler that removes it.
    static const std::string* dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/scorvale-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        auto* d = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return d;
    }();
    return *dir;
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

inline void removeFile(const std::string& path) { std::remove(path.c_str()); }

// Real files without the syncs to the disk: the scratch directory lives in
// memory, and a sync per input would make the fuzzer crawl.
class UnsyncedFileOps : public FileOps {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, int& error) override {
        auto file = std::make_unique<File>(realFileOps().create(path, error));
        if (!file->real) return nullptr;
        return file;
    }
    int rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int remove(const std::string& path) override { return std::remove(path.c_str()) == 0 ? 0 : errno; }

private:
    struct File : OutputFile {
        explicit File(std::unique_ptr<OutputFile> f) : real(std::move(f)) {}
        int write(std::string_view data) override { return real->write(data); }
        int flush() override { return 0; }
        int close() override { return real->close(); }
        std::unique_ptr<OutputFile> real;
    };
};

}  // namespace scorvale::fuzz
