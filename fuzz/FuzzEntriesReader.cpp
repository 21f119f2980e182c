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
    const EntriesReading reading = readEntries(content, Fields);

    // Exactly five fields, or fewer and a stop at the malformed number.
    if (reading.malformed ? reading.values.size() >= Fields : reading.values.size() != Fields) {
        std::abort();
    }
    for (double value : reading.values) {
        if (!std::isfinite(value)) {
            std::abort();
        }
        // The restored text reads back to the value within its six significant digits.
        const std::string shown = restoredFieldText(value);
        const EntriesReading again = readEntries(shown, 1);
        if (again.malformed || again.values.size() != 1) {
            std::abort();
        }
        if (std::fabs(again.values[0] - value) > std::fabs(value) * 5e-6 + 1e-300) {
            std::abort();
        }
    }
    // What Compute stores reads back as the same scores.
    if (!reading.malformed) {
        const ScoreArray scores(reading.values.begin(), reading.values.end());
        const EntriesReading stored = readEntries(entriesFileText(scores), Fields);
        if (stored.malformed || stored.values != reading.values) {
            std::abort();
        }
    }
    return 0;
}
