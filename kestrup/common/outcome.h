// What the installer and the uninstaller share about talking to the system.
#pragma once

#include <optional>
#include <string>

namespace kestrup {

enum class Icon { none, question, exclamation, stop, information };

// Empty when the call worked; otherwise the system's reason.
using Failure = std::optional<std::string>;

}  // namespace kestrup
