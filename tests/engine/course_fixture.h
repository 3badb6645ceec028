// A small course library for tests: Pine Hills with an 18-hole White tee
// (its nines known) and a Blue tee without them, and a 9-hole course.
#pragma once

#include <optional>
#include <string>

#include "courses/course_library.h"

namespace scorvale::test {

inline Tee whiteTee() {
    return Tee{"White",
               18,
               712,
               128,
               NineRating{354, 126},
               NineRating{358, 130},
               {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5},
               {7, 11, 15, 1, 9, 5, 17, 13, 3, 8, 12, 16, 2, 10, 6, 18, 14, 4}};
}

inline Tee nineHoleTee() {
    return Tee{
        "Red", 9, 331, 112, std::nullopt, std::nullopt, {4, 3, 4, 5, 4, 3, 4, 4, 5}, {5, 9, 1, 7, 3, 8, 2, 6, 4}};
}

inline CourseLibrary sampleLibrary() {
    Tee blue = whiteTee();
    blue.name = "Blue";
    blue.ratingTenths = 734;
    blue.slope = 135;
    blue.front.reset();
    blue.back.reset();
    return CourseLibrary{{Course{"Pine Hills", {whiteTee(), blue}}, Course{"Lakeside Nine", {nineHoleTee()}}}};
}

}  // namespace scorvale::test
