#include "batch/CaseScoring.h"

#include <bit>
#include <charconv>
#include <string_view>

#include "platform/NumberFormat.h"
#include "scoring/EntryChecking.h"

namespace {

constexpr int WholeDecimals = 0;  // the report's "%6.0f" and "%3.0f": score and limits
constexpr int RankDecimals = 2;   // the report's "%13.2f" and "%6.2f": the ranks

std::string ShortestText(double value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

const std::array<std::string, 6> ValueSuffixes = {"",    "_lower",    "_upper",
                                                  "_pr", "_lower_pr", "_upper_pr"};

}  // namespace

bool RecordingPrompts::Confirm(const std::string& message) {
    Messages.push_back(message);
    return false;
}

std::optional<std::string> RecordingPrompts::ChooseSaveFileName(const std::string& /*proposedName*/,
                                                                const std::string& /*filter*/) {
    return std::nullopt;
}

std::string MessageOnOneLine(const std::string& message) {
    std::string line;
    line.reserve(message.size());
    for (const char c : message) {
        if (c != '\r') {
            line += c;
        } else if (line.empty() || line.back() != ' ') {
            line += ' ';
        }
    }
    return line;
}

std::variant<ScoreArray, CaseFault> CheckCaseScores(
    const std::array<std::string, ScoreFieldCount>& texts, const ScaleProfile& profile,
    char decimalSeparator) {
    RecordingPrompts prompts;
    // The captions of the worksheet's labels, which the messages quote.
    const auto validated =
        ValidateScoreFields(texts, profile.FieldLabels, profile, prompts, decimalSeparator);
    const auto* rejected = std::get_if<RejectedField>(&validated);
    // A score field takes no more than its six characters: a longer score is refused at its
    // place in the worksheet's order, with the field's own message. Blanks around it are the
    // file's layout, not typed.
    for (int i = 0; i < ScoreFieldCount && (rejected == nullptr || i < rejected->Index); ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i)];
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        const std::string_view typed = first == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(text).substr(first, last - first + 1);
        if (IsLongerThanScoreField(typed)) {
            RecordingPrompts lengthPrompts;
            LimitInputLength(std::string(typed), lengthPrompts);
            return CaseFault{i, lengthPrompts.Messages.front()};
        }
    }
    if (rejected != nullptr) {
        return CaseFault{rejected->Index,
                         prompts.Messages.empty() ? std::string() : prompts.Messages.front()};
    }
    return std::get<ScoreArray>(validated);
}

std::array<std::string, 6> IndexValueTexts(const IndexResult& result, NumberStyle style) {
    const std::array<double, 6> values = {result.Score,        result.LowerLimit,
                                          result.UpperLimit,   result.PercentileRank,
                                          result.LowerLimitPR, result.UpperLimitPR};
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (style == NumberStyle::Unrounded) {
            texts[i] = ShortestText(values[i]);
        } else {
            texts[i] = FormatFixed(values[i], 0, i < 3 ? WholeDecimals : RankDecimals, '.');
        }
    }
    return texts;
}

CaseScorer::CaseScorer(const ScaleProfile& profile, NumberStyle style, Fragment fragment)
    : m_profile(profile), m_names(profile.IndexShortNames), m_style(style), m_fragment(fragment) {}

const CaseScorer::Scored& CaseScorer::Score(const ScoreArray& scores) {
    m_scored.Notices.clear();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int field = static_cast<int>(i);
        auto& kept = m_kept[i];
        const auto key = std::bit_cast<std::uint64_t>(scores[i]);
        if (const auto found = kept.find(key); found != kept.end()) {
            m_scored.Results[i] = found->second.Result;
            m_scored.Fragments[i] = &found->second.Text;
            continue;
        }
        RecordingPrompts prompts;
        const IndexResult result =
            ComputeIndexResult(scores[i], m_profile.Reliabilities[i], m_profile, prompts);
        m_scored.Results[i] = result;
        if (!prompts.Messages.empty()) {
            // A result that showed a box is not kept: each case it recurs in shows it again.
            m_scored.Notices.insert(m_scored.Notices.end(), prompts.Messages.begin(),
                                    prompts.Messages.end());
            m_unkept[i] = m_fragment(field, result, m_style, m_names);
            m_scored.Fragments[i] = &m_unkept[i];
            continue;
        }
        if (kept.size() >= KeptPerField) {
            kept.clear();
        }
        const auto placed =
            kept.emplace(key, Kept{result, m_fragment(field, result, m_style, m_names)});
        m_scored.Fragments[i] = &placed.first->second.Text;
    }
    return m_scored;
}

std::string CsvHeader(const IndexNames& names) {
    std::string header = "id";
    for (const std::string& name : names) {
        for (const std::string& suffix : ValueSuffixes) {
            header += ',' + CsvField(name + suffix);
        }
    }
    return header;
}

std::string CsvIndexFragment(int /*field*/, const IndexResult& result, NumberStyle style,
                             const IndexNames& /*names*/) {
    std::string fragment;
    for (const std::string& text : IndexValueTexts(result, style)) {
        fragment += ',';
        fragment += text;
    }
    return fragment;
}

std::string CsvField(const std::string& text) {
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

std::string JsonIndexFragment(int field, const IndexResult& result, NumberStyle style,
                              const IndexNames& names) {
    const std::array<std::string, 6> texts = IndexValueTexts(result, style);
    std::string fragment;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        fragment += ',';
        fragment += JsonString(names[static_cast<std::size_t>(field)] + ValueSuffixes[i]);
        fragment += ':';
        fragment += texts[i];
    }
    return fragment;
}

std::string JsonString(const std::string& text) {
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
