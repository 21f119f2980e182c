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

std::vector<std::string> FieldsOf(const std::vector<ProfileFault>& faults) {
    std::vector<std::string> fields;
    for (const ProfileFault& fault : faults) {
        fields.push_back(fault.Field);
    }
    return fields;
}

TEST(ProfileFaults, TheProgramsProfilesAndTheInventedOnesHaveNone) {
    for (const ScaleProfile* profile : {&TolvaneProfile(), &MerrowinProfile(), &InventedProfile(1),
                                        &InventedProfile(6), &InventedProfile(8)}) {
        SCOPED_TRACE(profile->ProgramTitle);
        const std::vector<ProfileFault> faults = ProfileFaults(*profile);
        EXPECT_EQ(FieldsOf(faults), std::vector<std::string>());
        for (const ProfileFault& fault : faults) {
            ADD_FAILURE() << fault.Field << ": " << fault.Message;
        }
    }
}

// One change to a sound profile, and the faults it brings: the fields they name, and words
// of the first one's message.
struct BadProfile {
    const char* name;
    std::function<void(ScaleProfile&)> change;
    std::vector<std::string> fields;
    const char* words;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

const BadProfile BadProfiles[] = {
    {"no index", [](ScaleProfile& p) { p.Indexes.clear(); }, {"Indexes"}, "holds 0 indexes"},
    {"nine indexes",
     [](ScaleProfile& p) {
         p.Indexes = InventedProfile(8).Indexes;
         p.Indexes.push_back(TolvaneProfile().Indexes[0]);
     },
     {"Indexes"},
     "holds 9 indexes; the worksheet has a row for each of 1 to 8"},
    {"lower bound above the upper",
     [](ScaleProfile& p) {
         p.Indexes[2].Range = {150, 50, "The range is 150 to 50 "};
     },
     {"Indexes[2].Range"},
     "the lower bound 150 is not below the upper bound 50"},
    {"one bound for both",
     [](ScaleProfile& p) {
         p.Indexes[2].Range = {100, 100, "The range is 100 to 100 "};
     },
     {"Indexes[2].Range"},
     "not below"},
    {"an upper bound past six characters",
     [](ScaleProfile& p) {
         p.Indexes[0].Range = {50, 1000000, "It is 50 to 1000000 "};
     },
     {"Indexes[0].Range.Upper"},
     "1000000 takes more characters than the 6 a score field holds"},
    {"a lower bound past six characters",
     [](ScaleProfile& p) {
         p.Indexes[4].Range = {-100000, 150, "It is -100000 to 150 "};
     },
     {"Indexes[4].Range.Lower"},
     "-100000 takes more characters"},
    {"a reliability of 1",
     [](ScaleProfile& p) { p.Indexes[3].Reliability = 1; },
     {"Indexes[3].Reliability"},
     "is 1; a reliability lies strictly between 0 and 1"},
    {"a reliability of 0",
     [](ScaleProfile& p) { p.Indexes[3].Reliability = 0; },
     {"Indexes[3].Reliability"},
     "is 0;"},
    {"a negative reliability",
     [](ScaleProfile& p) { p.Indexes[0].Reliability = -0.5; },
     {"Indexes[0].Reliability"},
     "is -0.5;"},
    {"an unstated reliability",
     [](ScaleProfile& p) { p.Indexes[1].Reliability = NaN; },
     {"Indexes[1].Reliability"},
     "not stated;"},
    {"a standard deviation of 0",
     [](ScaleProfile& p) { p.StandardDeviation = 0; },
     {"StandardDeviation"},
     "is 0; a standard deviation is a positive number"},
    {"a negative standard deviation",
     [](ScaleProfile& p) { p.StandardDeviation = -15; },
     {"StandardDeviation"},
     "is -15;"},
    {"an infinite standard deviation",
     [](ScaleProfile& p) { p.StandardDeviation = Infinity; },
     {"StandardDeviation"},
     "is inf;"},
    {"an unstated mean", [](ScaleProfile& p) { p.Mean = NaN; }, {"Mean"}, "not stated"},
    {"a deviate of 0", [](ScaleProfile& p) { p.ZValue = 0; }, {"ZValue"}, "is 0;"},
    {"a short name twice, in another case",
     [](ScaleProfile& p) { p.Indexes[3].ShortName = "vci"; },
     {"Indexes[3].ShortName"},
     "\"vci\" is also Indexes[0].ShortName (\"VCI\")"},
    {"a short name that is a value column of another",
     [](ScaleProfile& p) { p.Indexes[4].ShortName = "VCI_lower_pr"; },
     {"Indexes[4].ShortName"},
     "names a value column of Indexes[0].ShortName"},
    {"id as a short name",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = "ID"; },
     {"Indexes[1].ShortName"},
     "\"id\" names the cases' own column"},
    {"an empty short name",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = ""; },
     {"Indexes[1].ShortName"},
     "is not a column name"},
    {"a blank in a short name",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = "P OI"; },
     {"Indexes[1].ShortName"},
     "\"P OI\" is not a column name"},
    {"a delimiter in a short name",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = "POI;"; },
     {"Indexes[1].ShortName"},
     "is not a column name"},
    {"a short name that reads as a number",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = "100"; },
     {"Indexes[1].ShortName"},
     "a letter first"},
    {"a short name beyond ASCII",
     [](ScaleProfile& p) { p.Indexes[1].ShortName = "\u00dcI"; },
     {"Indexes[1].ShortName"},
     "is not a column name"},
    {"a label longer than the worksheet shows",
     [](ScaleProfile& p) { p.Indexes[4].FieldLabel = "Full Scale score " + std::string(24, 'Q'); },
     {"Indexes[4].FieldLabel"},
     "has 41 characters; the worksheet's label shows 40"},
    {"a name longer than the report's label column",
     [](ScaleProfile& p) { p.Indexes[0].FieldLabel = "Verbal Comprehension Index One score:"; },
     {"Indexes[0].FieldLabel"},
     "names the report's row \"Verbal Comprehension Index One\", of 30 characters; the "
     "report's label column holds 29"},
    {"an empty label",
     [](ScaleProfile& p) { p.Indexes[2].FieldLabel.clear(); },
     {"Indexes[2].FieldLabel"},
     "is empty"},
    {"a tab in a label",
     [](ScaleProfile& p) { p.Indexes[2].FieldLabel = "Working\tMemory Index score:"; },
     {"Indexes[2].FieldLabel"},
     "holds U+0009, a control or text-direction character, at character 8"},
    {"a right-to-left override in a label",
     [](ScaleProfile& p) { p.Indexes[2].FieldLabel = "Working \u202eyromeM Index score:"; },
     {"Indexes[2].FieldLabel"},
     "holds U+202E"},
    {"a range sentence with other bounds",
     [](ScaleProfile& p) {
         p.Indexes[3].Range.RangeSentence = "The valid range for Processing Speed is 50 to 150 ";
     },
     {"Indexes[3].Range.RangeSentence"},
     "does not state the range's bounds, \"54 to 150\""},
    {"a range sentence whose bounds run on into other digits",
     [](ScaleProfile& p) { p.Indexes[0].Range.RangeSentence = "The valid range is 150 to 1500 "; },
     {"Indexes[0].Range.RangeSentence"},
     "\"50 to 150\""},
    {"a line break in a range sentence",
     [](ScaleProfile& p) { p.Indexes[0].Range.RangeSentence = "The valid range\nis 50 to 150 "; },
     {"Indexes[0].Range.RangeSentence"},
     "holds U+000A"},
    {"an empty title",
     [](ScaleProfile& p) { p.ProgramTitle.clear(); },
     {"ProgramTitle"},
     "is empty"},
    {"an escape in the title",
     [](ScaleProfile& p) { p.ProgramTitle = "TOLVANE\x1b[31m.EXE"; },
     {"ProgramTitle"},
     "holds U+001B"},
    {"bytes that are not UTF-8 in the description",
     [](ScaleProfile& p) { p.Description = "Caf\xe9 "; },
     {"Description"},
     "is not UTF-8 at byte 4"},
    {"an isolate in a citation line",
     [](ScaleProfile& p) { p.CitationLines[1] = " A paper \u2067on\u2069 scores"; },
     {"CitationLines[1]"},
     "holds U+2067"},
    {"an entries file outside the program's folder",
     [](ScaleProfile& p) { p.EntriesFileName = "../TOLVANE.txt"; },
     {"EntriesFileName"},
     "is not a file's name within the program's folder"},
    {"no entries file",
     [](ScaleProfile& p) { p.EntriesFileName.clear(); },
     {"EntriesFileName"},
     "is empty"},
    {"faults in several fields, all told in the record's order",
     [](ScaleProfile& p) {
         p.StandardDeviation = 0;
         p.Indexes[4].Reliability = 1;
         p.ProgramTitle.clear();
     },
     {"ProgramTitle", "Indexes[4].Reliability", "StandardDeviation"},
     "is empty"},
    {"an index whose values are left unstated",
     [](ScaleProfile& p) { p.Indexes.emplace_back(); },
     {"Indexes[5].FieldLabel", "Indexes[5].ShortName", "Indexes[5].Range",
      "Indexes[5].Range.RangeSentence", "Indexes[5].Range.RangeSentence", "Indexes[5].Reliability"},
     "is empty"},
};

TEST(ProfileFaults, EachFaultNamesItsField) {
    for (const BadProfile& bad : BadProfiles) {
        SCOPED_TRACE(bad.name);
        ScaleProfile profile = TolvaneProfile();
        bad.change(profile);
        const std::vector<ProfileFault> faults = ProfileFaults(profile);
        EXPECT_EQ(FieldsOf(faults), bad.fields);
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().Message.find(bad.words), std::string::npos)
            << faults.front().Message;
    }
}

// The record states no battery's values: a profile left as the record makes it is refused
// for every value a battery must state.
TEST(ProfileFaults, ARecordLeftAsMadeIsRefused) {
    EXPECT_EQ(FieldsOf(ProfileFaults(ScaleProfile())),
              (std::vector<std::string>{"ProgramTitle", "EntriesFileName", "Indexes", "Mean",
                                        "StandardDeviation", "ZValue"}));
}

TEST(TellProfileFaults, OneLineForEachFaultAndNoneForASoundProfile) {
    std::ostringstream errors;
    EXPECT_FALSE(TellProfileFaults(TolvaneProfile(), "tolvane", errors));
    EXPECT_EQ(errors.str(), "");

    ScaleProfile faulty = TolvaneProfile();
    faulty.Indexes[1].Reliability = 1.5;
    faulty.ZValue = -1.95996;
    EXPECT_TRUE(TellProfileFaults(faulty, "tolvane", errors));
    EXPECT_EQ(errors.str(),
              "tolvane: profile field Indexes[1].Reliability: is 1.5; a reliability lies "
              "strictly between 0 and 1\n"
              "tolvane: profile field ZValue: is -1.95996; the confidence limits' deviate is a "
              "positive number\n");
}

}  // namespace
