// The number formats on any double, width and decimals they take.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double) + 3) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const int width = data[8] % 64;
    const int decimals = data[9] % (MaxFormatDecimals + 1);
    const char separator = (data[10] & 1) != 0 ? ',' : '.';

    const std::string fixed = formatFixed(value, width, decimals, separator);
    if (static_cast<int>(fixed.size()) < width) {
        std::abort();  // never narrower than its width
    }
    const std::string general = formatGeneral(value, width, 6, separator);
    if (static_cast<int>(general.size()) < width) {
        std::abort();
    }
    if (!std::isfinite(value)) {
        return 0;
    }
    // Read back within half a unit of the last place shown (plus the first stage's
    // rounding to 18 significant digits).
    std::string text = fixed;
    const std::size_t at = text.find(separator);
    if (decimals > 0 ? at == std::string::npos : at != std::string::npos) {
        std::abort();
    }
    if (at != std::string::npos) {
        text[at] = '.';
    }
    const std::size_t first = text.find_first_not_of(' ');  // the padding is not the number
    double back = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), back);
    const double allowed =
        0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-17 + std::fabs(back) * 0x1p-52;
    if (!(std::fabs(back - value) <= allowed * (1 + 1e-12))) {
        std::abort();
    }
    return 0;
}
