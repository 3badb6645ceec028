#include "league/dates.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "league/text_compare.h"

namespace scorvale {
namespace {

constexpr std::array<const char*, 12> englishShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> englishFull = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Characters that may stand between the parts of a date.
bool isSeparator(char c) { return isBlank(c) || c == '-' || c == '/' || c == '.' || c == ','; }
// Anything else that is not a digit belongs to a word (a month name).
bool isWordChar(char c) { return !isDigit(c) && !isSeparator(c); }

// Calls f(name, month) for every name a month may be written with, the
// user's own names first so that they win over an English name spelled the
// same. Each set of names lists the months from January on.
template <class F>
void forEachMonthName(const Regional& regional, F&& f) {
    auto visitSet = [&f](const std::vector<std::string>& set) {
        for (std::size_t i = 0; i < set.size() && i < 12; ++i) f(std::string_view(set[i]), static_cast<int>(i) + 1);
    };
    visitSet(regional.shortMonthNames);
    for (const auto& set : regional.extraMonthNames) visitSet(set);
    for (std::size_t i = 0; i < 12; ++i) {
        f(std::string_view(englishShort[i]), static_cast<int>(i) + 1);
        f(std::string_view(englishFull[i]), static_cast<int>(i) + 1);
    }
    f(std::string_view("Sept"), 9);
}

bool equalsLower(std::string_view lowered, std::string_view name) {
    if (lowered.size() != name.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (lowered[k] != lowerAscii(name[k])) return false;
    }
    return true;
}

struct NameMatch {
    std::size_t length = 0;
    int month = 0;
};

// The longest month name that starts at t[i] and ends where its word ends.
// A name that ends in "." ("févr.") is also taken without the dot.
NameMatch matchMonthName(std::string_view t, std::size_t i, const Regional& regional) {
    NameMatch best;
    auto tryName = [&](std::string_view name, int month) {
        const std::size_t len = name.size();
        if (len == 0 || len <= best.length || i + len > t.size()) return;
        if (!equalsLower(t.substr(i, len), name)) return;
        if (i + len < t.size() && isWordChar(t[i + len]) && isWordChar(t[i + len - 1])) return;
        best = {len, month};
    };
    forEachMonthName(regional, [&](std::string_view name, int month) {
        tryName(name, month);
        if (name.size() > 1 && name.back() == '.') tryName(name.substr(0, name.size() - 1), month);
    });
    return best;
}

struct Token {
    bool isNumber = false;
    int value = 0;   // the number, or the month of a name
    int digits = 0;  // number of digits of a number
};

// Splits a date text into numbers and month names. Between two parts there
// may be blanks and at most one of "-", "/", "." and ","; a digit may also
// follow a name directly ("Mar05"). Anything else, or a word that is no month
// name, means the text is not a date.
std::optional<std::vector<Token>> tokenize(std::string_view text, const Regional& regional) {
    const std::string lowered = lowerAscii(text);
    const std::string_view t = lowered;
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    std::size_t end = t.size();
    while (end > i && isBlank(t[end - 1])) --end;
    if (i == end) return std::nullopt;
    while (i < end) {
        if (!tokens.empty()) {
            // The gap after a part; none is needed after a name.
            int marks = 0;
            const std::size_t gapStart = i;
            while (i < end && isSeparator(t[i])) {
                if (!isBlank(t[i])) ++marks;
                ++i;
            }
            if (marks > 1 || i == end) return std::nullopt;
            if (i == gapStart && tokens.back().isNumber) return std::nullopt;
        } else if (isSeparator(t[i])) {
            return std::nullopt;
        }
        // A month name is tried first: a regional name may hold digits or
        // separators of its own ("3月", "févr.").
        if (tokens.size() == 3) return std::nullopt;  // more parts than a date has
        if (const NameMatch n = matchMonthName(t.substr(0, end), i, regional); n.length > 0) {
            tokens.push_back({false, n.month, 0});
            i += n.length;
            continue;
        }
        if (!isDigit(t[i])) return std::nullopt;
        Token number{true, 0, 0};
        while (i < end && isDigit(t[i])) {
            if (number.digits == 4) return std::nullopt;  // no part of a date is longer
            number.value = number.value * 10 + (t[i] - '0');
            ++number.digits;
            ++i;
        }
        tokens.push_back(number);
    }
    return tokens;
}

bool isDayOrMonth(const Token& t) { return t.isNumber && t.digits <= 2; }

// 2 digits: 00-29 are 2000-2029, 30-99 are 1930-1999; 4 digits as written.
std::optional<int> yearOf(const Token& t) {
    if (!t.isNumber) return std::nullopt;
    if (t.digits == 4) return t.value;
    if (t.digits == 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return std::nullopt;
}

std::optional<Date> make(std::optional<int> year, int month, int day) {
    if (!year || !isValidDate(*year, month, day)) return std::nullopt;
    return Date{*year, month, day};
}

std::optional<Date> fromNumbers(const Token& a, const Token& b, const Token& c, DateOrder order) {
    if (!b.isNumber || !isDayOrMonth(b)) return std::nullopt;
    // Four digits first: year-month-day, whatever the regional order.
    if (a.digits == 4 || order == DateOrder::YearMonthDay) {
        if (!isDayOrMonth(c)) return std::nullopt;
        return make(yearOf(a), b.value, c.value);
    }
    if (!isDayOrMonth(a)) return std::nullopt;
    if (order == DateOrder::DayMonthYear) return make(yearOf(c), b.value, a.value);
    return make(yearOf(c), a.value, b.value);
}

std::string twoDigits(int v) {
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%02d", v);
    return buf.data();
}

std::string fourDigits(int v) {
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%04d", v);
    return buf.data();
}

}  // namespace

namespace {
std::chrono::year_month_day calendarDate(const Date& d) {
    return {std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
            std::chrono::day{static_cast<unsigned>(d.day)}};
}
}  // namespace

bool isValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return calendarDate({year, month, day}).ok();
}

// Proleptic Gregorian days, as the standard calendar counts them.
long daysFromCivil(const Date& d) {
    return static_cast<long>(std::chrono::sys_days(calendarDate(d)).time_since_epoch().count());
}

Date civilFromDays(long days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::optional<Date> readDate(std::string_view text, const Regional& regional) {
    const auto tokens = tokenize(text, regional);
    if (!tokens || tokens->size() != 3) return std::nullopt;
    const Token& a = (*tokens)[0];
    const Token& b = (*tokens)[1];
    const Token& c = (*tokens)[2];
    if (a.isNumber && b.isNumber && c.isNumber) return fromNumbers(a, b, c, regional.dateOrder);
    if (!a.isNumber && isDayOrMonth(b)) return make(yearOf(c), a.value, b.value);  // Mar 05, 2026
    if (!b.isNumber && a.isNumber && isDayOrMonth(c) && a.digits == 4) {
        return make(yearOf(a), b.value, c.value);  // 2026 Mar 05
    }
    if (!b.isNumber && isDayOrMonth(a)) return make(yearOf(c), b.value, a.value);  // 5 March 2026
    return std::nullopt;
}

std::string todayText(const Date& d) { return twoDigits(d.month) + "-" + twoDigits(d.day) + "-" + fourDigits(d.year); }

std::optional<Date> readTodayText(std::string_view text) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
    int v[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 3, 6};
    const std::size_t lengths[3] = {2, 2, 4};
    for (int part = 0; part < 3; ++part) {
        for (std::size_t k = 0; k < lengths[part]; ++k) {
            const char c = text[starts[part] + k];
            if (!isDigit(c)) return std::nullopt;
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    if (!isValidDate(v[2], v[0], v[1])) return std::nullopt;
    return Date{v[2], v[0], v[1]};
}

std::string scoreFormDate(const Date& d, const Regional& regional) {
    bool regionalNames = regional.shortMonthNames.size() == 12;
    for (const auto& n : regional.shortMonthNames) regionalNames = regionalNames && !n.empty();
    const std::size_t m = static_cast<std::size_t>(d.month >= 1 && d.month <= 12 ? d.month - 1 : 0);
    const std::string name = regionalNames ? regional.shortMonthNames[m] : englishShort[m];
    return name + " " + twoDigits(d.day) + ", " + fourDigits(d.year);
}

bool isTodaysGame(std::string_view dateText, std::string_view today, const Regional& regional) {
    const auto day = readTodayText(today);
    if (!day) return false;
    const auto game = readDate(dateText, regional);
    return game && *game == *day;
}

namespace {

// The last byte of a short text is its size, at most 13: the top bit of
// `high` is free to mark a slot taken.
constexpr std::uint64_t takenBit = std::uint64_t{1} << 63;
// Far more texts than any league's dates would be a league that keeps
// typing new ones: start again rather than grow without end.
constexpr std::size_t distinctLimit = std::size_t{1} << 16;

std::uint64_t hashOf(std::uint64_t low, std::uint64_t high) {
    std::uint64_t h = low * 0x9E3779B97F4A7C15ULL + high;
    h ^= h >> 32;
    h *= 0xC2B2AE3D27D4EB4FULL;
    return h ^ (h >> 29);
}

}  // namespace

std::optional<Date> DateReader::read(const DateText& text) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!text.packed(low, high)) return readLong(text.view());
    high |= takenBit;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hashOf(low, high) & mask;; at = (at + 1) & mask) {
        const Entry& e = table_[at];
        if (e.high == 0) break;
        if (e.low == low && e.high == high) return e.date;
    }
    const Entry added{low, high, readDate(text.view(), regional_)};
    add(added);
    return added.date;
}

std::optional<Date> DateReader::read(std::string_view text) {
    // A short text goes into a record of its own without a call.
    return text.size() <= DateText::shortest ? read(DateText(text)) : readLong(text);
}

std::optional<Date> DateReader::readLong(std::string_view text) {
    if (long_.size() >= distinctLimit) long_.clear();
    const auto [at, added] = long_.try_emplace(std::string(text));
    if (added) at->second = readDate(text, regional_);
    return at->second;
}

// At most half full, so every probe ends soon.
void DateReader::add(const Entry& entry) {
    if (count_ >= distinctLimit) {
        std::fill(table_.begin(), table_.end(), Entry{});
        count_ = 0;
    }
    if (2 * (count_ + 1) > table_.size()) {
        std::vector<Entry> old(table_.size() * 2);
        old.swap(table_);
        for (const Entry& e : old) {
            if (e.high != 0) place(e);
        }
    }
    place(entry);
    ++count_;
}

void DateReader::place(const Entry& entry) {
    const std::size_t mask = table_.size() - 1;
    std::size_t at = hashOf(entry.low, entry.high) & mask;
    while (table_[at].high != 0) at = (at + 1) & mask;
    table_[at] = entry;
}

}  // namespace scorvale
