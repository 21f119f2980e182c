#pragma once
// The invented batteries of the profile files in tests/data/profiles (one T score at 90%,
// six scaled scores at 99%, eight index scores with two composites at 95%), read as
// score-calculator reads a profile file, with their entries file's name.

#include <stdexcept>
#include <string>
#include <variant>

#include "TestData.h"
#include "scoring/ProfileFile.h"

inline const char* const InventedProfileFiles[] = {"one-row.toml", "six-rows.toml",
                                                   "eight-rows.toml"};

inline std::string profileTestFilePath(const std::string& fileName) {
    return fixturePath("profiles/" + fileName);
}

inline ScaleProfile profileFromTestFile(const std::string& fileName) {
    auto loaded = loadProfileFile(profileTestFilePath(fileName));
    if (const auto* faults = std::get_if<std::string>(&loaded)) {
        throw std::runtime_error(*faults);
    }
    return std::get<ScaleProfile>(std::move(loaded));
}
