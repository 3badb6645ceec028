/*
 * Compares paths as Windows does: both get '\' for '/' and lower-case letters, so "C:/A/b" and
 * "c:\a\B" both become "c:\a\b".
 */
#include "common/paths.h"

#include <algorithm>
#include <cctype>

namespace kestrup {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool samePath(const std::string& a, const std::string& b) {
    auto norm = [](std::string p) {
        std::replace(p.begin(), p.end(), '/', '\\');
        return lowerCase(std::move(p));
    };
    return norm(a) == norm(b);
}

}  // namespace kestrup
