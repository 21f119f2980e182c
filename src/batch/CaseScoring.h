#pragma once
// One case scored without the window, as Compute scores it: the five texts checked in the
// worksheet's order by the worksheet's own routines (their messages recorded instead of
// shown in a box), then the limits and ranks, and their text in the report's rounding.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Prompts.h"
#include "scale_profile/ScaleProfile.h"
#include "scoring/ScoreComputation.h"

// The indexes' short names in the worksheet's order ("VCI", ..., "FSIQ"), by which a file's
// header names its columns and the output names its fields.
using IndexNames = std::array<std::string, ScoreFieldCount>;

// A Prompts that shows nothing and keeps the text of every box it was asked to show, so
// that the command line tells the very words the worksheet's box would. Nothing is ever
// confirmed and no file is chosen.
class RecordingPrompts : public Prompts {
public:
    void Warning(const std::string& message) override { Messages.push_back(message); }
    bool Confirm(const std::string& message) override;
    void Beep() override {}
    std::optional<std::string> ChooseSaveFileName(const std::string& proposedName,
                                                  const std::string& filter) override;

    std::vector<std::string> Messages;

protected:
    void ShowErrorBox(const std::string& message) override { Messages.push_back(message); }
};

// A box's message on one line: its line breaks (a carriage return, one or more) become one
// space each run.
std::string MessageOnOneLine(const std::string& message);

// The field (0-based) whose text failed and the message the worksheet shows for it.
struct CaseFault {
    int Field = 0;
    std::string Message;
};

// Checks the five texts as Compute does, stopping at the first that fails.
std::variant<ScoreArray, CaseFault> CheckCaseScores(
    const std::array<std::string, ScoreFieldCount>& texts, const ScaleProfile& profile,
    char decimalSeparator);

// How the numbers of a result are written for the files: the report's rounding and digits
// with a decimal point, or the shortest text that reads back to the same double.
enum class NumberStyle { Rounded, Unrounded };

// The six values of one index, in the report's order, each as text.
std::array<std::string, 6> IndexValueTexts(const IndexResult& result, NumberStyle style);

// The limits and ranks of valid scores, kept by each field's exact score: a score met
// again costs a look-up and gives the same bits. The kept text of each index is made by
// `fragment` once per score. The store is emptied when it grows past a bound, so memory
// stays flat whatever the number of cases.
class CaseScorer {
public:
    using Fragment = std::string (*)(int field, const IndexResult& result, NumberStyle style,
                                     const IndexNames& names);

    CaseScorer(const ScaleProfile& profile, NumberStyle style, Fragment fragment);

    struct Scored {
        ResultArray Results;
        std::array<const std::string*, ScoreFieldCount> Fragments{};
        std::vector<std::string> Notices;  // boxes the integration showed ("Too many steps")
    };

    // Valid only until the next call.
    const Scored& Score(const ScoreArray& scores);

private:
    struct Kept {
        IndexResult Result;
        std::string Text;
    };
    static constexpr std::size_t KeptPerField = 1 << 16;  // entries before the store empties

    const ScaleProfile& m_profile;
    const IndexNames& m_names;
    NumberStyle m_style;
    Fragment m_fragment;
    std::array<std::unordered_map<std::uint64_t, Kept>, ScoreFieldCount> m_kept;
    std::array<std::string, ScoreFieldCount> m_unkept;  // results that showed a box
    Scored m_scored;
};

// The CSV output: header, and one index's fields after a comma each.
std::string CsvHeader(const IndexNames& names);
std::string CsvIndexFragment(int field, const IndexResult& result, NumberStyle style,
                             const IndexNames& names);
// A field as RFC 4180 writes it: quoted where it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// The JSON Lines output: one index's members after a comma each, and a string literal.
std::string JsonIndexFragment(int field, const IndexResult& result, NumberStyle style,
                              const IndexNames& names);
std::string JsonString(const std::string& text);
