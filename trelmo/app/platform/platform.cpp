// The parts of the platform layer that are plain C++: built on every system,
// so the Windows command-line rules can be tested anywhere.
#include "app/platform/platform.h"

#include <cctype>

namespace scorvale::platform {

namespace {

// One argument in the form that CommandLineToArgvW and the C run-time read
// back unchanged: backslashes are literal except before a quote.
std::string quoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // before the closing quote
    out += '"';
    return out;
}

}  // namespace

std::string windowsCommandLine(const std::string& program, const std::vector<std::string>& args) {
    // The program name is read up to the next quote, without escapes.
    std::string line = "\"" + program + "\"";
    for (const std::string& a : args) line += " " + quoteArgument(a);
    return line;
}

std::pair<std::string, std::vector<std::string>> uninstallerCommand(const std::string& windowsDir) {
    return {windowsDir + "Scorvale.exe", {"uninstall"}};
}

bool isWebAddress(const std::string& url) {
    std::string scheme;
    for (char c : url.substr(0, 8)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t rest = scheme.rfind("https://", 0) == 0 ? 8 : scheme.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || url.size() == rest) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // No blanks, quotes or control characters: a browser's command line
        // could be split or extended by them.
        if (u <= 0x20 || u == 0x7f || c == '"') return false;
    }
    return true;
}

}  // namespace scorvale::platform
