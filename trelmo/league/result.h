// The one way a step above the operating-system layer says it failed: a
// Failure (which file, and why), or a Result that holds either what the step
// gives or that Failure. Error codes stay below, in the file layer.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace scorvale {

struct Failure {
    std::string fileName;  // as the user knows it: GOLF.SCR; empty when no file is to blame
    std::string path;      // full path of that file
    std::string reason;    // the system's text, or the problem found

    // A failure that is about no file: only its text.
    static Failure because(std::string reason) { return Failure{{}, {}, std::move(reason)}; }
};

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    T& value() & {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        assert(ok());
        return std::move(*std::get_if<0>(&state_));
    }
    const Failure& failure() const {
        assert(!ok());
        return *std::get_if<1>(&state_);
    }

private:
    std::variant<T, Failure> state_;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Failure& failure() const {
        assert(!ok());
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};

}  // namespace scorvale
