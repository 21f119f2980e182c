/*
 * Takes one case from its typed texts to output text: the texts are checked into doubles, each
 * score gets its limits and ranks, and each index's result becomes a CSV or JSON fragment that
 * begins with a comma. CaseScorer stores results by the score's exact bits and can tie the texts
 * themselves to stored results, so a repeated row skips both checking and computing. For that,
 * rememberTexts has to follow score for the same case. Both score and scoreKnownTexts write into
 * the one m_scored, overwriting the case before.
 */
#include "batch/CaseScoring.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/NumberFormat.h"
#include "scoring/EntryChecking.h"

namespace {

constexpr int WholeDecimals = 0;  // the report's "%6.0f" and "%3.0f": score and limits
constexpr int RankDecimals = 2;   // the report's "%13.2f" and "%6.2f": the ranks

// A score not given: nothing but blanks, or "NA" as R and pandas write it.
bool isNotGiven(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return true;
    }
    const std::string_view word =
        std::string_view(text).substr(first, text.find_last_not_of(" \t") - first + 1);
    return word.size() == 2 && (word[0] == 'N' || word[0] == 'n') &&
           (word[1] == 'A' || word[1] == 'a');
}

// The result of an index whose score was not given: every value NaN.
IndexResult notGivenResult() {
    const double none = std::numeric_limits<double>::quiet_NaN();
    return IndexResult{none, none, none, none, none, none};
}

// Without a precision, to_chars picks the fewest digits that read back to the same double. Such a
// text has at most 24 characters, so 32 suffice.
std::string shortestText(double value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

}  // namespace

IndexNames shortNamesOf(const ScaleProfile& profile) {
    IndexNames names;
    for (const BatteryIndex& index : profile.indexes) {
        names.push_back(index.shortName);
    }
    return names;
}

bool isMissingScore(double score) {
    return std::isnan(score);
}

CheckedCase checkEveryCaseScore(const std::vector<std::string>& texts, const ScaleProfile& profile,
                                char decimalSeparator, MissingScores missing) {
    CheckedCase checked;
    checkEveryCaseScore(texts, profile, decimalSeparator, missing, checked);
    return checked;
}

// The scores line up with the profile's fields only while faults is empty: a refused field adds a
// fault and no score, so the scores after it move up one place.
void checkEveryCaseScore(const std::vector<std::string>& texts, const ScaleProfile& profile,
                         char decimalSeparator, MissingScores missing, CheckedCase& checked) {
    static const std::string empty;
    checked.scores.clear();
    checked.faults.clear();
    checked.scores.reserve(profile.indexes.size());
    std::size_t given = 0;
    for (std::size_t field = 0; field < profile.indexes.size(); ++field) {
        const std::string& text = field < texts.size() ? texts[field] : empty;
        if (missing == MissingScores::Allowed && isNotGiven(text)) {
            checked.scores.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        // Counted before the check, so a case of one bad text and four "NA" gets that one fault,
        // not a fault for each field.
        ++given;
        auto score = checkScoreField(field, text, profile, decimalSeparator);
        if (auto* fault = std::get_if<FieldFault>(&score)) {
            checked.faults.push_back(std::move(*fault));
            continue;
        }
        // A score field takes no more than its six characters: a longer score that reads is
        // refused with the field's own rule, and with its caption and text, as the box that
        // shows the rule names neither. Blanks around it are the file's layout, not typed.
        const std::size_t first = text.find_first_not_of(' ');
        const std::string typed = first == std::string::npos
                                      ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
        if (std::optional<std::string> tooLong = checkScoreLength(typed)) {
            checked.faults.push_back(
                FieldFault{static_cast<int>(field),
                           fieldTextMessage(profile.indexes[field].fieldLabel, typed, *tooLong)});
            continue;
        }
        checked.scores.push_back(std::get<double>(score));
    }
    // Under Refused each field counts as given, so for a profile with at least one index the
    // second pass does not come here again.
    if (given == 0) {
        // No score at all: refused as the worksheet refuses it.
        checkEveryCaseScore(texts, profile, decimalSeparator, MissingScores::Refused, checked);
    }
}

std::variant<ScoreArray, FieldFault> checkCaseScores(const std::vector<std::string>& texts,
                                                     const ScaleProfile& profile,
                                                     char decimalSeparator) {
    CheckedCase checked = checkEveryCaseScore(texts, profile, decimalSeparator);
    if (!checked.faults.empty()) {
        return std::move(checked.faults.front());
    }
    return std::move(checked.scores);
}

std::array<std::string, 6> indexValueTexts(const IndexResult& result, NumberStyle style) {
    const std::array<double, 6> values = {result.score,        result.lowerLimit,
                                          result.upperLimit,   result.percentileRank,
                                          result.lowerLimitPr, result.upperLimitPr};
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (isMissingScore(values[i])) {
            continue;
        }
        if (style == NumberStyle::Unrounded) {
            texts[i] = shortestText(values[i]);
        } else {
            // The point is fixed, whatever separator the texts were read with: these texts go
            // unquoted into CSV, where a comma would split the cell, and into JSON, whose numbers
            // take a point.
            texts[i] = formatFixed(values[i], 0, i < 3 ? WholeDecimals : RankDecimals, '.');
        }
    }
    return texts;
}

// The profile is held by reference: it must outlive the scorer and keep its indexes, as the
// per-field lists get their sizes here.
CaseScorer::CaseScorer(const ScaleProfile& profile, NumberStyle style, Fragment fragment)
    : m_profile(profile),
      m_names(shortNamesOf(profile)),
      m_style(style),
      m_fragment(fragment),
      m_kept(profile.indexes.size()),
      m_unkept(profile.indexes.size()) {
    m_scored.results.resize(profile.indexes.size());
    m_scored.fragments.resize(profile.indexes.size());
    m_byText.resize(profile.indexes.size());
    m_last.resize(profile.indexes.size());
    for (std::size_t i = 0; i < profile.indexes.size(); ++i) {
        m_missing.push_back(m_fragment(static_cast<int>(i), notGivenResult(), m_style, m_names));
    }
}

// A field's fragment points into m_missing, m_kept or m_unkept. The scores must be one for each
// index, in the profile's order; positions are not checked.
const CaseScorer::Scored& CaseScorer::score(const ScoreArray& scores) {
    m_scored.notices.clear();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int field = static_cast<int>(i);
        // Nulled first, so that a field not given, or told of with a notice, leaves no earlier
        // case's entry for rememberTexts to tie this text to.
        m_last[i] = nullptr;
        if (isMissingScore(scores[i])) {
            m_scored.results[i] = notGivenResult();
            m_scored.fragments[i] = &m_missing[i];
            continue;
        }
        auto& kept = m_kept[i];
        const auto key = std::bit_cast<std::uint64_t>(scores[i]);
        if (const auto found = kept.find(key); found != kept.end()) {
            m_scored.results[i] = found->second.result;
            m_scored.fragments[i] = &found->second.text;
            m_last[i] = &found->second;
            continue;
        }
        ComputedIndex computed =
            computeIndexResult(scores[i], m_profile.indexes[i].reliability, m_profile);
        const IndexResult& result = computed.result;
        m_scored.results[i] = result;
        if (!computed.notices.empty()) {
            // A result told of with a notice is not kept: each case it recurs in tells it again.
            m_scored.notices.insert(m_scored.notices.end(), computed.notices.begin(),
                                    computed.notices.end());
            m_unkept[i] = m_fragment(field, result, m_style, m_names);
            m_scored.fragments[i] = &m_unkept[i];
            continue;
        }
        // The text table points into this map's entries, so the two are emptied together or it
        // would hand out dangling pointers. Other fields' stores are untouched, so fragments
        // already set for this case stay valid. The 65,537th different score empties the store and
        // becomes its first entry.
        if (kept.size() >= KeptPerField) {
            kept.clear();
            m_byText[i].clear();
        }
        // An unordered_map does not move its elements when it grows, so pointers to this entry
        // hold until the clear above.
        const auto placed =
            kept.emplace(key, Kept{result, m_fragment(field, result, m_style, m_names)});
        m_scored.fragments[i] = &placed.first->second.text;
        m_last[i] = &placed.first->second;
    }
    return m_scored;
}

// The length goes in front of the bytes: "100" gives 0x03313030. Seven characters and the length
// fill the 64 bits; an eighth would push the length out. As the length is at least 1, no key is 0,
// the mark of an empty slot.
std::optional<std::uint64_t> CaseScorer::TextTable::keyOf(const std::string& text) {
    if (text.empty() || text.size() > 7) {
        return std::nullopt;
    }
    std::uint64_t key = text.size();
    for (const char c : text) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

const CaseScorer::Kept* CaseScorer::TextTable::find(std::uint64_t key) const {
    if (m_slots.empty()) {
        return nullptr;
    }
    const std::size_t mask = m_slots.size() - 1;
    // The slot count is a power of two, so the mask wraps a position past the end to slot 0. The
    // shift leaves 24 bits of the product, enough for the 131,072 slots that 65,536 texts need.
    for (std::size_t at = (key * 0x9E3779B97F4A7C15U) >> 40 & mask;; at = (at + 1) & mask) {
        if (m_slots[at].key == key) {
            return m_slots[at].kept;
        }
        if (m_slots[at].key == 0) {
            return nullptr;
        }
    }
}

void CaseScorer::TextTable::insert(std::uint64_t key, const Kept* kept) {
    // 64 slots take 32 entries: the 33rd gives 66 > 64 and doubles them to 128. The first insert
    // gives 2 > 0 and makes the 64.
    if (2 * (m_size + 1) > m_slots.size()) {
        // Half full at most, so that every search meets an empty slot soon.
        std::vector<Slot> slots = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, 2 * slots.size()), Slot{});
        m_size = 0;
        for (const Slot& slot : slots) {
            if (slot.key != 0) {
                insert(slot.key, slot.kept);
            }
        }
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = (key * 0x9E3779B97F4A7C15U) >> 40 & mask;; at = (at + 1) & mask) {
        if (m_slots[at].key == key) {
            return;
        }
        if (m_slots[at].key == 0) {
            m_slots[at] = Slot{key, kept};
            ++m_size;
            return;
        }
    }
}

void CaseScorer::TextTable::clear() {
    m_slots.clear();
    m_size = 0;
}

// Reads m_last, which score fills, so the texts must be those of the case just scored. They are
// kept as they stand, blanks included: " 100" and "100" are two entries.
void CaseScorer::rememberTexts(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < m_last.size() && i < texts.size(); ++i) {
        // Bounded as the store is: many texts of one score ("100", "100.0") are few.
        const std::optional<std::uint64_t> key = TextTable::keyOf(texts[i]);
        if (m_last[i] != nullptr && key && m_byText[i].size() < KeptPerField) {
            m_byText[i].insert(*key, m_last[i]);
        }
    }
}

// On null, the fields before the unknown text are already overwritten in m_scored, so the earlier
// case is lost too; checking the texts and calling score sets each field anew. m_last is left as
// it was, so rememberTexts must not follow this call.
const CaseScorer::Scored* CaseScorer::scoreKnownTexts(const std::vector<std::string>& texts) {
    if (texts.size() != m_byText.size()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<std::uint64_t> key = TextTable::keyOf(texts[i]);
        const Kept* kept = key ? m_byText[i].find(*key) : nullptr;
        if (kept == nullptr) {
            return nullptr;
        }
        m_scored.results[i] = kept->result;
        m_scored.fragments[i] = &kept->text;
    }
    m_scored.notices.clear();
    return &m_scored;
}

std::string csvHeader(const IndexNames& names) {
    std::string header = "id";
    for (const std::string& name : names) {
        for (const std::string& suffix : IndexValueSuffixes) {
            header += ',' + csvField(name + suffix);
        }
    }
    return header;
}

// The unused parameters are there to match CaseScorer::Fragment. An index not given yields six
// bare commas, which keeps the later columns in place.
std::string csvIndexFragment(int /*field*/, const IndexResult& result, NumberStyle style,
                             const IndexNames& /*names*/) {
    std::string fragment;
    for (const std::string& text : indexValueTexts(result, style)) {
        fragment += ',';
        fragment += text;
    }
    return fragment;
}

// A semicolon or a tab brings quotes too, as detectDelimiter counts those outside quotes when it
// picks a delimiter. The text a"b becomes "a""b".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",;\t\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::string jsonIndexFragment(int field, const IndexResult& result, NumberStyle style,
                              const IndexNames& names) {
    const std::array<std::string, 6> texts = indexValueTexts(result, style);
    std::string fragment;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        fragment += ',';
        fragment += jsonString(names[static_cast<std::size_t>(field)] + IndexValueSuffixes[i]);
        fragment += ':';
        fragment += texts[i].empty() ? "null" : texts[i];
    }
    return fragment;
}

std::string jsonString(const std::string& text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20) {
            literal += "\\u00";
            literal += Hex[byte >> 4];
            literal += Hex[byte & 0xF];
        } else {
            literal += c;
        }
    }
    return literal + '"';
}
