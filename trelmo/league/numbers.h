// Number texts and number reading, shared by the league files, the forms and
// the reports. Scores, counts and player numbers are 16-bit; ratings, slopes
// and indexes are 32-bit floats. The regional decimal separator is passed in.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "league/league_data.h"

namespace scorvale {

// ---------------------------------------------------------------- writing
// A real is written with its shortest digits of at most seven significant
// digits; very large or very small magnitudes use an exponent (1.234568E+07).

// " 72", " .4", "-2": a blank or "-", point as separator, no zero before it.
std::string signedText(Int16 value);
std::string signedText(float value);
// The signed text without its leading blank: "72", ".4", "-2".
std::string plainText(Int16 value);
std::string plainText(float value);
// The plain text appended to `out` (for long tables, without a temporary).
void appendPlainText(std::string& out, Int16 value);
void appendPlainText(std::string& out, float value);
// "72", "0.4", "12,3": regional separator, zero before it.
std::string generalText(Int16 value, char decimalSeparator = '.');
std::string generalText(float value, char decimalSeparator = '.');
// "##0.0": "0.0", "113.0", "12,3"; a half of the last place, judged on the
// seven-digit text (so 71.35 is a half), goes away from zero.
std::string oneDecimalText(float value, char decimalSeparator = '.');
// What is written straight to a file or the printer: " 40 ", "-2 ", " ,8 ".
std::string printForm(Int16 value, char decimalSeparator = '.');
std::string printForm(float value, char decimalSeparator = '.');

// The same texts written in place, for long tables: each writes at `out`,
// which has room for maxNumberText bytes, and returns the end of the text.
// These are the only writers; the string forms above copy what they write.
inline constexpr int maxNumberText = 64;

// 10^n for n = 0..46, as the compiler rounds the literals, which is what pow
// gives for whole exponents; the engine and the league readers scale
// millions of values with it.
inline constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23,
                                         1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35,
                                         1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46};
inline constexpr double powerOfTen(int n) { return powersOfTen[n]; }
char* putSignedText(char* out, Int16 value);
char* putSignedText(char* out, float value);
char* putPlainText(char* out, Int16 value);
char* putPlainText(char* out, float value);
char* putGeneralText(char* out, float value, char decimalSeparator);
char* putOneDecimalText(char* out, float value, char decimalSeparator);
char* putPrintForm(char* out, Int16 value);
char* putPrintForm(char* out, float value, char decimalSeparator);

// The general way of writing a real. The texts above take a quicker way for
// a value that is the float nearest to a whole number of tenths (|t| < 10^7),
// with the same result; these are public so that tests and the benchmark can
// hold the two against each other.
std::string generalRealText(float value, char decimalSeparator, bool leadingZero);
std::string generalOneDecimalText(float value, char decimalSeparator = '.');

// ---------------------------------------------------------------- rounding
// Nearest whole number, an exact half to the even neighbour.
double roundHalfEven(double value);
// roundHalfEven into 16 bits; nullopt when the result does not fit (or the
// value is not finite).
std::optional<Int16> toWhole16(double value);
// floor(value x 10^places) / 10^places in double, stored as float.
// A value that is not finite gives 0; results stay within the float range.
float truncateTo(float value, Int16 places);
// Whether `scaled`, whose whole part below is `below`, lies so near a half
// that its seven-digit text may end in one. A float's seven-digit text
// differs from it by at most 5e-6 of it, so anything further off rounds to
// nearest without reading the digits; callers that round millions of values
// (roundHalfUp, the course handicap) ask this first.
inline bool isNearHalf(double scaled, double below) {
    return !(std::fabs(scaled - below - 0.5) > 1e-5 * std::fabs(scaled) + 1e-9);
}
// Exact halves at the given place (judged on the seven-digit text) go up,
// towards +infinity, to the rounded value itself (the float just below 12.5
// gives 13, not 12.999999); everything else to nearest with halves to even.
// The half test does not depend on the regional separator.
float roundHalfUp(float value, Int16 places);

// ---------------------------------------------------------------- reading
enum class NumberError { none, typeMismatch, overflow };

struct WholeRead {
    Int16 value = 0;
    NumberError error = NumberError::none;
};
struct RealRead {
    float value = 0.0F;
    NumberError error = NumberError::none;
};

// Every "," turned into ".".
std::string toDecimalPoint(std::string_view text);

// The leading number of a text: blanks are passed over, then an optional
// sign, digits with at most one point and an optional exponent; reading stops
// at the first character that cannot continue the number. 0 when the text
// does not begin with a number; +-infinity when it is beyond a double (never
// NaN). Values meant for a float or a whole number go through typedReal or
// typedWhole, which refuse what does not fit.
double leadingNumber(std::string_view text);

// A typed whole number: the leading number rounded (halves to even);
// nullopt when it does not fit 16 bits.
std::optional<Int16> typedWhole(std::string_view text);
// A typed real: the leading number as a 32-bit float; nullopt when it is
// beyond the float range.
std::optional<float> typedReal(std::string_view text);

// File line readers.
// field: leading blanks skipped, the number runs to the end of the line or to
// a comma, taken as a whole number. Text that is not a number does not fit
// (typeMismatch); an empty field is 0.
WholeRead readField(std::string_view line);
// field read as text: up to a comma, outer blanks dropped.
std::string readTextField(std::string_view line);
// decimal line: commas become points, then the leading number; beyond the
// float range it is an overflow. Never negative zero.
RealRead readDecimalLine(std::string_view line);
// decimal line rounded to a whole number (halves to even).
WholeRead readDecimalLineWhole(std::string_view line);
// whole line: the leading number without comma conversion, rounded.
WholeRead readWholeLine(std::string_view line);

// The plain shapes the league files hold a number in ("84", " 125 ",
// "71.5", "-2"): blanks, a sign, digits with at most one point, blanks, and
// nothing else. Each quick reader takes its own shape and leaves everything
// else to the general readers above, whose values it matches exactly.
struct PlainShape {
    bool tabIsBlank = false;    // a tab is a blank as well as a space
    bool plusSign = false;      // "+" as well as "-"
    bool point = true;          // one "." may stand among the digits
    bool commaIsPoint = false;  // "," stands for it as well
    int maxDigits = 15;         // more is not plain (15 keep a double's wholes exact)
};
// A field of the scores file as its quick reader takes it: no point, at
// most five digits.
inline constexpr PlainShape quickFieldShape{true, false, false, false, 5};
// A decimal line of a league file as its quick reader takes it.
inline constexpr PlainShape quickDecimalShape{true, true, true, true, 15};
// readField's and readDecimalLine's own quick shapes: only spaces are blanks.
inline constexpr PlainShape plainFieldShape{false, false, true, false, 15};
inline constexpr PlainShape plainDecimalShape{false, false, true, true, 15};

struct PlainNumber {
    bool negative = false;
    std::uint64_t digits = 0;  // all digits as one whole number
    int decimals = 0;          // digits after the point
    int count = 0;             // digits in all
};
// Whether the bytes from `first` to `last` are wholly a number of that
// shape with at least one digit; `out` (as constructed) then holds it.
inline bool scanPlainNumber(const char* first, const char* last, const PlainShape& shape, PlainNumber& out) {
    auto blank = [&shape](char c) { return c == ' ' || (shape.tabIsBlank && c == '\t'); };
    auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10U; };
    const char* p = first;
    while (p != last && blank(*p)) ++p;
    if (p != last && (*p == '-' || (shape.plusSign && *p == '+'))) out.negative = *p++ == '-';
    // Too many digits are counted whole and refused at the end.
    std::uint64_t digits = 0;
    const char* const whole = p;
    while (p != last && digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    int count = static_cast<int>(p - whole);
    if (shape.point && p != last && (*p == '.' || (shape.commaIsPoint && *p == ','))) {
        const char* const decimals = ++p;
        while (p != last && digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
        out.decimals = static_cast<int>(p - decimals);
        count += out.decimals;
    }
    if (count == 0 || count > shape.maxDigits) return false;
    while (p != last && blank(*p)) ++p;
    out.digits = digits;
    out.count = count;
    return p == last;
}
// The number's value. The digits as a whole number and the power of ten
// are both exact in a double, so the one division rounds exactly as a full
// decimal conversion does.
inline double plainValue(const PlainNumber& number) {
    double v = static_cast<double>(number.digits);
    if (number.decimals > 0) v /= powerOfTen(number.decimals);
    return number.negative ? -v : v;
}

}  // namespace scorvale
