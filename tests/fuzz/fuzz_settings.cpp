// TRELM.INI fed any bytes: the data directory read from it is one line,
// without outer blanks, cut at a first comma, never empty, in UTF-8 (a line
// that is not UTF-8 read as Windows-1252).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "startup/startup.h"

using namespace scorvale;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchDir() + "TRELM.INI";
    fuzz::writeBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
    const Result<std::string> read = readSettingsFile(path);
    if (read) {
        const std::string& dir = read.value();
        // A byte of the old code page is at most three bytes of UTF-8.
        require(!dir.empty() && dir.size() <= 3 * size);
        require(dir.find_first_of(",\r\n") == std::string::npos);
        require(dir.front() != ' ' && dir.front() != '\t' && dir.back() != ' ' && dir.back() != '\t');
        // Written back, the line reads as the same directory.
        require(writeSettingsFile(path, dir).ok());
        const Result<std::string> again = readSettingsFile(path);
        require(again && again.value() == dir);
    } else {
        require(!read.failure().reason.empty());
    }
    return 0;
}
