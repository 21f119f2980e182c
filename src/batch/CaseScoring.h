#pragma once
// One case scored without the window, as Compute scores it: the profile's texts checked in
// the worksheet's order by the worksheet's own checks, which return the words its box would
// show, then the limits and ranks, and their text in the report's rounding.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "scale_profile/ScaleProfile.h"
#include "scoring/ScoreComputation.h"

// The indexes' short names in the worksheet's order ("VCI", ..., "FSIQ"), by which a file's
// header names its columns and the output names its fields.
using IndexNames = std::vector<std::string>;
IndexNames shortNamesOf(const ScaleProfile& profile);

// A case's texts checked: the scores when every field passed, else every field's fault in
// the worksheet's order. Each field is checked as Compute checks it, and then by the
// six-character rule, whose message names the field and its text.
struct CheckedCase {
    ScoreArray scores;
    std::vector<FieldFault> faults;
};

// Whether a case may lack some of its scores: an empty text or "NA" (in any case) then
// stands for a score not given, held as a quiet NaN in the scores, whose index is not scored.
// A case lacking every score is refused all the same.
enum class MissingScores { Refused, Allowed };

// Checks the texts, a text for each of the profile's fields, a missing one counting as empty.
CheckedCase checkEveryCaseScore(const std::vector<std::string>& texts, const ScaleProfile& profile,
                                char decimalSeparator,
                                MissingScores missing = MissingScores::Refused);

// The same into `checked`, whose storage a file's rows use again, one after another.
void checkEveryCaseScore(const std::vector<std::string>& texts, const ScaleProfile& profile,
                         char decimalSeparator, MissingScores missing, CheckedCase& checked);

// Whether a score of checkEveryCaseScore's stands for one not given.
bool isMissingScore(double score);

// Checks the texts as checkEveryCaseScore does, and gives the first fault: the one the
// worksheet's Compute would show.
std::variant<ScoreArray, FieldFault> checkCaseScores(const std::vector<std::string>& texts,
                                                     const ScaleProfile& profile,
                                                     char decimalSeparator);

// How the numbers of a result are written for the files: the report's rounding and digits
// with a decimal point, or the shortest text that reads back to the same double.
enum class NumberStyle { Rounded, Unrounded };

// The six values of one index, in the report's order, each as text; empty texts for an
// index whose score was not given (its values NaN).
std::array<std::string, 6> indexValueTexts(const IndexResult& result, NumberStyle style);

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
        ResultArray results;
        std::vector<const std::string*> fragments;
        std::vector<std::string> notices;  // of integrations that did not settle
    };

    // Valid only until the next call.
    const Scored& score(const ScoreArray& scores);

    // After score(): the texts its scores were read from, each kept with its result, so that
    // a later case of the same texts needs neither their reading nor their checks. A score
    // told of with a notice, or not given, is not kept.
    void rememberTexts(const std::vector<std::string>& texts);

    // The case of these texts when each is one rememberTexts kept, else null: a text read
    // once reads the same, and passed the same checks. Valid only until the next call.
    const Scored* scoreKnownTexts(const std::vector<std::string>& texts);

private:
    struct Kept {
        IndexResult result;
        std::string text;
    };
    static constexpr std::size_t KeptPerField = 1 << 16;  // entries before the store empties

    const ScaleProfile& m_profile;
    IndexNames m_names;
    NumberStyle m_style;
    Fragment m_fragment;
    std::vector<std::unordered_map<std::uint64_t, Kept>> m_kept;  // one for each field
    // The texts read into kept scores, for each field, emptied with its store: a valid
    // score's text is at most six characters of ASCII, held with its length in one number,
    // and found by open addressing, as a file's rows look them up five times a row.
    class TextTable {
    public:
        static std::optional<std::uint64_t> keyOf(const std::string& text);
        const Kept* find(std::uint64_t key) const;
        void insert(std::uint64_t key, const Kept* kept);
        void clear();
        std::size_t size() const { return m_size; }

    private:
        struct Slot {
            std::uint64_t key = 0;  // 0: empty, as no text of a score is
            const Kept* kept = nullptr;
        };
        std::vector<Slot> m_slots;
        std::size_t m_size = 0;
    };
    std::vector<TextTable> m_byText;
    std::vector<const Kept*> m_last;     // the last case's entry of each field, or null
    std::vector<std::string> m_unkept;   // results told of with a notice, one for each field
    std::vector<std::string> m_missing;  // the text of each field whose score was not given
    Scored m_scored;
};

// The CSV output: header, and one index's fields after a comma each.
std::string csvHeader(const IndexNames& names);
std::string csvIndexFragment(int field, const IndexResult& result, NumberStyle style,
                             const IndexNames& names);
// A field as RFC 4180 writes it: quoted where it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// The JSON Lines output: one index's members after a comma each, and a string literal.
std::string jsonIndexFragment(int field, const IndexResult& result, NumberStyle style,
                              const IndexNames& names);
std::string jsonString(const std::string& text);
