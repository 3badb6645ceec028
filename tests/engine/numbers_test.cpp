/*
 * These tests pin down how league numbers are written and read: the float and Int16 text forms
 * (signed, plain, general, print, one-decimal) with a point or comma separator, and the three
 * roundings (half-even, floor truncation, half-up judged on seven written digits). They also cover
 * the readers of typed values, fields and lines, with their overflow and type-mismatch errors, and
 * round trips from writing back to reading. The later tests hold the quick writers and readers to
 * the general ones (generalRealText, generalOneDecimalText, leadingNumber) over exhaustive ranges
 * and samples. Random inputs come from linear congruential generators with fixed seeds, so every
 * run checks the same values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "league/numbers.h"

namespace scorvale {
namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Returns the adjacent float toward minus or plus infinity; it probes values just off a half or a
// boundary, e.g. below(2.0F) still writes as "2" at seven digits.
float below(float v) { return std::nextafter(v, -inf); }
float above(float v) { return std::nextafter(v, inf); }

// ---------------------------------------------------------------- writing

struct RealTexts {
    float value;
    // The signed form puts a blank where there is no minus and drops a leading zero (" .4"); plain
    // drops the zero without the blank (".4"); general keeps it ("0.4").
    const char* signedForm;
    const char* plain;
    const char* general;       // point separator
    const char* generalComma;  // comma separator
    // The print form is the signed form followed by one trailing blank, here with a comma as the
    // separator.
    const char* printComma;    // print form with a comma separator
};

TEST(NumberTexts, RealsInEveryForm) {
    const std::vector<RealTexts> cases = {
        {72.0F, " 72", "72", "72", "72", " 72 "},
        {0.4F, " .4", ".4", "0.4", "0,4", " ,4 "},
        {0.8F, " .8", ".8", "0.8", "0,8", " ,8 "},
        {-2.0F, "-2", "-2", "-2", "-2", "-2 "},
        {-0.4F, "-.4", "-.4", "-0.4", "-0,4", "-,4 "},
        {12.3F, " 12.3", "12.3", "12.3", "12,3", " 12,3 "},
        {71.5F, " 71.5", "71.5", "71.5", "71,5", " 71,5 "},
        {18.45F, " 18.45", "18.45", "18.45", "18,45", " 18,45 "},
        {113.0F, " 113", "113", "113", "113", " 113 "},
        {0.0F, " 0", "0", "0", "0", " 0 "},
        {-0.0F, " 0", "0", "0", "0", " 0 "},
        {32000.0F, " 32000", "32000", "32000", "32000", " 32000 "},
        // at most seven significant digits, trailing zeros dropped
        {1.0F / 3.0F, " .3333333", ".3333333", "0.3333333", "0,3333333", " ,3333333 "},
        {-2.0F / 3.0F, "-.6666667", "-.6666667", "-0.6666667", "-0,6666667", "-,6666667 "},
        {below(2.0F), " 2", "2", "2", "2", " 2 "},
        {1234567.0F, " 1234567", "1234567", "1234567", "1234567", " 1234567 "},
        {0.0001F, " .0001", ".0001", "0.0001", "0,0001", " ,0001 "},
        // exponent forms for very large and very small magnitudes
        {12345678.0F, " 1.234568E+07", "1.234568E+07", "1.234568E+07", "1,234568E+07", " 1,234568E+07 "},
        {1e7F, " 1E+07", "1E+07", "1E+07", "1E+07", " 1E+07 "},
        {0.00001F, " 1E-05", "1E-05", "1E-05", "1E-05", " 1E-05 "},
        {-1.5e-7F, "-1.5E-07", "-1.5E-07", "-1.5E-07", "-1,5E-07", "-1,5E-07 "},
        {FLT_MAX, " 3.402823E+38", "3.402823E+38", "3.402823E+38", "3,402823E+38", " 3,402823E+38 "},
        {-FLT_MAX, "-3.402823E+38", "-3.402823E+38", "-3.402823E+38", "-3,402823E+38", "-3,402823E+38 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45", "1.401298E-45", "1.401298E-45", "1,401298E-45",
         " 1,401298E-45 "},
        // nothing writes NaN or infinity
        {nan, " 0", "0", "0", "0", " 0 "},
        {inf, " 0", "0", "0", "0", " 0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(signedText(c.value), c.signedForm);
        EXPECT_EQ(plainText(c.value), c.plain);
        EXPECT_EQ(generalText(c.value), c.general);
        EXPECT_EQ(generalText(c.value, ','), c.generalComma);
        // The point-separated print form is not a column of its own: it must equal the signed form
        // plus one blank.
        EXPECT_EQ(printForm(c.value), c.signedForm + std::string(" "));
        EXPECT_EQ(printForm(c.value, ','), c.printComma);
    }
}

TEST(NumberTexts, WholeNumbersInEveryForm) {
    struct Case {
        Int16 value;
        const char* signedForm;
        const char* plain;
    };
    const std::vector<Case> cases = {
        {72, " 72", "72"}, {-2, "-2", "-2"}, {0, " 0", "0"}, {32767, " 32767", "32767"}, {-32768, "-32768", "-32768"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(signedText(c.value), c.signedForm);
        EXPECT_EQ(plainText(c.value), c.plain);
        // A whole number has no separator, so the regional one changes nothing.
        EXPECT_EQ(generalText(c.value), c.plain);
        EXPECT_EQ(generalText(c.value, ','), c.plain);
        EXPECT_EQ(printForm(c.value), c.signedForm + std::string(" "));
        EXPECT_EQ(printForm(c.value, ','), c.signedForm + std::string(" "));
    }
}

TEST(NumberTexts, OneDecimal) {
    struct Case {
        float value;
        const char* point;
        const char* comma;
    };
    const std::vector<Case> cases = {
        {0.0F, "0.0", "0,0"},
        {-0.0F, "0.0", "0,0"},
        {113.0F, "113.0", "113,0"},
        {12.3F, "12.3", "12,3"},
        {0.4F, "0.4", "0,4"},
        {-2.0F, "-2.0", "-2,0"},
        {12.34F, "12.3", "12,3"},
        {12.36F, "12.4", "12,4"},
        {99.96F, "100.0", "100,0"},
        // halves go away from zero, exact in binary or not (71.35 is held
        // as 71.3499985)
        {0.25F, "0.3", "0,3"},
        {-0.25F, "-0.3", "-0,3"},
        {71.35F, "71.4", "71,4"},
        {0.35F, "0.4", "0,4"},
        {-0.35F, "-0.4", "-0,4"},
        {0.05F, "0.1", "0,1"},
        // no "-0.0" for a small negative value
        {-0.04F, "0.0", "0,0"},
        {12345678.0F, "12345678.0", "12345678,0"},
        {nan, "0.0", "0,0"},
        {-inf, "0.0", "0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        // Halves go away from zero as the value is written, so 71.35F, held as 71.3499985, still
        // gives 71.4; a small negative that rounds to zero, NaN and infinities all give a plain
        // "0.0".
        EXPECT_EQ(oneDecimalText(c.value), c.point);
        EXPECT_EQ(oneDecimalText(c.value, ','), c.comma);
    }
}

// ---------------------------------------------------------------- rounding

TEST(Rounding, HalfEvenAndWhole16) {
    // Ties go to the even neighbour in both signs: 2.5 and -2.5 give 2 and -2, and -0.5 gives 0;
    // 2.4999999 is below the tie and gives 2.
    const std::vector<std::pair<double, double>> halfEven = {
        {0.5, 0.0},       {1.5, 2.0}, {2.5, 2.0},   {-0.5, 0.0},  {-1.5, -2.0}, {-2.5, -2.0},
        {2.4999999, 2.0}, {2.6, 3.0}, {-2.6, -3.0}, {72.5, 72.0}, {73.5, 74.0},
    };
    for (const auto& [v, expected] : halfEven) EXPECT_EQ(roundHalfEven(v), expected) << v;

    EXPECT_EQ(toWhole16(32767.4), std::optional<Int16>(32767));
    // Rounding comes before the range check: 32767.5 goes to the even 32768 and is refused, while
    // -32768.5 goes to the even -32768 and fits. Infinity and NaN are refused.
    EXPECT_EQ(toWhole16(32767.5), std::nullopt);  // rounds to 32768
    EXPECT_EQ(toWhole16(-32768.5), std::optional<Int16>(-32768));
    EXPECT_EQ(toWhole16(-32769.0), std::nullopt);
    EXPECT_EQ(toWhole16(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(toWhole16(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(Rounding, TruncateFloorsInDouble) {
    struct Case {
        float value;
        Int16 places;
        float expected;
    };
    // Truncation floors rather than cutting toward zero (-1.25 gives -1.3, -2.1 at 0 places gives
    // -3), and it works on the float's exact double value: 10.7F is 10.6999998, so it becomes
    // 10.6, while 12.3F is 12.3000002 and stays 12.3. Negative places floor to tens or hundreds,
    // so 1234 at -2 gives 1200.
    const std::vector<Case> cases = {
        {-1.25F, 1, -1.3F},                      // floor, also below zero
        {12.29F, 1, 12.2F},  {10.7F, 1, 10.6F},  // held as 10.6999998
        {12.3F, 1, 12.3F},                       // held as 12.3000002
        {12.204F, 1, 12.2F}, {15.3198F, 1, 15.3F}, {-0.01F, 1, -0.1F}, {5.0F, 1, 5.0F},
        {2.9F, 0, 2.0F},     {-2.1F, 0, -3.0F},    {1.239F, 2, 1.23F}, {1234.0F, -2, 1200.0F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncateTo(c.value, c.places), c.expected) << c.value << " at " << c.places;
    }
}

TEST(Rounding, HalfUpJudgedOnSevenDigits) {
    struct Case {
        float value;
        Int16 places;
        float expected;
    };
    // Exact halves go toward plus infinity (-2.5 gives -2). A half is judged on the seven-digit
    // text, so the float neighbours of 12.5 still round to 13. 4194304.5 is exact but writes with
    // no half, so it goes to the even 4194304. Negative places work too: 25 at -1 gives 30.
    const std::vector<Case> cases = {
        // exact halves go up, towards +infinity
        {12.5F, 0, 13.0F},
        {2.5F, 0, 3.0F},
        {0.5F, 0, 1.0F},
        {-0.5F, 0, 0.0F},
        {-2.5F, 0, -2.0F},
        {-3.5F, 0, -3.0F},
        {40.5F, 0, 41.0F},
        // the seven-digit text of these is still 12.5 / -2.5: up, to a whole
        // number (not 12.999999)
        {below(12.5F), 0, 13.0F},
        {above(12.5F), 0, 13.0F},
        {below(-2.5F), 0, -2.0F},
        {above(-2.5F), 0, -2.0F},
        // everything else to nearest
        {12.4F, 0, 12.0F},
        {12.6F, 0, 13.0F},
        {13.4956F, 0, 13.0F},
        {16.92F, 0, 17.0F},
        {11.06F, 0, 11.0F},
        {-4.2F, 0, -4.0F},
        // 4194304.5 is exact, but its seven-digit text has no half: to even
        {4194304.5F, 0, 4194304.0F},
        // the half is judged at the place asked for
        {0.25F, 1, 0.3F},
        {0.35F, 1, 0.4F},
        {-0.25F, 1, -0.2F},
        {2.5F, 1, 2.5F},
        {12.34F, 1, 12.3F},
        {25.0F, -1, 30.0F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfUp(c.value, c.places), c.expected) << c.value << " at " << c.places;
    }
}

TEST(Rounding, NeverGivesNaNOrInfinity) {
    const std::vector<float> values = {0.0F, -0.0F, 1.5F, -5.0F, FLT_MAX, -FLT_MAX, nan, inf, -inf};
    // The places include 0, values beyond any float precision, and the Int16 extremes, so the
    // scale factor can overflow or underflow; each result must still be finite.
    const std::vector<Int16> places = {0, 1, 7, 45, 400, 32767, -1, -39, -400, -32768};
    for (float v : values) {
        for (Int16 p : places) {
            EXPECT_TRUE(std::isfinite(truncateTo(v, p))) << v << " at " << p;
            EXPECT_TRUE(std::isfinite(roundHalfUp(v, p))) << v << " at " << p;
        }
    }
    // NaN and infinity give 0. Places beyond float precision leave 1.5 as it is. Flooring -5 to
    // -400 places is clamped to -FLT_MAX, while rounding 5 there gives 0.
    EXPECT_EQ(truncateTo(nan, 1), 0.0F);
    EXPECT_EQ(roundHalfUp(inf, 0), 0.0F);
    EXPECT_EQ(truncateTo(1.5F, 400), 1.5F);  // more places than a float has
    EXPECT_EQ(truncateTo(-5.0F, -400), -FLT_MAX);
    EXPECT_EQ(roundHalfUp(5.0F, -400), 0.0F);
    EXPECT_EQ(truncateTo(-FLT_MAX, 1), -FLT_MAX);
}

// The shortcut of roundHalfUp and the course handicap: a value whose
// seven-digit text ends in a half of the place must never be judged far
// from one, or it would go to even instead of up. Halves at the widest
// magnitudes a float writes in fixed form, and their float neighbours (whose
// text is still the half).
TEST(Rounding, NearHalfCoversEveryWrittenHalf) {
    // A fixed seed, so the same sample of halves is checked on every run.
    std::uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state;
    };
    int halves = 0;
    for (int places = 0; places <= 3; ++places) {
        for (int i = 0; i < 20000; ++i) {
            // A whole number in [-1000000, 1000000], made a half at the place by adding 0.5 and
            // scaling down: whole 12 with places 1 gives 1.25.
            const auto whole = static_cast<double>(static_cast<std::int32_t>(next() % 2000001U) - 1000000);
            const auto half = static_cast<float>((whole + 0.5) / powerOfTen(places));
            // Besides the half itself, the two float neighbours on each side are tried, since
            // their seven-digit text can still end in the half.
            for (float v : {half, below(half), above(half), below(below(half)), above(above(half))}) {
                // A half at the place: fixed form, places + 1 decimals, a final 5.
                const std::string text = generalRealText(v, '.', true);
                const std::size_t point = text.find('.');
                // Only fixed-form texts with exactly places + 1 decimals and a final 5 are halves
                // at the place, e.g. "1.25" for places 1; exponent forms and texts without a point
                // are skipped.
                if (text.find('E') != std::string::npos || point == std::string::npos ||
                    text.size() - point - 1 != static_cast<std::size_t>(places + 1) || text.back() != '5') {
                    continue;
                }
                ++halves;
                const double scaled = static_cast<double>(v) * powerOfTen(places);
                // Scaled back by the same power of ten, each written half must be judged near the
                // half above its floor; otherwise roundHalfUp would send it to even instead of up.
                ASSERT_TRUE(isNearHalf(scaled, std::floor(scaled))) << text << " at " << places;
            }
        }
    }
    // Guards against a filter that skips every sample and leaves the loop checking nothing.
    EXPECT_GT(halves, 0);
    // Far from a half at all.
    EXPECT_FALSE(isNearHalf(12.25, 12.0));
    EXPECT_FALSE(isNearHalf(-2.75, -3.0));
    EXPECT_TRUE(isNearHalf(-2.5, -3.0));
}

// ---------------------------------------------------------------- reading

TEST(Reading, LeadingNumber) {
    const double hugeVal = std::numeric_limits<double>::infinity();
    // The reader is loose: blanks are skipped even inside a number ("1 2 3" is 123, "- 5" is -5),
    // a second point or a comma ends it, and "d" marks an exponent like "e". A bare "2e" is 2,
    // "--5" is 0, overflow gives infinity and underflow 0.
    const std::vector<std::pair<const char*, double>> cases = {
        {"72", 72.0},    {"  72abc", 72.0},  {"abc", 0.0},         {"", 0.0},
        {"   ", 0.0},    {"-2", -2.0},       {"+5", 5.0},          {"- 5", -5.0},
        {".5", 0.5},     {"5.", 5.0},        {"1 2 3", 123.0},  // blanks are passed over
        {"1.2.3", 1.2},  {"1,5", 1.0},                          // no comma conversion here
        {"1e3", 1000.0}, {"1E+3", 1000.0},   {"2.5e-1", 0.25},     {"1d2", 100.0},
        {"2e", 2.0},     {"2ex", 2.0},       {"--5", 0.0},         {" 1.234568E+07 ", 12345680.0},
        {"1e-400", 0.0}, {"1e400", hugeVal}, {"-1e400", -hugeVal}, {"1e99999999999", hugeVal},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(leadingNumber(text), expected) << '"' << text << '"';
}

TEST(Reading, TypedWholeAndReal) {
    // typedWhole rounds half-even (72.5 gives 72, 73.5 gives 74), reads text with no number as 0,
    // and refuses anything outside Int16 after rounding.
    const std::vector<std::pair<const char*, std::optional<Int16>>> wholes = {
        {"72.5", 72},
        {"73.5", 74},
        {"abc", 0},
        {"0", 0},
        {"-3", -3},
        {" 88 ", 88},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},
        {"40000", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
    };
    for (const auto& [text, expected] : wholes) EXPECT_EQ(typedWhole(text), expected) << '"' << text << '"';

    // typedReal refuses values beyond the float range but turns 1e-50, which is too small for a
    // float, into 0.
    const std::vector<std::pair<const char*, std::optional<float>>> reals = {
        {"71.5", 71.5F}, {" 113 ", 113.0F},      {"abc", 0.0F},           {"3.4e38", 3.4e38F},
        {"1e-50", 0.0F}, {"1e39", std::nullopt}, {"-1e39", std::nullopt}, {"1e400", std::nullopt},
    };
    for (const auto& [text, expected] : reals) EXPECT_EQ(typedReal(text), expected) << '"' << text << '"';

    // Underflow to zero keeps no sign.
    for (const char* text : {"-1e-400", "-1e-50", "-0"}) {
        const auto v = typedReal(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_FALSE(std::signbit(*v)) << text;
    }
}

TEST(Reading, Field) {
    struct Case {
        const char* line;
        Int16 value;
        NumberError error;
    };
    // A comma ends the field. Empty or blank fields read 0 with no error, but "-", "." or text
    // after digits is a type mismatch. Values are rounded half-even and then range-checked, so 2.5
    // gives 2 and 3.5 gives 4.
    const std::vector<Case> cases = {
        {"72", 72, NumberError::none},           {"   72", 72, NumberError::none},
        {"72   ", 72, NumberError::none},        {"72,5", 72, NumberError::none},  // a comma ends the field
        {"-2", -2, NumberError::none},           {"-32768", -32768, NumberError::none},
        {"1e3", 1000, NumberError::none},        {"2.5", 2, NumberError::none},
        {"3.5", 4, NumberError::none},           {"", 0, NumberError::none},
        {"   ", 0, NumberError::none},           {"abc", 0, NumberError::typeMismatch},
        {"12abc", 0, NumberError::typeMismatch}, {"-", 0, NumberError::typeMismatch},
        {".", 0, NumberError::typeMismatch},     {"Ann", 0, NumberError::typeMismatch},
        {"40000", 0, NumberError::overflow},     {"-32769", 0, NumberError::overflow},
        {"1e400", 0, NumberError::overflow},
    };
    for (const auto& c : cases) {
        const WholeRead r = readField(c.line);
        EXPECT_EQ(r.error, c.error) << '"' << c.line << '"';
        if (c.error == NumberError::none) {
            EXPECT_EQ(r.value, c.value) << '"' << c.line << '"';
        }
    }
    // The text reader stops at a comma and trims blanks on both sides: "  Mar 05, 2026" gives "Mar
    // 05".
    EXPECT_EQ(readTextField("06-15-2014"), "06-15-2014");
    EXPECT_EQ(readTextField("  Mar 05, 2026"), "Mar 05");
    EXPECT_EQ(readTextField("  abc  "), "abc");
}

TEST(Reading, DecimalLine) {
    struct Case {
        const char* line;
        float value;
        NumberError error;
    };
    // Either separator is taken, and a second one ends the number ("1,234.5" reads 1.234). Text
    // without a number reads 0 with no error. An overflow sets the error and leaves the value 0,
    // and the value is finite in every case.
    const std::vector<Case> cases = {
        {" .8 ", 0.8F, NumberError::none},
        {" ,8 ", 0.8F, NumberError::none},  // written under a decimal comma
        {"1,5", 1.5F, NumberError::none},
        {"1.5", 1.5F, NumberError::none},
        {"1,234.5", 1.234F, NumberError::none},  // the second point ends the number
        {" 71,5 ", 71.5F, NumberError::none},
        {"-2 ", -2.0F, NumberError::none},
        {"", 0.0F, NumberError::none},
        {"abc", 0.0F, NumberError::none},
        {" 1,234568E+07 ", 12345680.0F, NumberError::none},
        {" 3.402823E+38 ", 3.402823e38F, NumberError::none},
        {"1e-400", 0.0F, NumberError::none},
        {"1e39", 0.0F, NumberError::overflow},
        {"-1e39", 0.0F, NumberError::overflow},
        {"1e400", 0.0F, NumberError::overflow},
    };
    for (const auto& c : cases) {
        const RealRead r = readDecimalLine(c.line);
        EXPECT_EQ(r.error, c.error) << '"' << c.line << '"';
        if (c.error == NumberError::none) {
            EXPECT_EQ(r.value, c.value) << '"' << c.line << '"';
        }
        EXPECT_TRUE(std::isfinite(r.value));
    }
    EXPECT_FALSE(std::signbit(readDecimalLine("-0").value));
    EXPECT_FALSE(std::signbit(readDecimalLine("-1e-400").value));
    // Every comma becomes a point, not just the first.
    EXPECT_EQ(toDecimalPoint("1,2,3 a,b"), "1.2.3 a.b");
}

TEST(Reading, WholeLines) {
    struct Case {
        const char* line;
        Int16 value;
        NumberError error;
    };
    // decimal line rounded: commas become points first
    const std::vector<Case> decimalWhole = {
        {" 7,5 ", 8, NumberError::none},     {" 6,5 ", 6, NumberError::none}, {"2.5", 2, NumberError::none},
        {" 12 ", 12, NumberError::none},     {"", 0, NumberError::none},      {"40000", 0, NumberError::overflow},
        {"1e400", 0, NumberError::overflow},
    };
    for (const auto& c : decimalWhole) {
        const WholeRead r = readDecimalLineWhole(c.line);
        EXPECT_EQ(r.error, c.error) << '"' << c.line << '"';
        if (c.error == NumberError::none) {
            EXPECT_EQ(r.value, c.value) << '"' << c.line << '"';
        }
    }
    // whole line: no comma conversion
    const std::vector<Case> whole = {
        {" 32000 ", 32000, NumberError::none}, {"-2 ", -2, NumberError::none},
        {"1,5", 1, NumberError::none},         {"2.5", 2, NumberError::none},
        {"3.5", 4, NumberError::none},         {"", 0, NumberError::none},
        {"abc", 0, NumberError::none},         {"40000", 0, NumberError::overflow},
        {"-1e400", 0, NumberError::overflow},
    };
    for (const auto& c : whole) {
        const WholeRead r = readWholeLine(c.line);
        EXPECT_EQ(r.error, c.error) << '"' << c.line << '"';
        if (c.error == NumberError::none) {
            EXPECT_EQ(r.value, c.value) << '"' << c.line << '"';
        }
    }
}

// ---------------------------------------------------------------- round trips

TEST(RoundTrip, TypicalRealsComeBackExactly) {
    const std::vector<float> values = {0.0F,  0.8F, -2.0F,  71.5F, 113.0F, 18.45F, 12.3F, 0.5F,       -0.4F,
                                       1e-5F, 1e7F, 125.0F, 36.4F, -1.3F,  69.7F,  0.96F, 1234567.0F, 32000.0F};
    // Each value is written in print and general form under both separators, and the decimal-line
    // reader must give back the exact float.
    for (char sep : {'.', ','}) {
        for (float v : values) {
            const std::string text = printForm(v, sep);
            const RealRead r = readDecimalLine(text);
            EXPECT_EQ(r.error, NumberError::none) << text;
            EXPECT_EQ(r.value, v) << '"' << text << '"';
            // general text and plain text read back the same way
            EXPECT_EQ(readDecimalLine(generalText(v, sep)).value, v) << generalText(v, sep);
        }
    }
    // Whole numbers come back through both the field reader and the whole-line reader, including
    // the Int16 extremes.
    for (Int16 v : {Int16{0}, Int16{72}, Int16{-2}, Int16{32000}, Int16{-32768}, Int16{32767}}) {
        EXPECT_EQ(readField(printForm(v)).value, v);
        EXPECT_EQ(readWholeLine(printForm(v)).value, v);
        EXPECT_EQ(readField(plainText(v)).value, v);
    }
}

// Any real comes back to the same seven digits: writing what was read gives
// the same text again.
TEST(RoundTrip, SevenDigitsAreStable) {
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state;
    };
    for (char sep : {'.', ','}) {
        for (int i = 0; i < 20000; ++i) {
            // a mantissa in [1, 2) and a scale from 1e-3 to 1e6
            const float mantissa = 1.0F + static_cast<float>(next() >> 8) / 16777216.0F;
            const float scale = std::pow(10.0F, static_cast<float>(static_cast<int>(next() % 10) - 3));
            const float v = (next() & 1U) ? mantissa * scale : -mantissa * scale;
            const std::string text = printForm(v, sep);
            const RealRead r = readDecimalLine(text);
            ASSERT_EQ(r.error, NumberError::none) << text;
            // Writing the read value must reproduce the same text, and the read value must lie
            // within a relative 1e-6 of the original.
            ASSERT_EQ(printForm(r.value, sep), text) << v;
            ASSERT_LE(std::fabs(r.value - v), std::fabs(v) * 1e-6F) << text;
        }
    }
}

// The standard rounding against the rule written out: nearest, a half to the
// even neighbour, and a plain 0 for anything that rounds to zero.
TEST(Rounding, HalfEvenAsTheRuleWritesIt) {
    // The rule takes the floor, compares the fraction with 0.5, and settles an exact half by the
    // parity of the floor.
    auto rule = [](double v) {
        const double f = std::floor(v);
        const double diff = v - f;
        if (diff < 0.5) return f;
        if (diff > 0.5) return f + 1.0;
        return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    };
    std::uint64_t state = 99;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // On every third draw the value is a quarter in [-25000, 25000], so exact halves turn up
        // often; on the others, an offset in [-0.5, 0.5) is added.
        const double v = static_cast<double>(static_cast<std::int64_t>(state >> 20) % 200001 - 100000) / 4.0 +
                         (i % 3 == 0 ? 0.0 : static_cast<double>(state & 0xFFFF) / 65536.0 - 0.5);
        // Sign bits are compared first because EXPECT_EQ treats 0.0 and -0.0 as equal; e.g. -0.4
        // must give +0.0, as the rule's floor(-0.4) + 1 does.
        ASSERT_EQ(std::signbit(roundHalfEven(v)), std::signbit(rule(v))) << v;
        ASSERT_EQ(roundHalfEven(v), rule(v)) << v;
    }
    // Edge inputs: the largest double below 0.5, its negative, and 4503599627370495.5, the largest
    // half below 2^52, whose odd floor sends it up.
    for (double v : {0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994, 4503599627370495.5,
                     -0.0, 0.0, 1e300, -1e300}) {
        ASSERT_EQ(std::signbit(roundHalfEven(v)), std::signbit(rule(v))) << v;
        ASSERT_EQ(roundHalfEven(v), rule(v)) << v;
    }
}

// The quick texts of whole tenths against the general way: a sample of every
// t / 10 with |t| < 10^7 (all of them near the figures a league holds) and
// both float neighbours of each. bench/number_text_check runs every one.
TEST(QuickPath, TextsOfTenthsMatchTheGeneralWay) {
    // The signed and print forms put a blank where there is no "-".
    auto signedOf = [](const std::string& text) { return text[0] == '-' ? text : " " + text; };
    // Every quick writer must match the general writer exactly: plainText and the plain general
    // form, generalText and the general form with a leading zero, the signed and print forms built
    // from the plain one, one-decimal texts, appending, and writing into a buffer of maxNumberText
    // chars.
    auto check = [&](float v) {
        ASSERT_EQ(plainText(v), generalRealText(v, '.', false)) << v;
        ASSERT_EQ(signedText(v), signedOf(generalRealText(v, '.', false))) << v;
        ASSERT_EQ(generalText(v, ','), generalRealText(v, ',', true)) << v;
        ASSERT_EQ(generalText(v, '.'), generalRealText(v, '.', true)) << v;
        ASSERT_EQ(printForm(v, ','), signedOf(generalRealText(v, ',', false)) + " ") << v;
        ASSERT_EQ(printForm(v, '.'), signedOf(generalRealText(v, '.', false)) + " ") << v;
        ASSERT_EQ(oneDecimalText(v, '.'), generalOneDecimalText(v, '.')) << v;
        ASSERT_EQ(oneDecimalText(v, ','), generalOneDecimalText(v, ',')) << v;
        std::string appended = "x";
        appendPlainText(appended, v);
        ASSERT_EQ(appended, "x" + generalRealText(v, '.', false)) << v;
        char buf[maxNumberText];
        ASSERT_EQ(std::string(buf, putPlainText(buf, v)), generalRealText(v, '.', false)) << v;
        ASSERT_EQ(std::string(buf, putOneDecimalText(buf, v, ',')), generalOneDecimalText(v, ',')) << v;
    };
    // Each tenth is computed in double and then narrowed, checked together with both float
    // neighbours, and its text must read back through the quick reader as the general reader reads
    // it, with or without blanks around it.
    auto around = [&](std::int32_t t) {
        const auto v = static_cast<float>(static_cast<double>(t) / 10.0);
        check(v);
        check(below(v));
        check(above(v));
        // The reader's quick way against the general one, on the text itself.
        const std::string text = generalRealText(v, '.', false);
        ASSERT_EQ(readDecimalLine(text).value, static_cast<float>(leadingNumber(text))) << text;
        ASSERT_EQ(readDecimalLine(" " + text + " ").value, static_cast<float>(leadingNumber(text))) << text;
    };
    // Every tenth up to ±2000.0, then a stride-7919 sample up to ±999999.9, then 2^20, 2^23 and
    // their predecessors and the range ends, where float precision changes.
    for (std::int32_t t = -20000; t <= 20000; ++t) around(t);
    for (std::int32_t t = -9'999'999; t <= 9'999'999; t += 7919) around(t);
    for (std::int32_t t : {9'999'999, -9'999'999, 9'999'990, 1'048'575, 1'048'576, 8'388'607, 8'388'608}) around(t);
    for (float v : {0.0F, -0.0F, 1e7F, 1e6F, 999999.94F, 0.05F, 1e-5F, 18.45F, 71.35F, nan, inf, -inf}) check(v);
    // The widest texts there are still fit the in-place buffer.
    constexpr float widest = std::numeric_limits<float>::max();
    // The longest texts (±FLT_MAX, the smallest denormal, and the negative of the smallest normal
    // float) must still fit in the buffer.
    for (float v : {widest, -widest, std::numeric_limits<float>::denorm_min(), -1.17549435e-38F}) check(v);
}

TEST(QuickPath, WholeNumbersInEveryForm) {
    // Every Int16 value is checked against std::to_string, in every form and through both the
    // append and buffer writers.
    for (int v = -32768; v <= 32767; ++v) {
        const auto w = static_cast<Int16>(v);
        const std::string digits = std::to_string(v);
        ASSERT_EQ(plainText(w), digits);
        ASSERT_EQ(signedText(w), v < 0 ? digits : " " + digits);
        ASSERT_EQ(printForm(w), (v < 0 ? digits : " " + digits) + " ");
        std::string appended = "x";
        appendPlainText(appended, w);
        ASSERT_EQ(appended, "x" + digits);
        char buf[maxNumberText];
        ASSERT_EQ(std::string(buf, putPlainText(buf, w)), plainText(w));
        ASSERT_EQ(std::string(buf, putSignedText(buf, w)), signedText(w));
        ASSERT_EQ(std::string(buf, putPrintForm(buf, w)), printForm(w));
    }
}

TEST(QuickPath, ReadersAgreeWithTheGeneralWay) {
    // Forms the quick reader takes and forms it leaves to the general one.
    const char* texts[] = {"84",
                           " 125 ",
                           "71.5",
                           "-2",
                           ".5",
                           "5.",
                           "-0",
                           "0.0",
                           "70,25",
                           "1,5",
                           " 12.3 ",
                           "113.000",
                           "1 2",
                           "+5",
                           "1e3",
                           "12.3.4",
                           "\t7",
                           "1,234.5",
                           "-",
                           "",
                           "007.10",
                           "123456789012345",
                           "1234567890123456",
                           "32767",
                           "32768",
                           "-32768",
                           "99999",
                           "12abc",
                           "0.30000001"};
    for (const char* t : texts) {
        const std::string text = t;
        const RealRead r = readDecimalLine(text);
        // The general way to read a line: turn commas into points, then read the leading number.
        const double general = leadingNumber(toDecimalPoint(text));
        ASSERT_EQ(r.value, static_cast<float>(general) == 0.0F ? 0.0F : static_cast<float>(general)) << text;
        const WholeRead w = readField(text);
        // The whole read is compared only for texts without a separator, exponent, plus sign or
        // tab, where it must equal the general reading cast to Int16.
        if (w.error == NumberError::none && text.find_first_of(",.eE+\t") == std::string::npos) {
            const double value = leadingNumber(text);
            ASSERT_EQ(w.value, static_cast<Int16>(value)) << text;
        }
    }
    EXPECT_EQ(readField("32768").error, NumberError::overflow);
    EXPECT_EQ(readField(" 12 ").value, 12);
    // Blanks inside a number are passed over, so "1 2" is 12.
    EXPECT_EQ(readField("1 2").value, 12);  // blanks inside a number, as the general reader takes them
    EXPECT_EQ(readField("12abc").error, NumberError::typeMismatch);
}

}  // namespace
}  // namespace scorvale
