/*
 * Checks profileFaults, which returns a list of faults for a ScaleProfile, each with the path of a
 * field and a message, and tellProfileFaults, which writes them to a stream. Known good profiles
 * must give an empty list. The table of bad profiles works by small changes: each row's function
 * alters a fresh copy of the Tolvane profile, and the test compares the fields named and part of
 * the first message. A record left as made and the exact text written to the stream are checked
 * last.
 */
#include "scoring/ProfileCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "InventedProfiles.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"

namespace {

// Reduces faults to their field paths, in the order given and with repeats kept, so a comparison
// also checks the order and the number of faults.
std::vector<std::string> fieldsOf(const std::vector<ProfileFault>& faults) {
    std::vector<std::string> fields;
    for (const ProfileFault& fault : faults) {
        fields.push_back(fault.field);
    }
    return fields;
}

TEST(ProfileFaults, TheProgramsProfilesAndTheInventedOnesHaveNone) {
    // The list holds pointers, so the profiles are checked in place and not copied.
    for (const ScaleProfile* profile : {&tolvaneProfile(), &merrowinProfile(), &inventedProfile(1),
                                        &inventedProfile(6), &inventedProfile(8)}) {
        SCOPED_TRACE(profile->programTitle);
        const std::vector<ProfileFault> faults = profileFaults(*profile);
        EXPECT_EQ(fieldsOf(faults), std::vector<std::string>());
        // The comparison above shows just the field names when it fails; this loop adds the
        // messages, and does nothing for an empty list.
        for (const ProfileFault& fault : faults) {
            ADD_FAILURE() << fault.field << ": " << fault.message;
        }
    }
}

// One change to a sound profile, and the faults it brings: the fields they name, and words
// of the first one's message.
struct BadProfile {
    const char* name;
    // Alters the copy it is handed. It runs when the test reaches its row, not when the table is
    // built.
    std::function<void(ScaleProfile&)> change;
    // The fields expected, in order. A field is listed once for each of its faults, so it can
    // appear twice.
    std::vector<std::string> fields;
    // Searched for in the first fault's message; the later messages of a row are not compared.
    const char* words;
};

// Not-a-number marks a value that a profile does not state: the rows that set the mean or a
// reliability to it expect "not stated", while infinity is told as a value, "is inf".
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

// A change must leave the other fields sound, or more faults join the list. The label lengths sit
// one past their limits: "Full Scale score " has 17 characters and 24 more make 41 against 40, and
// "Verbal Comprehension Index One" has 30 against 29. Short names are compared without regard to
// case, and also against the value columns named after another index, so "VCI_lower_pr" collides
// with "VCI".
const BadProfile BadProfiles[] = {
    {"no index", [](ScaleProfile& p) { p.indexes.clear(); }, {"indexes"}, "holds 0 indexes"},
    {"nine indexes",
     [](ScaleProfile& p) {
         // Starts from eight indexes, the largest number allowed, and adds one more, so the count
         // is the one fault expected.
         p.indexes = inventedProfile(8).indexes;
         p.indexes.push_back(tolvaneProfile().indexes[0]);
     },
     {"indexes"},
     "holds 9 indexes; the worksheet has a row for each of 1 to 8"},
    {"lower bound above the upper",
     [](ScaleProfile& p) {
         // The sentence repeats the reversed bounds, because one that disagreed with the range
         // would add a rangeSentence fault.
         p.indexes[2].range = {150, 50, "The range is 150 to 50 "};
     },
     {"indexes[2].range"},
     "the lower bound 150 is not below the upper bound 50"},
    {"one bound for both",
     [](ScaleProfile& p) {
         // Equal bounds are refused as well: the lower must be strictly below the upper.
         p.indexes[2].range = {100, 100, "The range is 100 to 100 "};
     },
     {"indexes[2].range"},
     "not below"},
    {"an upper bound past six characters",
     [](ScaleProfile& p) {
         // 1000000 has seven characters, one more than a score field holds. The lower bound 50
         // fits, so the upper alone is named.
         p.indexes[0].range = {50, 1000000, "It is 50 to 1000000 "};
     },
     {"indexes[0].range.upper"},
     "1000000 takes more characters than the 6 a score field holds"},
    {"a lower bound past six characters",
     [](ScaleProfile& p) {
         // The minus sign counts: -100000 has six digits but seven characters.
         p.indexes[4].range = {-100000, 150, "It is -100000 to 150 "};
     },
     {"indexes[4].range.lower"},
     "-100000 takes more characters"},
    {"a reliability of 1",
     [](ScaleProfile& p) { p.indexes[3].reliability = 1; },
     {"indexes[3].reliability"},
     "is 1; a reliability lies strictly between 0 and 1"},
    {"a reliability of 0",
     [](ScaleProfile& p) { p.indexes[3].reliability = 0; },
     {"indexes[3].reliability"},
     "is 0;"},
    {"a negative reliability",
     [](ScaleProfile& p) { p.indexes[0].reliability = -0.5; },
     {"indexes[0].reliability"},
     "is -0.5;"},
    {"an unstated reliability",
     [](ScaleProfile& p) { p.indexes[1].reliability = NaN; },
     {"indexes[1].reliability"},
     "not stated;"},
    {"a standard deviation of 0",
     [](ScaleProfile& p) { p.standardDeviation = 0; },
     {"standardDeviation"},
     "is 0; a standard deviation is a positive number"},
    {"a negative standard deviation",
     [](ScaleProfile& p) { p.standardDeviation = -15; },
     {"standardDeviation"},
     "is -15;"},
    {"an infinite standard deviation",
     [](ScaleProfile& p) { p.standardDeviation = Infinity; },
     {"standardDeviation"},
     "is inf;"},
    {"an unstated mean", [](ScaleProfile& p) { p.mean = NaN; }, {"mean"}, "not stated"},
    {"a deviate of 0", [](ScaleProfile& p) { p.zValue = 0; }, {"zValue"}, "is 0;"},
    {"a confidence level of 80 percent",
     [](ScaleProfile& p) { p.confidencePercent = 80; },
     {"confidencePercent"},
     "is 80; the confidence level is 90, 95 or 99 percent"},
    {"no battery named", [](ScaleProfile& p) { p.battery.clear(); }, {"battery"}, "is empty"},
    {"a short name twice, in another case",
     [](ScaleProfile& p) { p.indexes[3].shortName = "vci"; },
     {"indexes[3].shortName"},
     "\"vci\" is also indexes[0].shortName (\"VCI\")"},
    {"a short name that is a value column of another",
     [](ScaleProfile& p) { p.indexes[4].shortName = "VCI_lower_pr"; },
     {"indexes[4].shortName"},
     "names a value column of indexes[0].shortName"},
    {"id as a short name",
     [](ScaleProfile& p) { p.indexes[1].shortName = "ID"; },
     {"indexes[1].shortName"},
     "\"id\" names the cases' own column"},
    {"an empty short name",
     [](ScaleProfile& p) { p.indexes[1].shortName = ""; },
     {"indexes[1].shortName"},
     "is not a column name"},
    {"a blank in a short name",
     [](ScaleProfile& p) { p.indexes[1].shortName = "P OI"; },
     {"indexes[1].shortName"},
     "\"P OI\" is not a column name"},
    {"a delimiter in a short name",
     [](ScaleProfile& p) { p.indexes[1].shortName = "POI;"; },
     {"indexes[1].shortName"},
     "is not a column name"},
    {"a short name that reads as a number",
     [](ScaleProfile& p) { p.indexes[1].shortName = "100"; },
     {"indexes[1].shortName"},
     "a letter first"},
    {"a short name beyond ASCII",
     [](ScaleProfile& p) { p.indexes[1].shortName = "\u00dcI"; },
     {"indexes[1].shortName"},
     "is not a column name"},
    {"a label longer than the worksheet shows",
     [](ScaleProfile& p) { p.indexes[4].fieldLabel = "Full Scale score " + std::string(24, 'Q'); },
     {"indexes[4].fieldLabel"},
     "has 41 characters; the worksheet's label shows 40"},
    {"a name longer than the report's label column",
     [](ScaleProfile& p) { p.indexes[0].fieldLabel = "Verbal Comprehension Index One score:"; },
     {"indexes[0].fieldLabel"},
     "names the report's row \"Verbal Comprehension Index One\", of 30 characters; the "
     "report's label column holds 29"},
    {"an empty label",
     [](ScaleProfile& p) { p.indexes[2].fieldLabel.clear(); },
     {"indexes[2].fieldLabel"},
     "is empty"},
    {"a tab in a label",
     [](ScaleProfile& p) { p.indexes[2].fieldLabel = "Working\tMemory Index score:"; },
     {"indexes[2].fieldLabel"},
     "holds U+0009, a control or text-direction character, at character 8"},
    {"a right-to-left override in a label",
     [](ScaleProfile& p) { p.indexes[2].fieldLabel = "Working \u202eyromeM Index score:"; },
     {"indexes[2].fieldLabel"},
     "holds U+202E"},
    {"a range sentence with other bounds",
     [](ScaleProfile& p) {
         // This index has the range 54 to 150, so the sentence contradicts it. Bounds must match
         // as whole numbers: in the next row "150 to 1500" contains the characters "50 to 150" and
         // still does not count as stating them.
         p.indexes[3].range.rangeSentence = "The valid range for Processing Speed is 50 to 150 ";
     },
     {"indexes[3].range.rangeSentence"},
     "does not state the range's bounds, \"54 to 150\""},
    {"a range sentence whose bounds run on into other digits",
     [](ScaleProfile& p) { p.indexes[0].range.rangeSentence = "The valid range is 150 to 1500 "; },
     {"indexes[0].range.rangeSentence"},
     "\"50 to 150\""},
    {"a line break in a range sentence",
     [](ScaleProfile& p) { p.indexes[0].range.rangeSentence = "The valid range\nis 50 to 150 "; },
     {"indexes[0].range.rangeSentence"},
     "holds U+000A"},
    {"an empty title",
     [](ScaleProfile& p) { p.programTitle.clear(); },
     {"programTitle"},
     "is empty"},
    {"an escape in the title",
     [](ScaleProfile& p) { p.programTitle = "TOLVANE\x1b[31m.EXE"; },
     {"programTitle"},
     "holds U+001B"},
    {"bytes that are not UTF-8 in the description",
     [](ScaleProfile& p) { p.description = "Caf\xe9 "; },
     {"description"},
     "is not UTF-8 at byte 4"},
    {"an isolate in a citation line",
     [](ScaleProfile& p) { p.citationLines[1] = " A paper \u2067on\u2069 scores"; },
     {"citationLines[1]"},
     "holds U+2067"},
    {"an entries file outside the program's folder",
     [](ScaleProfile& p) { p.entriesFileName = "../TOLVANE.txt"; },
     {"entriesFileName"},
     "is not a file's name within the program's folder"},
    {"no entries file",
     [](ScaleProfile& p) { p.entriesFileName.clear(); },
     {"entriesFileName"},
     "is empty"},
    {"faults in several fields, all told in the record's order",
     [](ScaleProfile& p) {
         // The changes are made in another order than the expected list, which follows the record:
         // the title first, then the index, then the standard deviation.
         p.standardDeviation = 0;
         p.indexes[4].reliability = 1;
         p.programTitle.clear();
     },
     {"programTitle", "indexes[4].reliability", "standardDeviation"},
     "is empty"},
    {"an index whose values are left unstated",
     [](ScaleProfile& p) { p.indexes.emplace_back(); },
     {"indexes[5].fieldLabel", "indexes[5].shortName", "indexes[5].range",
      "indexes[5].range.rangeSentence", "indexes[5].range.rangeSentence", "indexes[5].reliability"},
     "is empty"},
};

TEST(ProfileFaults, EachFaultNamesItsField) {
    for (const BadProfile& bad : BadProfiles) {
        SCOPED_TRACE(bad.name);
        // A new copy for each row, so one row's change cannot reach the next row or the shared
        // profile.
        ScaleProfile profile = tolvaneProfile();
        bad.change(profile);
        const std::vector<ProfileFault> faults = profileFaults(profile);
        EXPECT_EQ(fieldsOf(faults), bad.fields);
        // Calling front() on an empty vector is undefined, so the test must stop here if no fault
        // was found.
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().message.find(bad.words), std::string::npos)
            << faults.front().message;
    }
}

// The record states no battery's values: a profile left as the record makes it is refused
// for every value a battery must state.
TEST(ProfileFaults, ARecordLeftAsMadeIsRefused) {
    // The order counts here too. An empty list of indexes gives one fault, and the description,
    // the citation lines and the icon bring none when left as made.
    EXPECT_EQ(
        fieldsOf(profileFaults(ScaleProfile())),
        (std::vector<std::string>{"programTitle", "battery", "entriesFileName", "indexes", "mean",
                                  "standardDeviation", "zValue", "confidencePercent"}));
}

// The return value says whether there were faults: false with nothing written, or true with one
// line for each.
TEST(TellProfileFaults, OneLineForEachFaultAndNoneForASoundProfile) {
    std::ostringstream errors;
    EXPECT_FALSE(tellProfileFaults(tolvaneProfile(), "tolvane", errors));
    EXPECT_EQ(errors.str(), "");

    ScaleProfile faulty = tolvaneProfile();
    faulty.indexes[1].reliability = 1.5;
    faulty.zValue = -1.95996;
    // The stream is still empty after the sound profile, so it can be used again and its whole
    // text compared below.
    EXPECT_TRUE(tellProfileFaults(faulty, "tolvane", errors));
    // Each line starts with the name passed as second argument, followed by the field's path and
    // the message. The text is compared in full, so rewording either message means changing it
    // here as well.
    EXPECT_EQ(errors.str(),
              "tolvane: profile field indexes[1].reliability: is 1.5; a reliability lies "
              "strictly between 0 and 1\n"
              "tolvane: profile field zValue: is -1.95996; the confidence limits' deviate is a "
              "positive number\n");
}

}  // namespace
