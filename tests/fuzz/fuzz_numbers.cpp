// Every number reader fed any text, and every number text written from what
// was read. Reads must give finite values within their types, and a real's
// text must read back as the same real to seven significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "league/numbers.h"

using namespace scorvale;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool closeTo(float a, float b) {
    return a == b || std::fabs(static_cast<double>(a) - b) <= 1e-6 * std::fabs(static_cast<double>(a)) + 1e-40;
}

void checkWritten(float f) {
    require(std::isfinite(f));
    for (const char sep : {'.', ','}) {
        const RealRead back = readDecimalLine(printForm(f, sep));
        require(back.error == NumberError::none && closeTo(f, back.value));
        (void)generalText(f, sep);
        (void)oneDecimalText(f, sep);
    }
    const RealRead plain = readDecimalLine(plainText(f));
    require(plain.error == NumberError::none && closeTo(f, plain.value));
    const std::string s = signedText(f);
    require(!s.empty() && (s[0] == ' ' || s[0] == '-'));
}

void checkWritten(Int16 v) {
    const WholeRead field = readField(plainText(v));
    require(field.error == NumberError::none && field.value == v);
    const WholeRead line = readWholeLine(printForm(v));
    require(line.error == NumberError::none && line.value == v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string pointed = toDecimalPoint(text);
    require(pointed.size() == text.size() && pointed.find(',') == std::string::npos);

    const double lead = leadingNumber(text);
    require(!std::isnan(lead));

    if (const auto w = typedWhole(text)) checkWritten(*w);
    if (const auto r = typedReal(text)) {
        checkWritten(*r);
        const auto places = static_cast<Int16>(size % 9);
        require(std::isfinite(roundHalfUp(*r, places)) && std::isfinite(truncateTo(*r, places)));
        require(std::isfinite(roundHalfUp(*r, static_cast<Int16>(-places))));
    }
    if (const auto w = toWhole16(lead)) require(*w == roundHalfEven(lead));

    for (const WholeRead& w : {readField(text), readDecimalLineWhole(text), readWholeLine(text)}) {
        if (w.error == NumberError::none)
            checkWritten(w.value);
        else
            require(w.value == 0);
    }
    const RealRead r = readDecimalLine(text);
    if (r.error == NumberError::none) {
        require(!std::signbit(r.value) || r.value != 0.0F);
        checkWritten(r.value);
    }
    const std::string field = readTextField(text);
    require(field.size() <= text.size() && field.find(',') == std::string::npos);
    return 0;
}
