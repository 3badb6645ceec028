// Reading a text as a calendar date the way a desktop user expects, and the
// two date forms the program writes. The order of day and month and the
// month names come from the regional settings passed in; nothing here reads
// the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "league/league_data.h"

namespace scorvale {

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

bool isValidDate(int year, int month, int day);

// Days since 1 Jan 1970 (may be negative), and back.
long daysFromCivil(const Date& d);
Date civilFromDays(long days);

// Reads a date text: "Mar 05, 2026", "March 5 2026", "5 March 2026",
// "05-03-2026", "3/2/2026", "3.2.2026", "2026-03-05", two-digit years
// (00-29 are 2000-2029, 30-99 are 1930-1999). Numeric forms follow the
// regional order unless the first number has four digits (year first).
// Month names: English (short, full, "Sept"), the regional short names and
// every set of extraMonthNames (each set listed from January on); letter
// case of ASCII letters is ignored. Impossible days do not read.
std::optional<Date> readDate(std::string_view text, const Regional& regional = {});

// readDate for many texts that repeat (a league's games share few dates):
// each distinct text is read once, under the regional settings it was made
// with. A game's date, nearly always short, is looked up by its two words
// in an open table; a longer text by the text.
class DateReader {
public:
    explicit DateReader(Regional regional) : regional_(std::move(regional)) {}
    std::optional<Date> read(const DateText& text);
    std::optional<Date> read(std::string_view text);
    std::optional<Date> read(const std::string& text) { return read(std::string_view(text)); }
    const Regional& regional() const { return regional_; }

private:
    struct Entry {
        std::uint64_t low = 0;
        std::uint64_t high = 0;  // 0: a free slot
        std::optional<Date> date;
    };
    std::optional<Date> readLong(std::string_view text);
    void add(const Entry& entry);
    void place(const Entry& entry);

    Regional regional_;
    std::vector<Entry> table_ = std::vector<Entry>(16);
    std::size_t count_ = 0;
    std::unordered_map<std::string, std::optional<Date>> long_;
};

// "MM-DD-YYYY", the form of the program-wide today value.
std::string todayText(const Date& d);
// Reads "MM-DD-YYYY" exactly as todayText writes it.
std::optional<Date> readTodayText(std::string_view text);
// "mmm dd, yyyy": three-letter month name of the user's language.
std::string scoreFormDate(const Date& d, const Regional& regional = {});

// A game whose date text reads as the calendar day of `today` (MM-DD-YYYY).
bool isTodaysGame(std::string_view dateText, std::string_view today, const Regional& regional = {});

}  // namespace scorvale
