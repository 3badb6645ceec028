// Reading a text as a calendar date the way a desktop user expects, and the
// two date forms the program writes. The order of day and month and the
// month names come from the regional settings passed in; nothing here reads
// the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
// each distinct text is read once. The regional settings are those it was
// made with; they must outlive it.
class DateReader {
public:
    explicit DateReader(const Regional& regional) : regional_(regional) {}
    std::optional<Date> read(std::string_view text);

private:
    const Regional& regional_;
    std::unordered_map<std::string, std::optional<Date>> read_;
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
