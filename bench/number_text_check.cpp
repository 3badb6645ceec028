// Checks the quick number texts against the general way for every whole
// number of tenths t / 10 with |t| < 10^7 and both float neighbours of each
// (about 60 million floats): the texts in every form and the readers on the
// texts. Prints the number of values checked and every mismatch; exits 1 on
// any. About a minute of CPU time.
//
//   number_text_check
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "league/numbers.h"

namespace sv = scorvale;

int main() {
    long checked = 0;
    long mismatches = 0;
    auto report = [&](const char* what, float v, const std::string& quick, const std::string& general) {
        if (quick == general) return;
        if (++mismatches <= 20) {
            std::printf("mismatch (%s) at %.9g: quick \"%s\", general \"%s\"\n", what, static_cast<double>(v),
                        quick.c_str(), general.c_str());
        }
    };
    // The signed and print forms put a blank where there is no "-".
    auto signedOf = [](const std::string& text) { return text[0] == '-' ? text : " " + text; };
    auto check = [&](float v) {
        ++checked;
        report("plain", v, sv::plainText(v), sv::generalRealText(v, '.', false));
        report("signed", v, sv::signedText(v), signedOf(sv::generalRealText(v, '.', false)));
        report("general, comma", v, sv::generalText(v, ','), sv::generalRealText(v, ',', true));
        report("print, comma", v, sv::printForm(v, ','), signedOf(sv::generalRealText(v, ',', false)) + " ");
        report("one decimal", v, sv::oneDecimalText(v, '.'), sv::generalOneDecimalText(v, '.'));
    };
    const float inf = INFINITY;
    for (std::int32_t t = -9'999'999; t <= 9'999'999; ++t) {
        const auto v = static_cast<float>(static_cast<double>(t) / 10.0);
        check(v);
        check(std::nextafter(v, -inf));
        check(std::nextafter(v, inf));
        const std::string text = sv::generalRealText(v, '.', false);
        const float general = static_cast<float>(sv::leadingNumber(text));
        const float quick = sv::readDecimalLine(text).value;
        if (quick != general && !(quick == 0.0F && general == 0.0F)) {
            report("reading", v, std::to_string(quick), std::to_string(general));
        }
        if (t % 1'000'000 == 0) {
            std::printf("t = %d\n", t);
            std::fflush(stdout);
        }
    }
    std::printf("checked %ld floats (every t / 10, |t| < 10^7, and both neighbours): %ld mismatches\n", checked,
                mismatches);
    return mismatches == 0 ? 0 : 1;
}
