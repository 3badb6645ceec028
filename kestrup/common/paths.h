// Windows path rules that the portable step code needs.
#pragma once

#include <string>

namespace kestrup {

// Equal paths in Windows' sense: letter case and '/' versus '\' ignored.
bool samePath(const std::string& a, const std::string& b);

std::string lowerCase(std::string text);

}  // namespace kestrup
