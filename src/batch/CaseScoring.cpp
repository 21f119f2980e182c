#include "batch/CaseScoring.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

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

}  // namespace

IndexNames ShortNamesOf(const ScaleProfile& profile) {
    IndexNames names;
    for (const BatteryIndex& index : profile.Indexes) {
        names.push_back(index.ShortName);
    }
    return names;
}

std::variant<ScoreArray, FieldFault> CheckCaseScores(const std::vector<std::string>& texts,
                                                     const ScaleProfile& profile,
                                                     char decimalSeparator) {
    auto validated = ValidateScoreFields(texts, profile, decimalSeparator);
    const auto* rejected = std::get_if<FieldFault>(&validated);
    // A score field takes no more than its six characters: a longer score is refused at its
    // place in the worksheet's order, with the field's own message. Blanks around it are the
    // file's layout, not typed.
    const std::size_t checked = std::min(texts.size(), profile.Indexes.size());
    for (std::size_t i = 0;
         i < checked && (rejected == nullptr || i < static_cast<std::size_t>(rejected->Field));
         ++i) {
        const std::string& text = texts[i];
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        const std::string_view typed = first == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(text).substr(first, last - first + 1);
        if (std::optional<std::string> tooLong = CheckScoreLength(typed)) {
            return FieldFault{static_cast<int>(i), std::move(*tooLong)};
        }
    }
    return validated;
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
    : m_profile(profile),
      m_names(ShortNamesOf(profile)),
      m_style(style),
      m_fragment(fragment),
      m_kept(profile.Indexes.size()),
      m_unkept(profile.Indexes.size()) {
    m_scored.Results.resize(profile.Indexes.size());
    m_scored.Fragments.resize(profile.Indexes.size());
}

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
        ComputedIndex computed =
            ComputeIndexResult(scores[i], m_profile.Indexes[i].Reliability, m_profile);
        const IndexResult& result = computed.Result;
        m_scored.Results[i] = result;
        if (!computed.Notices.empty()) {
            // A result told of with a notice is not kept: each case it recurs in tells it again.
            m_scored.Notices.insert(m_scored.Notices.end(), computed.Notices.begin(),
                                    computed.Notices.end());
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
        for (const std::string& suffix : IndexValueSuffixes) {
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
        fragment += JsonString(names[static_cast<std::size_t>(field)] + IndexValueSuffixes[i]);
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
