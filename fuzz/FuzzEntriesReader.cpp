// The entries-file reader on any content, as the worksheet restores it: the numbers read,
// each shown as the restored field's text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scoring/EntriesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    constexpr int Fields = 5;
    const EntriesReading reading = ReadEntries(content, Fields);

    // Exactly five fields, or fewer and a stop at the malformed number.
    if (reading.Malformed ? reading.Values.size() >= Fields : reading.Values.size() != Fields) {
        std::abort();
    }
    for (double value : reading.Values) {
        if (!std::isfinite(value)) {
            std::abort();
        }
        // The restored text reads back to the value within its six significant digits.
        const std::string shown = RestoredFieldText(value);
        const EntriesReading again = ReadEntries(shown, 1);
        if (again.Malformed || again.Values.size() != 1) {
            std::abort();
        }
        if (std::fabs(again.Values[0] - value) > std::fabs(value) * 5e-6 + 1e-300) {
            std::abort();
        }
    }
    // What Compute stores reads back as the same scores.
    if (!reading.Malformed) {
        const ScoreArray scores(reading.Values.begin(), reading.Values.end());
        const EntriesReading stored = ReadEntries(EntriesFileText(scores), Fields);
        if (stored.Malformed || stored.Values != reading.Values) {
            std::abort();
        }
    }
    return 0;
}
