// A round's holes as a form types them: one text per hole, on a tee of the
// sample course library.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "courses/course_library.h"
#include "entry/score_entry.h"

namespace scorvale::test {

inline std::vector<std::string> scoreTexts(const std::vector<int>& scores) {
    std::vector<std::string> out;
    for (const int s : scores) out.push_back(std::to_string(s));
    return out;
}

inline HoleFields onTee(const std::string& course, const Tee& tee, std::vector<std::string> scores) {
    return {course, tee.name, tee.par, tee.strokeIndex, std::move(scores)};
}

}  // namespace scorvale::test
