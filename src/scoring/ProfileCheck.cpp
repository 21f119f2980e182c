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

class Faults {
public:
    void Add(std::string field, std::string message) {
        m_faults.push_back({std::move(field), std::move(message)});
    }
    std::vector<ProfileFault> Take() { return std::move(m_faults); }

private:
    std::vector<ProfileFault> m_faults;
};

std::string NumberText(double value) {
    if (std::isnan(value)) {
        return "not stated";
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return "is " + std::string(digits, written.ptr);
}

std::string CodePointName(char32_t c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string name = "U+";
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        name += Hex[(c >> shift) & 0xF];
    }
    return name;
}

// The code point that starts at `at`, and its length; nothing where the bytes there are not
// UTF-8 (a stray continuation byte, a cut sequence, an overlong form or a surrogate).
std::optional<std::pair<char32_t, std::size_t>> CodePointAt(std::string_view text, std::size_t at) {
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
    char32_t c = lead & static_cast<unsigned char>(~form->mask);
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair{c, length};
}

// A text shown or written as it stands: UTF-8 without control characters (line breaks and
// tabs among them: each text is one line or one paragraph) or the characters that reorder
// the text around them, which the notes refuse too.
void CheckText(Faults& faults, const std::string& field, const std::string& text) {
    std::size_t character = 1;
    for (std::size_t at = 0; at < text.size(); ++character) {
        const auto point = CodePointAt(text, at);
        if (!point) {
            faults.Add(field, "is not UTF-8 at byte " + std::to_string(at + 1));
            return;
        }
        const char32_t c = point->first;
        if (IsRefusedInNotes(c) || c == U'\t' || c == U'\n' || c == U'\r') {
            faults.Add(field, "holds " + CodePointName(c) +
                                  ", a control or text-direction character, at character " +
                                  std::to_string(character));
            return;
        }
        at += point->second;
    }
}

void CheckStated(Faults& faults, const std::string& field, const std::string& text) {
    if (text.empty()) {
        faults.Add(field, "is empty");
    } else {
        CheckText(faults, field, text);
    }
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name that every reader of a file of cases takes as it stands: a letter first, then
// letters, digits and underscores, none of which CSV quotes or a header's reading trims.
bool IsColumnName(const std::string& name) {
    if (name.empty() || !IsAsciiLetter(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// Whether the phrase stands in the text with whole numbers at its ends: no digit right
// before or after it, and no minus before it.
bool StatesNumbers(const std::string& text, const std::string& phrase) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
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

void CheckIndex(Faults& faults, const ScaleProfile& profile, std::size_t i) {
    const BatteryIndex& index = profile.Indexes[i];
    const std::string at = "Indexes[" + std::to_string(i) + "].";

    const std::string labelField = at + "FieldLabel";
    CheckStated(faults, labelField, index.FieldLabel);
    if (const std::size_t length = Utf8CharacterCount(index.FieldLabel);
        length > FieldLabelMaxLength) {
        faults.Add(labelField, "has " + std::to_string(length) +
                                   " characters; the worksheet's label shows " +
                                   std::to_string(FieldLabelMaxLength));
    }
    const std::string rowLabel = ReportRowLabel(index.FieldLabel);
    if (const std::size_t length = Utf8CharacterCount(rowLabel); length > ReportLabelWidth) {
        faults.Add(labelField, "names the report's row \"" + rowLabel + "\", of " +
                                   std::to_string(length) +
                                   " characters; the report's label "
                                   "column holds " +
                                   std::to_string(ReportLabelWidth));
    }

    const std::string nameField = at + "ShortName";
    if (!IsColumnName(index.ShortName)) {
        faults.Add(nameField, "\"" + index.ShortName +
                                  "\" is not a column name: a letter first, then letters, "
                                  "digits and underscores");
    } else if (Lowered(index.ShortName) == "id") {
        faults.Add(nameField, "\"id\" names the cases' own column in a file of cases");
    }
    for (std::size_t j = 0; j < profile.Indexes.size(); ++j) {
        const std::string other = Lowered(profile.Indexes[j].ShortName);
        const std::string otherField = "Indexes[" + std::to_string(j) + "].ShortName";
        if (j < i && other == Lowered(index.ShortName)) {
            faults.Add(nameField, "\"" + index.ShortName + "\" is also " + otherField + " (\"" +
                                      profile.Indexes[j].ShortName +
                                      "\"), and a file of cases names its columns in any case");
        }
        for (const std::string& suffix : IndexValueSuffixes) {
            if (j != i && !suffix.empty() && other + suffix == Lowered(index.ShortName)) {
                faults.Add(nameField, "\"" + index.ShortName + "\" names a value column of " +
                                          otherField + " in a file of cases");
            }
        }
    }

    const ScoreRange& range = index.Range;
    for (const auto& [bound, name] : {std::pair{range.Lower, "Lower"}, {range.Upper, "Upper"}}) {
        if (bound < LowestTypedBound || bound > HighestTypedBound) {
            faults.Add(at + "Range." + name,
                       std::to_string(bound) + " takes more characters than the " +
                           std::to_string(MaxScoreLength) + " a score field holds");
        }
    }
    if (range.Lower >= range.Upper) {
        faults.Add(at + "Range", "the lower bound " + std::to_string(range.Lower) +
                                     " is not below the upper bound " +
                                     std::to_string(range.Upper));
    }
    const std::string sentenceField = at + "Range.RangeSentence";
    CheckStated(faults, sentenceField, range.RangeSentence);
    const std::string bounds = std::to_string(range.Lower) + " to " + std::to_string(range.Upper);
    if (!StatesNumbers(range.RangeSentence, bounds)) {
        faults.Add(sentenceField, "does not state the range's bounds, \"" + bounds + "\"");
    }

    if (!(index.Reliability > 0 && index.Reliability < 1)) {
        faults.Add(at + "Reliability",
                   NumberText(index.Reliability) + "; a reliability lies strictly between 0 and 1");
    }
}

}  // namespace

std::vector<ProfileFault> ProfileFaults(const ScaleProfile& profile) {
    Faults faults;
    CheckStated(faults, "ProgramTitle", profile.ProgramTitle);
    CheckStated(faults, "EntriesFileName", profile.EntriesFileName);
    if (profile.EntriesFileName.find('/') != std::string::npos || profile.EntriesFileName == "." ||
        profile.EntriesFileName == "..") {
        faults.Add("EntriesFileName", "\"" + profile.EntriesFileName +
                                          "\" is not a file's name within the program's folder");
    }
    CheckText(faults, "Description", profile.Description);
    const int count = profile.FieldCount();
    if (count < 1 || count > WorksheetFieldCount) {
        faults.Add("Indexes", "holds " + std::to_string(count) +
                                  " indexes; the worksheet has a row for each of 1 to " +
                                  std::to_string(WorksheetFieldCount));
    }
    for (std::size_t i = 0; i < profile.Indexes.size(); ++i) {
        CheckIndex(faults, profile, i);
    }
    for (std::size_t i = 0; i < profile.CitationLines.size(); ++i) {
        CheckText(faults, "CitationLines[" + std::to_string(i) + "]", profile.CitationLines[i]);
    }
    if (!std::isfinite(profile.Mean)) {
        faults.Add("Mean", NumberText(profile.Mean) + "; the scale's mean is a finite number");
    }
    if (!(profile.StandardDeviation > 0 && std::isfinite(profile.StandardDeviation))) {
        faults.Add("StandardDeviation", NumberText(profile.StandardDeviation) +
                                            "; a standard deviation is a positive number");
    }
    if (!(profile.ZValue > 0 && std::isfinite(profile.ZValue))) {
        faults.Add("ZValue", NumberText(profile.ZValue) +
                                 "; the confidence limits' deviate is a positive number");
    }
    return faults.Take();
}

bool TellProfileFaults(const ScaleProfile& profile, const std::string& programName,
                       std::ostream& errors) {
    const std::vector<ProfileFault> faults = ProfileFaults(profile);
    for (const ProfileFault& fault : faults) {
        errors << programName << ": profile field " << fault.Field << ": " << fault.Message << '\n';
    }
    return !faults.empty();
}
