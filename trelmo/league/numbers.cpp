#include "league/numbers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace scorvale {
namespace {

// A real as its significant digits (1..7, no trailing zeros) and the decimal
// exponent of the first digit; zero gives digits "0" and exponent 0.
struct Digits {
    bool negative = false;
    int count = 1;
    char digits[7] = {'0'};
    int exponent = 0;
};

Digits sevenDigits(float value) {
    Digits d;
    if (value == 0.0F || !std::isfinite(value)) return d;
    // to_chars is exact and ignores the C locale: [-]d.dddddde[+-]XX
    char buf[32];
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, 6).ptr;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[0] = p[0];
    std::memcpy(d.digits + 1, p + 2, 6);
    d.count = 7;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    int e = 0;
    for (const char* q = p + 10; q < end; ++q) e = e * 10 + (*q - '0');
    d.exponent = p[9] == '-' ? -e : e;
    return d;
}

// The power of ten of the last significant digit.
int lastDigitPower(const Digits& d) { return d.exponent - (d.count - 1); }

// True when the seven-digit form ends in a 5 just after the given decimal
// place: an exact half of that place as the user reads the number.
bool isDecimalHalf(const Digits& d, int places) {
    return d.digits[d.count - 1] == '5' && lastDigitPower(d) == -(places + 1);
}

// The digits before the final 5 of a decimal half, as a whole number
// (at most six digits).
long long digitsBeforeHalf(const Digits& d) {
    long long t = 0;
    for (int i = 0; i + 1 < d.count; ++i) t = t * 10 + (d.digits[i] - '0');
    return t;
}

// Doubles that a float cast would turn into infinity start here (FLT_MAX plus
// half of its last place rounds up).
constexpr double floatOverflow = 0x1.ffffffp+127;

bool inFloatRange(double v) { return std::fabs(v) < floatOverflow; }

// Also drops the sign of a zero, which no number of the program carries.
float saturatedFloat(double v) {
    if (v == 0.0) return 0.0F;
    if (v >= floatOverflow) return FLT_MAX;
    if (v <= -floatOverflow) return -FLT_MAX;
    return static_cast<float>(v);
}

// Rounding a float at more than 46 places, or at 10^39 and beyond, gives the
// same float as at those limits, so larger counts are taken as the limits;
// this keeps every power of ten finite and non-zero.
int usefulPlaces(Int16 places) { return std::clamp<int>(places, -39, 46); }

// value x 10^places and back; a negative count multiplies by the exact power
// 10^-places instead of dividing by an inexact one.
double scaleUp(double value, int places) {
    return places >= 0 ? value * powerOfTen(places) : value / powerOfTen(-places);
}
double scaleDown(double value, int places) {
    return places >= 0 ? value / powerOfTen(places) : value * powerOfTen(-places);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Scans the leading number of a text (blanks passed over everywhere, as the
// classic Val does). Gives a clean "[-]digits[.digits][e[-]digits]" text.
struct Scanned {
    std::string clean;
    bool any = false;     // at least one digit
    std::size_t end = 0;  // index after the last character taken
};

Scanned scanNumber(std::string_view t) {
    Scanned s;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < t.size() && isBlank(t[i])) ++i;
    };
    skip();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') s.clean.push_back('-');
        ++i;
    }
    bool point = false;
    std::string mant;
    for (;;) {
        skip();
        if (i >= t.size()) break;
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            mant.push_back(c);
            s.any = true;
            ++i;
        } else if (c == '.' && !point) {
            point = true;
            mant.push_back('.');
            ++i;
        } else {
            break;
        }
    }
    s.end = i;
    if (!s.any) return s;
    s.clean += mant;
    // Exponent only when digits follow it.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::size_t j = i + 1;
        while (j < t.size() && isBlank(t[j])) ++j;
        std::string ex = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            if (t[j] == '-') ex.push_back('-');
            ++j;
        }
        std::string expDigits;
        for (;;) {
            while (j < t.size() && isBlank(t[j])) ++j;
            if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
                expDigits.push_back(t[j]);
                ++j;
            } else {
                break;
            }
        }
        if (!expDigits.empty()) {
            // Keep the exponent text short: past 9999 the result is 0 or
            // infinite anyway.
            std::size_t nz = expDigits.find_first_not_of('0');
            expDigits = (nz == std::string::npos) ? "0" : expDigits.substr(nz);
            if (expDigits.size() > 5) expDigits = "99999";
            s.clean += ex + expDigits;
            s.end = j;
        }
    }
    return s;
}

double parseClean(const std::string& clean) {
    double v = 0.0;
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the magnitude.
        const bool neg = clean[0] == '-';
        std::string_view m(clean);
        if (neg) m.remove_prefix(1);
        const std::size_t epos = m.find('e');
        long long exp = 0;
        if (epos != std::string_view::npos) exp = std::atoll(std::string(m.substr(epos + 1)).c_str());
        std::string_view mant = m.substr(0, epos);
        const std::size_t dot = mant.find('.');
        std::string_view ip = mant.substr(0, dot);
        std::size_t nz = ip.find_first_not_of('0');
        long long mag = 0;
        if (nz != std::string_view::npos) {
            mag = static_cast<long long>(ip.size() - nz);
        } else if (dot != std::string_view::npos) {
            std::string_view fp = mant.substr(dot + 1);
            std::size_t fnz = fp.find_first_not_of('0');
            mag = fnz == std::string_view::npos ? -100000 : -static_cast<long long>(fnz);
        }
        if (mag + exp > 0) return neg ? -HUGE_VAL : HUGE_VAL;
        return neg ? -0.0 : 0.0;
    }
    if (res.ec != std::errc()) return 0.0;
    return v;
}

WholeRead wholeFrom(std::optional<double> v) {
    WholeRead r;
    if (auto w = v ? toWhole16(*v) : std::nullopt) {
        r.value = *w;
    } else {
        r.error = NumberError::overflow;
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- writing

namespace {

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* putPair(char* out, std::uint32_t v) {
    std::memcpy(out, &digitPairs[2 * v], 2);
    return out + 2;
}

// The digits of v written forwards; scores, slots, ratings and slopes have
// at most four, which go two at a time.
char* putDigits(char* out, std::uint32_t v) {
    if (v < 10) {
        *out = static_cast<char>('0' + v);
        return out + 1;
    }
    if (v < 100) return putPair(out, v);
    if (v < 1000) {
        *out = static_cast<char>('0' + v / 100);
        return putPair(out + 1, v % 100);
    }
    if (v < 10000) return putPair(putPair(out, v / 100), v % 100);
    int n = 1;
    for (std::uint32_t rest = v; rest >= 10; rest /= 10) ++n;
    char* const end = out + n;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return end;
}

// "-" for a negative number; otherwise a blank when `blank`, else nothing.
char* putSign(char* out, bool negative, bool blank) {
    if (negative) {
        *out++ = '-';
    } else if (blank) {
        *out++ = ' ';
    }
    return out;
}

char* putWhole(char* out, Int16 value, bool blank, bool trailing) {
    const int v = value;
    out = putSign(out, v < 0, blank);
    out = putDigits(out, static_cast<std::uint32_t>(v < 0 ? -v : v));
    if (trailing) *out++ = ' ';
    return out;
}

// Fixed or exponent form of the digits, without sign. leadingZero puts "0"
// before the separator of a number between -1 and 1.
char* putLayout(char* out, const Digits& d, char sep, bool leadingZero) {
    const char* const g = d.digits;
    const int k = d.count;
    const int e = d.exponent;
    auto copy = [&out](const char* from, int n) {
        std::memcpy(out, from, static_cast<std::size_t>(n));
        out += n;
    };
    auto zeros = [&out](int n) {
        std::memset(out, '0', static_cast<std::size_t>(n));
        out += n;
    };
    if (e >= 7 || e < -4) {
        *out++ = g[0];
        if (k > 1) {
            *out++ = sep;
            copy(g + 1, k - 1);
        }
        *out++ = 'E';
        *out++ = e < 0 ? '-' : '+';
        const int a = std::abs(e);
        if (a < 10) *out++ = '0';
        return putDigits(out, static_cast<std::uint32_t>(a));
    }
    if (e >= 0) {
        const int intDigits = e + 1;
        if (k <= intDigits) {
            copy(g, k);
            zeros(intDigits - k);
        } else {
            copy(g, intDigits);
            *out++ = sep;
            copy(g + intDigits, k - intDigits);
        }
        return out;
    }
    if (leadingZero) *out++ = '0';
    *out++ = sep;
    zeros(-e - 1);
    copy(g, k);
    return out;
}

// The general way: the seven-digit text, laid out.
char* putGeneralReal(char* out, float value, char sep, bool leadingZero, bool blank) {
    const Digits d = sevenDigits(value);
    return putLayout(putSign(out, d.negative, blank), d, sep, leadingZero);
}

// Ratings, slopes and indexes are nearly always a whole number of tenths.
// The float nearest to t / 10 (|t| < 10^7) has t / 10 itself as its
// seven-digit text, so its digits come from t without any conversion; the
// check that the value is that float is one multiplication, one division and
// a comparison. (bench/number_text_check holds this against the general
// path for every such t and both float neighbours.)
constexpr std::int32_t tenthsLimit = 10'000'000;

bool asTenths(float value, std::int32_t& t) {
    const double scaled = static_cast<double>(value) * 10.0;
    if (!(std::fabs(scaled) < static_cast<double>(tenthsLimit))) return false;  // NaN too
    // Rounded inline (no library call): an exact half of a tenth is never
    // the float of either neighbour, so which way it goes cannot matter.
    const auto candidate = static_cast<std::int32_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    if (candidate <= -tenthsLimit || candidate >= tenthsLimit) return false;
    if (static_cast<float>(static_cast<double>(candidate) / 10.0) != value) return false;
    t = candidate;
    return true;
}

std::uint32_t magnitude(std::int32_t t) {
    return t < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(t)) : static_cast<std::uint32_t>(t);
}

// Every real text but the one-decimal form: t / 10 as the layout writes it
// when the value is a whole number of tenths, else the general way.
char* putReal(char* out, float value, char sep, bool leadingZero, bool blank) {
    std::int32_t t = 0;
    if (!asTenths(value, t)) return putGeneralReal(out, value, sep, leadingZero, blank);
    const std::uint32_t a = magnitude(t);
    out = putSign(out, t < 0, blank);
    if (a % 10 == 0) return putDigits(out, a / 10);
    if (a >= 10 || leadingZero) out = putDigits(out, a / 10);
    *out++ = sep;
    *out++ = static_cast<char>('0' + a % 10);
    return out;
}

// The general way of the one-decimal form.
char* putGeneralOneDecimal(char* out, float value, char sep) {
    if (!std::isfinite(value)) value = 0.0F;
    const Digits d = sevenDigits(value);
    double r = 0.0;  // the value in tenths, rounded
    if (isDecimalHalf(d, 1)) {
        // 71.35 is held as 71.3499985 but is a half to the user: away from zero.
        const auto tenths = static_cast<double>(digitsBeforeHalf(d) + 1);
        r = d.negative ? -tenths : tenths;
    } else {
        // value x 10 is exact in double, so std::round takes the exact halves
        // away from zero.
        r = std::round(static_cast<double>(value) * 10.0);
    }
    // Up to 40 digits (FLT_MAX in tenths).
    char digits[48];
    const char* const end =
        std::to_chars(digits, digits + sizeof digits, std::fabs(r), std::chars_format::fixed, 0).ptr;
    const auto n = static_cast<int>(end - digits);
    out = putSign(out, r < 0.0, false);
    if (n < 2) {
        *out++ = '0';
    } else {
        std::memcpy(out, digits, static_cast<std::size_t>(n - 1));
        out += n - 1;
    }
    *out++ = sep;
    *out++ = end[-1];
    return out;
}

}  // namespace

char* putSignedText(char* out, Int16 value) { return putWhole(out, value, true, false); }
char* putSignedText(char* out, float value) { return putReal(out, value, '.', false, true); }
char* putPlainText(char* out, Int16 value) { return putWhole(out, value, false, false); }
char* putPlainText(char* out, float value) { return putReal(out, value, '.', false, false); }
char* putGeneralText(char* out, float value, char sep) { return putReal(out, value, sep, true, false); }
char* putPrintForm(char* out, Int16 value) { return putWhole(out, value, true, true); }
char* putPrintForm(char* out, float value, char sep) {
    out = putReal(out, value, sep, false, true);
    *out++ = ' ';
    return out;
}

char* putOneDecimalText(char* out, float value, char sep) {
    std::int32_t t = 0;
    if (!asTenths(value, t)) return putGeneralOneDecimal(out, value, sep);
    // Never a half of the tenths: the digits are t itself.
    const std::uint32_t a = magnitude(t);
    out = putDigits(putSign(out, t < 0, false), a / 10);
    *out++ = sep;
    *out++ = static_cast<char>('0' + a % 10);
    return out;
}

// The string forms copy what the writers above lay out.

std::string signedText(Int16 value) {
    char buf[maxNumberText];
    return std::string(buf, putSignedText(buf, value));
}
std::string signedText(float value) {
    char buf[maxNumberText];
    return std::string(buf, putSignedText(buf, value));
}
std::string plainText(Int16 value) {
    char buf[maxNumberText];
    return std::string(buf, putPlainText(buf, value));
}
std::string plainText(float value) {
    char buf[maxNumberText];
    return std::string(buf, putPlainText(buf, value));
}
void appendPlainText(std::string& out, Int16 value) {
    char buf[maxNumberText];
    out.append(buf, putPlainText(buf, value));
}
void appendPlainText(std::string& out, float value) {
    char buf[maxNumberText];
    out.append(buf, putPlainText(buf, value));
}
// A whole number has no separator.
std::string generalText(Int16 value, char) {
    char buf[maxNumberText];
    return std::string(buf, putPlainText(buf, value));
}
std::string generalText(float value, char sep) {
    char buf[maxNumberText];
    return std::string(buf, putGeneralText(buf, value, sep));
}
std::string oneDecimalText(float value, char sep) {
    char buf[maxNumberText];
    return std::string(buf, putOneDecimalText(buf, value, sep));
}
std::string printForm(Int16 value, char) {
    char buf[maxNumberText];
    return std::string(buf, putPrintForm(buf, value));
}
std::string printForm(float value, char sep) {
    char buf[maxNumberText];
    return std::string(buf, putPrintForm(buf, value, sep));
}

std::string generalRealText(float value, char sep, bool leadingZero) {
    char buf[maxNumberText];
    return std::string(buf, putGeneralReal(buf, value, sep, leadingZero, false));
}
std::string generalOneDecimalText(float value, char sep) {
    char buf[maxNumberText];
    return std::string(buf, putGeneralOneDecimal(buf, value, sep));
}

// ---------------------------------------------------------------- rounding

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // The default rounding mode takes halves to the even neighbour. A value
    // that rounds to zero gives a plain 0, never -0.
    const double r = std::nearbyint(value);
    return r == 0.0 && value != 0.0 ? 0.0 : r;
}

std::optional<Int16> toWhole16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<Int16>(r);
}

float truncateTo(float value, Int16 places) {
    if (!std::isfinite(value)) return 0.0F;
    const int k = usefulPlaces(places);
    return saturatedFloat(scaleDown(std::floor(scaleUp(value, k)), k));
}

float roundHalfUp(float value, Int16 places) {
    if (!std::isfinite(value)) return 0.0F;
    const int k = usefulPlaces(places);
    // The engine rounds millions of values far from a half: those skip the
    // digits.
    const double scaled = scaleUp(value, k);
    if (!isNearHalf(scaled, std::floor(scaled))) {
        return saturatedFloat(scaleDown(roundHalfEven(scaled), k));
    }
    // The half test reads the digits, not a regional text, so it holds under
    // a decimal comma too.
    const Digits d = sevenDigits(value);
    if (isDecimalHalf(d, k)) {
        // Up from the half the user sees: 12.5 -> 13, -2.5 -> -2, and the float
        // just below 12.5 (written 12.5) -> 13 as well, a whole number.
        const long long t = digitsBeforeHalf(d);
        const double up = d.negative ? -static_cast<double>(t) : static_cast<double>(t + 1);
        return up == 0.0 ? 0.0F : saturatedFloat(scaleDown(up, k));
    }
    return saturatedFloat(scaleDown(roundHalfEven(scaleUp(value, k)), k));
}

// ---------------------------------------------------------------- reading

std::string toDecimalPoint(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == ',') c = '.';
    }
    return s;
}

double leadingNumber(std::string_view text) {
    const Scanned s = scanNumber(text);
    if (!s.any) return 0.0;
    return parseClean(s.clean);
}

namespace {
// The leading number when it lies within the float range.
std::optional<double> leadingFloatRange(std::string_view text) {
    const double v = leadingNumber(text);
    if (!inFloatRange(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<Int16> typedWhole(std::string_view text) {
    const auto v = leadingFloatRange(text);
    if (!v) return std::nullopt;
    return toWhole16(*v);
}

std::optional<float> typedReal(std::string_view text) {
    const auto v = leadingFloatRange(text);
    if (!v) return std::nullopt;
    const auto f = static_cast<float>(*v);
    return f == 0.0F ? 0.0F : f;  // no negative zero
}

WholeRead readField(std::string_view line) {
    PlainNumber plain;
    if (scanPlainNumber(line.data(), line.data() + line.size(), plainFieldShape, plain) && plain.decimals == 0 &&
        plain.count <= 5) {
        const std::int64_t v = static_cast<std::int64_t>(plain.digits);
        if (v <= 32767) return {static_cast<Int16>(plain.negative ? -v : v), NumberError::none};
    }
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t end = line.find(',', i);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(i, end - i);
    while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
    if (field.empty()) return {};
    const Scanned s = scanNumber(field);
    if (!s.any || s.end != field.size()) {
        WholeRead r;
        r.error = NumberError::typeMismatch;
        return r;
    }
    return wholeFrom(parseClean(s.clean));
}

std::string readTextField(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t end = line.find(',', i);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(i, end - i);
    while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
    return std::string(field);
}

RealRead readDecimalLine(std::string_view line) {
    RealRead r;
    PlainNumber plain;
    if (scanPlainNumber(line.data(), line.data() + line.size(), plainDecimalShape, plain)) {
        const auto f = static_cast<float>(plainValue(plain));
        r.value = f == 0.0F ? 0.0F : f;  // no negative zero
        return r;
    }
    const auto v = leadingFloatRange(toDecimalPoint(line));
    if (!v) {
        r.error = NumberError::overflow;
        return r;
    }
    const auto f = static_cast<float>(*v);
    r.value = f == 0.0F ? 0.0F : f;  // no negative zero
    return r;
}

WholeRead readDecimalLineWhole(std::string_view line) { return wholeFrom(leadingFloatRange(toDecimalPoint(line))); }

WholeRead readWholeLine(std::string_view line) { return wholeFrom(leadingFloatRange(line)); }

}  // namespace scorvale
