/*
 * Measures a profile record against what the worksheet, report and file of cases can hold, and
 * gathers the faults it finds instead of stopping at the first bad field. profileFaults hands one
 * Faults list to the text and index checks, adds its own faults on names, counts and numbers, and
 * returns the list; tellProfileFaults prints it. The field names in the faults are also data: the
 * profile file's reader matches them as text to find the key and position in the file, so a name
 * changed here must change there too.
 */
#include "scoring/ProfileCheck.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "scoring/EntryChecking.h"
#include "scoring/NotesCharacters.h"
#include "scoring/ResultsReport.h"
#include "scoring/ScoreComputation.h"
#include "scoring/Utf8Characters.h"
#include "scoring/WorksheetRows.h"

namespace {

// The bounds a score field's six characters can hold: "-99999" and "999999".
constexpr int LowestTypedBound = -99999;
constexpr int HighestTypedBound = 999999;

// Keeps faults in the order they are added, so the order of the checks is the order a user reads
// them in.
class Faults {
public:
    void add(std::string field, std::string message) {
        m_faults.push_back({std::move(field), std::move(message)});
    }
    // Moves the list out, so it is called once, after the last add.
    std::vector<ProfileFault> take() { return std::move(m_faults); }

private:
    std::vector<ProfileFault> m_faults;
};

// The value as the opening of a message, which the caller continues after a semicolon: 1.5 gives
// "is 1.5". NaN stands for a number the profile never set, so it reads "not stated" rather than
// "is nan".
std::string numberText(double value) {
    if (std::isnan(value)) {
        return "not stated";
    }
    char digits[32];
    // Without a format, to_chars writes the shortest digits that read back to the same double, at
    // most 24 characters, so the 32 here cannot run out and the error code needs no test.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return "is " + std::string(digits, written.ptr);
}

std::string codePointName(char32_t c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string name = "U+";
    // Starts at the highest hex digit shown: four digits up to U+FFFF, six above it. U+0009 keeps
    // its zeros, and 0x1F600 gives "U+01F600".
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        name += Hex[(c >> shift) & 0xF];
    }
    return name;
}

// The code point that starts at `at`, and its length; nothing where the bytes there are not
// UTF-8 (a stray continuation byte, a cut sequence, an overlong form or a surrogate).
std::optional<std::pair<char32_t, std::size_t>> codePointAt(std::string_view text, std::size_t at) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and pass
    // the ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return std::pair{char32_t{lead}, std::size_t{1}};
    }
    // The lead byte's form: the sequence's length, its own bits, the least code point.
    struct Form {
        unsigned char mask;
        unsigned char marker;
        std::size_t length;
        char32_t least;
    };
    // The mask picks out the bits that tell a sequence's length, and the marker is what they must
    // be. 0xC3 & 0xE0 is 0xC0, so two bytes; a continuation byte such as 0x82 matches no row. A
    // lead byte fits at most one row, so the loop needs no break.
    static constexpr Form Forms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : Forms) {
        if ((lead & candidate.mask) == candidate.marker) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return std::nullopt;
    }
    const std::size_t length = form->length;
    const char32_t least = form->least;
    // The bits outside the mask begin the code point, and each later byte adds six. For E2 82 AC:
    // 0x2, then 0x82, then 0x20AC.
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    // Must come before the loop, which would otherwise read past the end of a text cut inside a
    // sequence.
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // The least value catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair{c, length};
}

// A text shown or written as it stands: UTF-8 without control characters (line breaks and
// tabs among them: each text is one line or one paragraph) or the characters that reorder
// the text around them, which the notes refuse too.
void checkText(Faults& faults, const std::string& field, const std::string& text) {
    // Counts code points from 1 while `at` counts bytes from 0. A decoding fault is told by its
    // byte, a refused character by its place among the characters. Either ends the check, so a
    // text gets at most one fault here.
    std::size_t character = 1;
    for (std::size_t at = 0; at < text.size(); ++character) {
        const auto point = codePointAt(text, at);
        if (!point) {
            faults.add(field, "is not UTF-8 at byte " + std::to_string(at + 1));
            return;
        }
        const char32_t c = point->first;
        if (isRefusedInNotes(c) || c == U'\t' || c == U'\n' || c == U'\r') {
            faults.add(field, "holds " + codePointName(c) +
                                  ", a control or text-direction character, at character " +
                                  std::to_string(character));
            return;
        }
        at += point->second;
    }
}

// For texts that must not be empty. The description and the citation lines go straight to
// checkText, which lets an empty text pass.
void checkStated(Faults& faults, const std::string& field, const std::string& text) {
    if (text.empty()) {
        faults.add(field, "is empty");
    } else {
        checkText(faults, field, text);
    }
}

// Changes ASCII letters alone, whatever the locale, which is enough for column names, as
// isColumnName allows no other letters.
std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name that every reader of a file of cases takes as it stands: a letter first, then
// letters, digits and underscores, none of which CSV quotes or a header's reading trims.
bool isColumnName(const std::string& name) {
    if (name.empty() || !isAsciiLetter(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// Whether the phrase stands in the text with whole numbers at its ends: no digit right
// before or after it, and no minus before it.
bool statesNumbers(const std::string& text, const std::string& phrase) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Searches again from the next character after a rejected match, since a later one may stand
    // free. "40 to 160" is not found in "140 to 160" or "40 to 1600", but is in "from 40 to 160.".
    for (std::size_t at = text.find(phrase); at != std::string::npos;
         at = text.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        const bool cleanStart = at == 0 || (!isDigit(text[at - 1]) && text[at - 1] != '-');
        const bool cleanEnd = end == text.size() || !isDigit(text[end]);
        if (cleanStart && cleanEnd) {
            return true;
        }
    }
    return false;
}

void checkIndex(Faults& faults, const ScaleProfile& profile, std::size_t i) {
    const BatteryIndex& index = profile.indexes[i];
    const std::string at = "indexes[" + std::to_string(i) + "].";

    const std::string labelField = at + "fieldLabel";
    checkStated(faults, labelField, index.fieldLabel);
    // Counts characters, not bytes, so an accented letter does not use up two of the places.
    if (const std::size_t length = utf8CharacterCount(index.fieldLabel);
        length > FieldLabelMaxLength) {
        faults.add(labelField, "has " + std::to_string(length) +
                                   " characters; the worksheet's label shows " +
                                   std::to_string(FieldLabelMaxLength));
    }
    // The report's row label is a text of its own made from the field label, so it is measured
    // apart, against its own column.
    const std::string rowLabel = reportRowLabel(index.fieldLabel);
    if (const std::size_t length = utf8CharacterCount(rowLabel); length > ReportLabelWidth) {
        faults.add(labelField, "names the report's row \"" + rowLabel + "\", of " +
                                   std::to_string(length) +
                                   " characters; the report's label "
                                   "column holds " +
                                   std::to_string(ReportLabelWidth));
    }

    const std::string nameField = at + "shortName";
    if (!isColumnName(index.shortName)) {
        faults.add(nameField, "\"" + index.shortName +
                                  "\" is not a column name: a letter first, then letters, "
                                  "digits and underscores");
    } else if (lowered(index.shortName) == "id") {
        faults.add(nameField, "\"id\" names the cases' own column in a file of cases");
    }
    for (std::size_t j = 0; j < profile.indexes.size(); ++j) {
        const std::string other = lowered(profile.indexes[j].shortName);
        const std::string otherField = "indexes[" + std::to_string(j) + "].shortName";
        // Looks only at earlier rows, so a repeated name is told once, at the later one: with the
        // same name in rows 0 and 2, the fault is on indexes[2].
        if (j < i && other == lowered(index.shortName)) {
            faults.add(nameField, "\"" + index.shortName + "\" is also " + otherField + " (\"" +
                                      profile.indexes[j].shortName +
                                      "\"), and a file of cases names its columns in any case");
        }
        for (const std::string& suffix : IndexValueSuffixes) {
            // Compares with rows on both sides, because the clash runs one way: this name may
            // equal a later row's name plus a suffix. An empty suffix would only repeat the
            // duplicate test above.
            if (j != i && !suffix.empty() && other + suffix == lowered(index.shortName)) {
                faults.add(nameField, "\"" + index.shortName + "\" names a value column of " +
                                          otherField + " in a file of cases");
            }
        }
    }

    const ScoreRange& range = index.range;
    for (const auto& [bound, name] : {std::pair{range.lower, "lower"}, {range.upper, "upper"}}) {
        if (bound < LowestTypedBound || bound > HighestTypedBound) {
            faults.add(at + "range." + name,
                       std::to_string(bound) + " takes more characters than the " +
                           std::to_string(MaxScoreLength) + " a score field holds");
        }
    }
    // Equal bounds are refused too. This fault names the range as a whole, and can come on top of
    // one for either bound.
    if (range.lower >= range.upper) {
        faults.add(at + "range", "the lower bound " + std::to_string(range.lower) +
                                     " is not below the upper bound " +
                                     std::to_string(range.upper));
    }
    const std::string sentenceField = at + "range.rangeSentence";
    checkStated(faults, sentenceField, range.rangeSentence);
    // The sentence must hold this exact wording: bounds 40 and 160 need "40 to 160", and "between
    // 40 and 160" is a fault.
    const std::string bounds = std::to_string(range.lower) + " to " + std::to_string(range.upper);
    if (!statesNumbers(range.rangeSentence, bounds)) {
        faults.add(sentenceField, "does not state the range's bounds, \"" + bounds + "\"");
    }

    // Written as a negation so that NaN is a fault: its comparisons are false, and testing for <=
    // 0 or >= 1 would let it through.
    if (!(index.reliability > 0 && index.reliability < 1)) {
        faults.add(at + "reliability",
                   numberText(index.reliability) + "; a reliability lies strictly between 0 and 1");
    }
}

}  // namespace

std::optional<double> confidenceDeviate(int percent) {
    switch (percent) {
        case 90:
            return 1.64485;
        case 95:
            return 1.95996;
        case 99:
            return 2.57583;
        default:
            return std::nullopt;
    }
}

std::vector<ProfileFault> profileFaults(const ScaleProfile& profile) {
    Faults faults;
    checkStated(faults, "programTitle", profile.programTitle);
    checkStated(faults, "battery", profile.battery);
    checkStated(faults, "entriesFileName", profile.entriesFileName);
    // A slash would lead to another folder, and "." and ".." are folders themselves. The file
    // reader passes over faults of this field, as the name is set after its check.
    if (profile.entriesFileName.find('/') != std::string::npos || profile.entriesFileName == "." ||
        profile.entriesFileName == "..") {
        faults.add("entriesFileName", "\"" + profile.entriesFileName +
                                          "\" is not a file's name within the program's folder");
    }
    checkText(faults, "description", profile.description);
    const int count = profile.fieldCount();
    if (count < 1 || count > WorksheetFieldCount) {
        faults.add("indexes", "holds " + std::to_string(count) +
                                  " indexes; the worksheet has a row for each of 1 to " +
                                  std::to_string(WorksheetFieldCount));
    }
    // Goes through the rows even when their count is at fault, so one run tells the faults of
    // surplus rows as well.
    for (std::size_t i = 0; i < profile.indexes.size(); ++i) {
        checkIndex(faults, profile, i);
    }
    for (std::size_t i = 0; i < profile.citationLines.size(); ++i) {
        checkText(faults, "citationLines[" + std::to_string(i) + "]", profile.citationLines[i]);
    }
    if (!std::isfinite(profile.mean)) {
        faults.add("mean", numberText(profile.mean) + "; the scale's mean is a finite number");
    }
    // Both tests are needed: NaN fails the first, while infinity passes it and fails the second.
    if (!(profile.standardDeviation > 0 && std::isfinite(profile.standardDeviation))) {
        faults.add("standardDeviation", numberText(profile.standardDeviation) +
                                            "; a standard deviation is a positive number");
    }
    if (!(profile.zValue > 0 && std::isfinite(profile.zValue))) {
        faults.add("zValue", numberText(profile.zValue) +
                                 "; the confidence limits' deviate is a positive number");
    }
    if (!confidenceDeviate(profile.confidencePercent)) {
        faults.add("confidencePercent", "is " + std::to_string(profile.confidencePercent) +
                                            "; the confidence level is 90, 95 or 99 percent");
    }
    return faults.take();
}

bool tellProfileFaults(const ScaleProfile& profile, const std::string& programName,
                       std::ostream& errors) {
    const std::vector<ProfileFault> faults = profileFaults(profile);
    for (const ProfileFault& fault : faults) {
        // Messages are worded to follow the field's name and a colon, as in "profile field mean:
        // is inf; ...".
        errors << programName << ": profile field " << fault.field << ": " << fault.message << '\n';
    }
    return !faults.empty();
}
