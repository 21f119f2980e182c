#include "scoring/ResultsReport.h"

#include "platform/NumberFormat.h"
#include "scoring/NotesLines.h"
#include "scoring/Utf8Characters.h"

namespace {

const std::string Separator(ReportColumns, '-');
const std::string Rule = " " + std::string(ReportColumns - 1, '_');
const std::string ColumnHeader =
    "  Index                             Score  (95% CI on score)          PR       "
    "(   95% CI on PR   )     ";
const std::string ColumnUnderline =
    " " + std::string(32, '_') + "   " + std::string(24, '_') + "    " + std::string(37, '_');

void AppendNotesBlock(std::vector<std::string>& lines, const ReportInput& input) {
    const std::vector<std::string> notesLines = ReportNotesLines(
        input.Notes, input.ShownNotesLines, ReportNotesColumns(input.NotesCaption));
    if (notesLines.empty()) {
        return;
    }
    lines.push_back(" " + input.NotesCaption + " " + notesLines.front());
    // The later lines stand under the first one's text, past " " + caption + " ".
    const std::string indent(Utf8CharacterCount(input.NotesCaption) + 2, ' ');
    for (std::size_t i = 1; i < notesLines.size(); ++i) {
        lines.push_back(indent + notesLines[i]);
    }
    lines.emplace_back(" ");
}

}  // namespace

std::size_t ReportNotesColumns(const std::string& notesCaption) {
    const std::size_t heading = Utf8CharacterCount(notesCaption) + 2;
    return ReportColumns - std::min(heading, ReportColumns - 1);
}

std::string ReportRowLabel(const std::string& fieldLabel) {
    std::string label = fieldLabel.substr(0, fieldLabel.find(" score"));
    // Blanks up to the column's width in characters, a character of several bytes counted once.
    const std::size_t characters = Utf8CharacterCount(label);
    if (characters < ReportLabelWidth) {
        label.append(ReportLabelWidth - characters, ' ');
    }
    return label;
}

std::string ReportRow(const std::string& rowLabel, const IndexResult& result,
                      char decimalSeparator) {
    const auto whole = [&](double value, int width) {
        return FormatFixed(value, width, 0, decimalSeparator);
    };
    const auto hundredths = [&](double value, int width) {
        return FormatFixed(value, width, 2, decimalSeparator);
    };
    return "  " + rowLabel + ": " + whole(result.Score, 6) + "     ( " +
           whole(result.LowerLimit, 3) + " to " + whole(result.UpperLimit, 3) + " )   " +
           hundredths(result.PercentileRank, 13) + "     ( " + hundredths(result.LowerLimitPR, 6) +
           " to " + hundredths(result.UpperLimitPR, 6) + " )";
}

std::vector<std::string> ResultsReportLines(const ReportInput& input) {
    const ScaleProfile& profile = input.Profile;
    std::vector<std::string> lines;
    if (input.ViewerHoldsLines) {
        lines.push_back(Separator);
    }
    lines.emplace_back();
    lines.push_back(profile.ProgramTitle);
    lines.emplace_back();
    AppendNotesBlock(lines, input);
    lines.emplace_back(" THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
    lines.insert(lines.end(), profile.CitationLines.begin(), profile.CitationLines.end());
    lines.emplace_back();
    lines.emplace_back(" OUTPUTS:");
    lines.push_back(Rule);
    lines.push_back(ColumnHeader);
    lines.push_back(ColumnUnderline);
    lines.emplace_back();
    for (std::size_t i = 0; i < input.Results.size(); ++i) {
        const BatteryIndex& index = profile.Indexes[i];
        if (index.SetApartInReport) {
            lines.emplace_back();
        }
        lines.push_back(
            ReportRow(ReportRowLabel(index.FieldLabel), input.Results[i], input.DecimalSeparator));
    }
    lines.push_back(Rule);
    lines.emplace_back();
    lines.emplace_back(" ");
    lines.emplace_back(" ");
    return lines;
}
