// The date reader fed any text, in every regional order and with extra month
// names. A date that reads is a real calendar day, and the forms the program
// writes read back as the same day.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "league/dates.h"

using namespace scorvale;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the regional settings.
    const unsigned choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Regional regional;
    regional.dateOrder = static_cast<DateOrder>(choice % 3);
    if (choice & 4) {
        regional.shortMonthNames = {"jan", "fév", "mär", "avr", "mai", "jun", "jul", "aoû", "sep", "okt", "nov", "déc"};
    }
    if (choice & 8) {
        regional.extraMonthNames = {{"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                                     "septiembre", "octubre", "noviembre", "diciembre"},
                                    {"x"},
                                    {}};
    }

    const std::optional<Date> d = readDate(text, regional);
    if (d) {
        require(isValidDate(d->year, d->month, d->day));
        require(civilFromDays(daysFromCivil(*d)) == *d);
        const std::string today = todayText(*d);
        if (d->year >= 0 && d->year <= 9999) {
            require(readTodayText(today) == d);
            require(isTodaysGame(text, today, regional));
            if (d->year >= 1000) require(readDate(scoreFormDate(*d, regional), regional) == d);
        }
    }
    if (const std::optional<Date> t = readTodayText(text)) {
        require(isValidDate(t->year, t->month, t->day));
        require(todayText(*t) == text);
    }
    return 0;
}
