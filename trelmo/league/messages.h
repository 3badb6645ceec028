// The one seam through which every message box of the program passes: the
// desktop program shows it, the command line prints it, tests read and
// answer it.
#pragma once

#include <string>

namespace scorvale {

enum class Icon { none, stop, question, exclamation, information };
enum class Buttons { ok, yesNo };
enum class Answer { ok, yes, no };

struct Message {
    std::string text;
    std::string title;
    Icon icon = Icon::none;
    Buttons buttons = Buttons::ok;
};

class Messenger {
public:
    virtual ~Messenger() = default;
    virtual Answer show(const Message& message) = 0;
};

// Helpers for the common shapes of the program's messages.
inline Message errorMessage(std::string text) { return {std::move(text), "Error", Icon::exclamation, Buttons::ok}; }

}  // namespace scorvale
