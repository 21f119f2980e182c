/*
 * Tests the reading and writing of profile files, which are TOML. readProfileFile gives either a
 * ScaleProfile or a list of faults, profileFileText writes a profile as text, and
 * profileFileFaultLines puts faults into words. Sound texts go through readSound, which fails the
 * test if faults come back; bad ones go through faultLines, whose result is compared in full. The
 * bad files are all made from the sample text Quillby, so the line and column numbers they expect
 * depend on its exact layout.
 */
#include "scoring/ProfileFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ProfileCheck.h"
#include "scoring/ResultsReport.h"
#include "scoring/ScoreComputation.h"

namespace {

// A sound profile file of a battery that does not exist: made-up names, ranges and
// reliabilities. Rows of the fault table below change one part of it.
const std::string Quillby = R"(format = 1
title = "QUILLBY.EXE: Confidence limits for an invented battery"
battery = "QUILLBY"
description = "A battery made up for the tests. "
mean = 50
sd = 10
confidence = 90

[[index]]
label = "Lexical Fluency Index score:"
short = "LFI"
lower = 20
upper = 80
reliability = 0.91

[[index]]
label = "General Quillby Composite score"
short = "GQC"
lower = 25
upper = 75
reliability = 0.87
range_message = "The valid range for the GQC is 25 to 75  "
composite = true
)";

// Replaces the first occurrence and leaves later ones: "[[index]]" stands twice in Quillby, so the
// second would stay. If the piece is not found, a check fails and the text comes back unchanged,
// since replace would throw at npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

ScaleProfile readSound(const std::string& text) {
    auto read = readProfileFile(text);
    // get_if gives null when the variant holds a profile, so this branch runs just when the reader
    // found faults.
    if (const auto* faults = std::get_if<std::vector<ProfileFileFault>>(&read)) {
        ADD_FAILURE() << profileFileFaultLines("profile", *faults);
        // ADD_FAILURE does not leave the function. Returning an empty record lets the caller go
        // on, where std::get below would throw on a variant that holds faults.
        return ScaleProfile();
    }
    return std::get<ScaleProfile>(read);
}

std::string faultLines(const std::string& text) {
    auto read = readProfileFile(text);
    if (const auto* faults = std::get_if<std::vector<ProfileFileFault>>(&read)) {
        return profileFileFaultLines("q.toml", *faults);
    }
    // No fault line reads like this, so a bad file that is accepted shows up plainly in the
    // comparison.
    return "(read with no fault)\n";
}

// Each program's profile, written out in full, reads back to the same record, and that
// record to the same text.
TEST(ProfileFile, TheBuiltInProfilesGoRoundTrip) {
    for (const ScaleProfile* builtIn : {&tolvaneProfile(), &merrowinProfile()}) {
        SCOPED_TRACE(builtIn->programTitle);
        // Two empty records would also compare equal, so the test first makes sure that the
        // built-in profile was filled.
        ASSERT_FALSE(builtIn->programTitle.empty());
        const std::string text = profileFileText(*builtIn);
        ScaleProfile back = readSound(text);
        // The name of the entries file has no key in a profile file, so it comes back empty. It is
        // then copied from the built-in profile, so that the whole records can be compared.
        EXPECT_EQ(back.entriesFileName, "");
        back.entriesFileName = builtIn->entriesFileName;
        EXPECT_EQ(back, *builtIn);
        // Equal records are not enough: the writer must also give the same text for the same
        // profile.
        EXPECT_EQ(profileFileText(back), text);
    }
}

// What the programs' profiles held when they were written in C++, where no golden report
// shows it: the range messages with their trailing blanks, the confidence level, the icons.
TEST(ProfileFile, TheBuiltInFilesStateThePrograms) {
    const struct {
        const char* name;
        // A reference, so the row looks at the shared profile and makes no copy.
        const ScaleProfile& profile;
        std::string battery;
        // One sentence for each index, in order. Some end in one blank and some in two, and a lost
        // blank fails the comparison.
        std::vector<std::string> sentences;
        std::uint32_t iconColour;
        char iconLetter;
    } rows[] = {
        {"TOLVANE",
         tolvaneProfile(),
         "WAIS-III",
         {"The valid range for WAIS-III Index scores is 50 to 150 ",
          "The valid range for WAIS-III Index scores is 50 to 150 ",
          "The valid range for WAIS-III Index scores is 50 to 150 ",
          "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  ",
          "The valid range for WAIS-III FSIQs is 45 to 155 "},
         0x0046A0,
         'T'},
        {"MERROWIN",
         merrowinProfile(),
         "WISC-IV",
         {"The valid range for this WISC-IV Index score is 45 to 155  ",
          "The valid range for this WISC-IV Index score is 45 to 155  ",
          "The valid range for this WISC-IV Index score is 50 to 150 ",
          "The valid range for this WISC-IV Index score is 50 to 150 ",
          "The valid range for WISC-IV FSIQs is 40 to 160 "},
         0xA8320A,
         'M'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> sentences;
        for (const BatteryIndex& index : row.profile.indexes) {
            sentences.push_back(index.range.rangeSentence);
        }
        // Comparing the whole lists also checks the number of indexes.
        EXPECT_EQ(sentences, row.sentences);
        EXPECT_EQ(row.profile.battery, row.battery);
        EXPECT_EQ(row.profile.confidencePercent, 95);
        EXPECT_EQ(row.profile.iconColour, row.iconColour);
        EXPECT_EQ(row.profile.iconLetter, row.iconLetter);
    }
    // TOLVANE states no citation and cites the paper as both programs always have.
    EXPECT_EQ(tolvaneProfile().citationLines, DefaultCitationLines);
}

// The optional keys a file leaves out: the citation, the icon, a row's range message and
// whether it is set apart.
TEST(ProfileFile, KeysLeftOutTakeTheirDefaults) {
    const ScaleProfile profile = readSound(Quillby);
    EXPECT_EQ(profile.citationLines, DefaultCitationLines);
    EXPECT_EQ(profile.iconLetter, 'Q');
    // No exact colour is asked for, just one other than zero, so another default colour would not
    // break this test.
    EXPECT_NE(profile.iconColour, 0U);
    // Stops before indexes[1] is read if the file gave fewer rows.
    ASSERT_EQ(profile.fieldCount(), 2);
    // The default is built from the battery, the label and the bounds: " score:" comes off the end
    // of the label, and " scores is 20 to 80 " follows, with one blank at the end.
    EXPECT_EQ(profile.indexes[0].range.rangeSentence,
              "The valid range for QUILLBY Lexical Fluency Index scores is 20 to 80 ");
    // A message given in the file is kept as it stands, with both of its trailing blanks.
    EXPECT_EQ(profile.indexes[1].range.rangeSentence, "The valid range for the GQC is 25 to 75  ");
    EXPECT_FALSE(profile.indexes[0].setApartInReport);
    EXPECT_TRUE(profile.indexes[1].setApartInReport);
    // A label without the word "score" loses just its colon, so "Tonal Memory:" becomes "Tonal
    // Memory".
    EXPECT_EQ(defaultRangeSentence("QUILLBY", "Tonal Memory:", 1, 19),
              "The valid range for QUILLBY Tonal Memory scores is 1 to 19 ");
}

// A confidence level of 90 or 99 percent: its deviate in the limits, and its level in the
// report's column headings, where the programs' reports say 95.
TEST(ProfileFile, TheConfidenceLevelSetsTheDeviateAndTheHeadings) {
    const struct {
        const char* name;
        const char* percent;
        // How many standard errors the limits lie from their centre. The file has no key for it;
        // it follows from the percentage.
        double deviate;
    } rows[] = {{"90%", "90", 1.64485}, {"99%", "99", 2.57583}};
    // The heading is taken from a real report at 95 percent and its numbers are swapped below, so
    // the test does not have to repeat the line's layout.
    std::string heading95;
    // One score for each of the profile's five indexes. Their values do not matter, since just a
    // heading of the report is used.
    const ResultArray builtInResults =
        computeIndexResults({100, 100, 100, 100, 100}, tolvaneProfile()).results;
    for (const std::string& line : resultsReportLines({tolvaneProfile(), builtInResults, "", ""})) {
        if (line.find("% CI on score") != std::string::npos) {
            heading95 = line;
        }
    }
    // With an empty heading the searches below would give npos, and replace would throw.
    ASSERT_FALSE(heading95.empty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ScaleProfile profile = readSound(
            replaced(Quillby, "confidence = 90", std::string("confidence = ") + row.percent));
        EXPECT_EQ(profile.confidencePercent, std::stoi(row.percent));
        // Compared exactly, so the deviate must be this five-decimal value and not one worked out
        // to more digits.
        EXPECT_EQ(profile.zValue, row.deviate);
        const ComputedResults computed = computeIndexResults({50, 50}, profile);
        // The standard error from Quillby's sd and its first reliability: 10 * sqrt(1 - 0.91) = 3.
        const double sem = 10 * std::sqrt(1 - 0.91);
        // Taking the difference leaves out where the interval is centred. At 90 percent it is 2 *
        // 1.64485 * 3 = 9.8691 wide.
        EXPECT_NEAR(computed.results[0].upperLimit - computed.results[0].lowerLimit,
                    2 * row.deviate * sem, 1e-9);
        std::string heading = heading95;
        // The heading names the level twice. The first swap removes one "95", so the same search
        // on the next line finds the other.
        heading.replace(heading.find("95"), 2, row.percent);
        heading.replace(heading.find("95"), 2, row.percent);
        const std::vector<std::string> lines =
            resultsReportLines({profile, computed.results, "", ""});
        // Looks for the whole line, so the spacing of the headings must match too.
        EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
    }
}

// Texts and numbers that a careless writer would lose: quotes, backslashes, letters beyond
// ASCII, runs of blanks, a long paragraph, and numbers whose shortest text is long or large.
TEST(ProfileFile, AnyProfileGoesRoundTrip) {
    ScaleProfile profile = readSound(Quillby);
    // The raw string puts real quotes and a backslash into the title, which the writer must put
    // down in a form that TOML reads back unchanged.
    profile.programTitle = R"(QUILLBY "the \ battery": Grenzwerte für ÄÖÜ)";
    // The runs of 40, 150 and 30 letters offer no blank to break a line at, while the double
    // blanks and the two at the end must survive wherever the writer breaks.
    profile.description = "A  paragraph " + std::string(40, 'x') + " with  double blanks, " +
                          std::string(150, 'y') + " and \"quotes\" \\ past the width " +
                          std::string(30, 'z') + " ending in blanks  ";
    profile.citationLines = {" One line only", "", ""};
    // This takes 17 significant digits to come back as the same double, and so does
    // 0.30000000000000004, the next double above 0.3. A writer that stops at fewer digits fails
    // the comparison below.
    profile.mean = 1.2345678901234568e20;
    profile.standardDeviation = 0.30000000000000004;
    profile.indexes[0].reliability = 0.1;
    // The largest double below 1 and still a valid reliability. Written as 1, it would be refused
    // on reading.
    profile.indexes[1].reliability = 1 - 1e-16;
    // The leading zeros must be written out, since a colour in the file takes six hexadecimal
    // digits.
    profile.iconColour = 0x00000F;
    // A writer that broke a line before a letter beyond ASCII would give a file the reader
    // refuses (ParserGuard).
    const std::string lettersBeyondAscii = "Die Grenzwerte f\u00fcr " + std::string(70, 'x') +
                                           " \u00c4rger \u00a7 " + std::string(76, 'y') +
                                           " \u00e9t\u00e9";
    // The braces hold copies of the three texts, so assigning to profile.description in the body
    // does not disturb those still to come.
    for (const std::string& description :
         {profile.description, lettersBeyondAscii,
          std::string(" starts with a blank " + std::string(100, 'w'))}) {
        profile.description = description;
        SCOPED_TRACE(description);
        const std::string text = profileFileText(profile);
        EXPECT_EQ(readSound(text), profile) << text;
    }
}

struct BadFile {
    const char* name;
    // The whole content of the file, made from Quillby.
    std::string text;
    std::string faults;  // as told: "q.toml:LINE:COLUMN: message", a line each
};

// Must stay above BadFiles: that table uses it while it is being built, and globals like these are
// set up in the order in which they are defined. The same goes for Quillby and RowKeys.
const std::string TopKeys =
    "the keys of a profile are format, title, battery, description, citation, mean, sd, "
    "confidence, icon_colour and icon_letter, and [[index]] tables";
const std::string RowKeys =
    "the keys of an [[index]] table are label, short, lower, upper, reliability, "
    "range_message and composite";

std::string manyUnknownKeys() {
    std::string keys;
    // 22 is two more than the twenty faults told one by one, which brings out the closing line
    // that counts the rest.
    for (int i = 1; i <= 22; ++i) {
        keys += "extra" + std::to_string(i) + " = 1\n";
    }
    return keys;
}

// The first twenty of 22 unknown keys on lines 5 to 26, and a line for the other two.
std::string twentyUnknownKeysAndMore() {
    std::string lines;
    for (int i = 1; i <= 20; ++i) {
        lines += "q.toml:" + std::to_string(i + 4) + ":1: unknown key \"extra" + std::to_string(i) +
                 "\": " + TopKeys + "\n";
    }
    return lines + "q.toml: and 2 more faults\n";
}

std::string tenRows() {
    std::string text = Quillby;
    for (int i = 3; i <= 10; ++i) {
        // Each row gets a short name of its own, R3 to R10, as a repeated one would be a further
        // fault.
        text += "\n[[index]]\nlabel = \"Row " + std::to_string(i) + " score:\"\nshort = \"R" +
                std::to_string(i) + "\"\nlower = 1\nupper = 9\nreliability = 0.8\n";
    }
    return text;
}

// A value of the wrong type is told where the value starts, as 5:8 for mean; a number out of its
// range is told at its key, in column 1. A missing key has no place of its own, so it is told at
// the start of its table, or at 1:1 for the file. The size 66009 is Quillby's 470 bytes, two for
// "# ", 65536 letters and a line break.
const BadFile BadFiles[] = {
    {"a syntax error", replaced(Quillby, "sd = 10", "sd = "),
     "q.toml:6:6: TOML: error while parsing key-value pair: expected value, saw '\\n'\n"},
    {"a key twice", replaced(Quillby, "sd = 10", "sd = 10\nsd = 11"),
     "q.toml:7:6: TOML: error while parsing key-value pair: cannot redefine existing integer "
     "'sd'\n"},
    {"bytes that are not UTF-8", replaced(Quillby, "made up", "made\xE9up"),
     "q.toml:4:30: the file is not UTF-8 here (byte 0xE9); a profile file is UTF-8 text\n"},
    {"more than 64 KiB", Quillby + "# " + std::string(64 * 1024, 'x') + "\n",
     "q.toml: the file has 66009 bytes; a profile file has at most 65536\n"},
    {"another format", replaced(Quillby, "format = 1", "format = 2"),
     "q.toml:1:1: format is 2; this program reads format 1\n"},
    {"a misspelt key", replaced(Quillby, "reliability = 0.91", "reliabilty = 0.91"),
     "q.toml:9:1: this [[index]] table has no key \"reliability\"\n"
     "q.toml:14:1: unknown key \"reliabilty\": " +
         RowKeys + "\n"},
    {"an unknown table", Quillby + "[extra]\nx = 1\n",
     "q.toml:24:2: unknown key \"extra\": " + TopKeys + "\n"},
    {"no title",
     replaced(Quillby, "title = \"QUILLBY.EXE: Confidence limits for an invented battery\"\n", ""),
     "q.toml:1:1: the file has no key \"title\"\n"},
    {"a number as text", replaced(Quillby, "mean = 50", "mean = \"50\""),
     "q.toml:5:8: mean is a string; it takes a number\n"},
    {"a fractional bound", replaced(Quillby, "lower = 20", "lower = 20.5"),
     "q.toml:12:9: lower is a float; it takes a whole number\n"},
    {"composite as text", replaced(Quillby, "composite = true", "composite = \"yes\""),
     "q.toml:23:13: composite is a string; it takes true or false\n"},
    {"one [index] table",
     replaced(Quillby.substr(0, Quillby.find("\n[[index]]\nlabel = \"General")), "[[index]]",
              "[index]"),
     "q.toml:9:1: index is a table; it takes [[index]] tables, one for each score row\n"},
    {"no [[index]] table", Quillby.substr(0, Quillby.find("\n[[index]]")) + "\n",
     "q.toml:1:1: the file has no [[index]] table; a profile has one for each of 1 to 8 score "
     "rows\n"},
    {"ten rows", tenRows(),
     "q.toml:67:1: the file has 10 [[index]] tables; the worksheet has a row for each of 1 to 8\n"},
    {"lower not below upper", replaced(Quillby, "upper = 80", "upper = 20"),
     "q.toml:12:1: the lower bound 20 is not below the upper bound 20\n"},
    {"a bound past six characters", replaced(Quillby, "upper = 80", "upper = 1000000"),
     "q.toml:13:1: upper 1000000 takes more characters than the 6 a score field holds\n"},
    {"a bound past any integer", replaced(Quillby, "upper = 80", "upper = 99999999999"),
     "q.toml:13:1: upper is 99999999999; a score field's six characters hold -99999 to 999999\n"},
    {"a reliability of 1", replaced(Quillby, "reliability = 0.91", "reliability = 1.0"),
     "q.toml:14:1: reliability is 1; a reliability lies strictly between 0 and 1\n"},
    {"a reliability that is no number",
     replaced(Quillby, "reliability = 0.91", "reliability = nan"),
     "q.toml:14:15: reliability is nan; it takes a finite number\n"},
    {"a standard deviation of 0", replaced(Quillby, "sd = 10", "sd = 0"),
     "q.toml:6:1: sd is 0; a standard deviation is a positive number\n"},
    {"a confidence of 80", replaced(Quillby, "confidence = 90", "confidence = 80"),
     "q.toml:7:1: confidence is 80; it takes 90, 95 or 99 (percent)\n"},
    {"a short name twice", replaced(Quillby, "short = \"GQC\"", "short = \"lfi\""),
     "q.toml:18:1: short \"lfi\" is also the short of [[index]] 1 (\"LFI\"), and a file of cases "
     "names its columns in any case\n"},
    {"id as a short name", replaced(Quillby, "short = \"LFI\"", "short = \"Id\""),
     "q.toml:11:1: short \"id\" names the cases' own column in a file of cases\n"},
    {"a label longer than the worksheet shows",
     replaced(Quillby,
              "Lexical Fluency Index score:", "Lexical Fluency score " + std::string(20, 'Q')),
     "q.toml:10:1: label has 42 characters; the worksheet's label shows 40\n"},
    {"a name longer than the report's column",
     replaced(Quillby, "Lexical Fluency Index score:", "Lexical Fluency Index Quillbys score:"),
     "q.toml:10:1: label names the report's row \"Lexical Fluency Index Quillbys\", of 30 "
     "characters; "
     "the report's label column holds 29\n"},
    {"a tab in a label", replaced(Quillby, "Lexical Fluency", "Lexical\\tFluency"),
     "q.toml:10:1: label holds U+0009, a control or text-direction character, at character 8\n"},
    {"a text-direction override in the title",
     replaced(Quillby, "QUILLBY.EXE", "QUILLBY\\u202E.EXE"),
     "q.toml:2:1: title holds U+202E, a control or text-direction character, at character 8\n"},
    {"a range message without the bounds", replaced(Quillby, "is 25 to 75", "is 25 to 76"),
     "q.toml:22:1: range_message does not state the range's bounds, \"25 to 75\"\n"},
    {"four citation lines",
     replaced(Quillby, "mean = 50", "citation = [\"a\", \"b\", \"c\", \"d\"]\nmean = 50"),
     "q.toml:5:1: citation has 4 lines; it takes one to three\n"},
    {"a colour by name",
     replaced(Quillby, "mean = 50", "icon_colour = \"blue\"\nicon_letter = \"QQ\"\nmean = 50"),
     "q.toml:5:1: icon_colour is \"blue\"; it takes a colour as \"#RRGGBB\", six hexadecimal "
     "digits\n"
     "q.toml:6:1: icon_letter is \"QQ\"; it takes one letter or digit, A to Z, a to z or 0 to 9\n"},
    {"a letter beyond ASCII outside a string", replaced(Quillby, "mean = 50", "mean = 50 \u00a7"),
     "q.toml:5:11: a character beyond ASCII outside a string or a comment\n"},
    {"a quote within a number, and a letter beyond ASCII after it",
     replaced(Quillby, "mean = 50", "mean = 5\"\u00e9\""),
     "q.toml:5:10: a character beyond ASCII outside a string or a comment\n"},
    {"a letter beyond ASCII in a quoted key", replaced(Quillby, "mean = 50", "\"m\u00e9an\" = 50"),
     "q.toml:5:3: a quoted key holds a character beyond ASCII; a profile's keys are ASCII words\n"},
    {"a letter beyond ASCII first on a joined line",
     replaced(Quillby, "\"A battery made up for the tests. \"",
              "\"\"\"A battery made up \\\n    \u00e4 for the tests. \"\"\""),
     "q.toml:5:5: a line that a backslash joins to a string begins with a character beyond ASCII, "
     "which this reader cannot take there; move its word to the end of the line before\n"},
    {"more faults than are told", replaced(Quillby, "mean = 50", manyUnknownKeys() + "mean = 50"),
     twentyUnknownKeysAndMore()},
};

TEST(ProfileFile, EachBadFileIsToldAtItsLineAndColumn) {
    for (const BadFile& bad : BadFiles) {
        SCOPED_TRACE(bad.name);
        // Compares all that is told for a file, so an extra fault fails as surely as a missing one
        // or a wrong column.
        EXPECT_EQ(faultLines(bad.text), bad.faults);
    }
}

}  // namespace
