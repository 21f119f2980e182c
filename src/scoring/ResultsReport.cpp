/*
 * Builds the results report as a list of text lines, ready for a caller to show or write out;
 * nothing here prints. resultsReportLines sets the order from top to bottom: title, case and
 * notes, citation, column headings, then a row for each result. Each row's label passes through
 * indexName, which trims the field label, and reportRowLabel, which pads it so that the figures
 * line up. Widths are counted in UTF-8 characters rather than bytes, so accented names keep the
 * columns straight.
 */
#include "scoring/ResultsReport.h"

#include <cmath>

#include "platform/NumberFormat.h"
#include "scoring/NotesLines.h"
#include "scoring/Utf8Characters.h"

namespace {

const std::string Separator(ReportColumns, '-');
const std::string Rule = " " + std::string(ReportColumns - 1, '_');
// The headings name the profile's confidence level, two digits, in the columns the 95 of the
// programs' own reports takes.
std::string columnHeader(int confidencePercent) {
    const std::string percent = std::to_string(confidencePercent);
    return "  Index                             Score  (" + percent +
           "% CI on score)          PR       (   " + percent + "% CI on PR   )     ";
}
const std::string ColumnUnderline =
    " " + std::string(32, '_') + "   " + std::string(24, '_') + "    " + std::string(37, '_');

// With neither a case name nor notes this adds nothing. Otherwise the block ends in one blank
// line, added after the case line only when no notes follow to bring their own.
void appendNotesBlock(std::vector<std::string>& lines, const ReportInput& input) {
    const std::vector<std::string> notesLines = reportNotesLines(
        input.notes, input.shownNotesLines, reportNotesColumns(input.notesCaption));
    if (!input.caseName.empty()) {
        lines.push_back(reportCaseLine(input.caseName));
        if (notesLines.empty()) {
            lines.emplace_back(" ");
        }
    }
    if (notesLines.empty()) {
        return;
    }
    lines.push_back(" " + input.notesCaption + " " + notesLines.front());
    // The later lines stand under the first one's text, past " " + caption + " ".
    const std::string indent(utf8CharacterCount(input.notesCaption) + 2, ' ');
    for (std::size_t i = 1; i < notesLines.size(); ++i) {
        lines.push_back(indent + notesLines[i]);
    }
    lines.emplace_back(" ");
}

}  // namespace

std::string reportCaseLine(const std::string& caseName) {
    const std::string heading = " Case: ";
    std::string name = caseName;
    // Control bytes, line feeds and tabs among them, become blanks so that the name stays on one
    // line. The cast matters where char is signed: without it the bytes of a multibyte character
    // would be negative and be blanked too.
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    const std::size_t room = ReportColumns - heading.size();
    if (utf8CharacterCount(name) > room) {
        // Three characters are given up for the dots, so a cut name fills the room exactly; one
        // that just fits is left whole.
        name = name.substr(0, utf8PrefixBytes(name, room - 3)) + "...";
    }
    return heading + name;
}

std::size_t reportNotesColumns(const std::string& notesCaption) {
    const std::size_t heading = utf8CharacterCount(notesCaption) + 2;
    // The min leaves at least one column for text under a very long caption and keeps the unsigned
    // subtraction from wrapping round. A six-character caption takes eight columns with its two
    // blanks.
    return ReportColumns - std::min(heading, ReportColumns - 1);
}

std::string indexName(const std::string& fieldLabel) {
    // Without " score" in the label, find gives npos and substr takes it all. "Verbal score:" and
    // "Verbal:" both end as "Verbal".
    std::string name = fieldLabel.substr(0, fieldLabel.find(" score"));
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) {
        name.pop_back();
    }
    return name;
}

std::string reportRowLabel(const std::string& fieldLabel) {
    std::string label = indexName(fieldLabel);
    // Blanks up to the column's width in characters, a character of several bytes counted once.
    const std::size_t characters = utf8CharacterCount(label);
    // A label wider than the column is not cut, so it pushes its row's figures to the right.
    if (characters < ReportLabelWidth) {
        label.append(ReportLabelWidth - characters, ' ');
    }
    return label;
}

std::string reportRow(const std::string& rowLabel, const IndexResult& result,
                      char decimalSeparator) {
    const auto whole = [&](double value, int width) {
        return formatFixed(value, width, 0, decimalSeparator);
    };
    const auto hundredths = [&](double value, int width) {
        return formatFixed(value, width, 2, decimalSeparator);
    };
    // A score not given (a file's case scored without it): the label alone.
    if (std::isnan(result.score)) {
        return "  " + rowLabel + ":";
    }
    return "  " + rowLabel + ": " + whole(result.score, 6) + "     ( " +
           whole(result.lowerLimit, 3) + " to " + whole(result.upperLimit, 3) + " )   " +
           hundredths(result.percentileRank, 13) + "     ( " + hundredths(result.lowerLimitPr, 6) +
           " to " + hundredths(result.upperLimitPr, 6) + " )";
}

std::vector<std::string> resultsReportLines(const ReportInput& input) {
    const ScaleProfile& profile = input.profile;
    std::vector<std::string> lines;
    if (input.viewerHoldsLines) {
        lines.push_back(Separator);
    }
    lines.emplace_back();
    lines.push_back(profile.programTitle);
    lines.emplace_back();
    appendNotesBlock(lines, input);
    lines.emplace_back(" THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
    // A citation of fewer than three lines leaves the rest empty, and they are not printed.
    for (const std::string& line : profile.citationLines) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    lines.emplace_back();
    lines.emplace_back(" OUTPUTS:");
    lines.push_back(Rule);
    lines.push_back(columnHeader(profile.confidencePercent));
    lines.push_back(ColumnUnderline);
    lines.emplace_back();
    // Results and indexes are matched by position, so there must be no more results than the
    // profile has indexes.
    for (std::size_t i = 0; i < input.results.size(); ++i) {
        const BatteryIndex& index = profile.indexes[i];
        if (index.setApartInReport) {
            lines.emplace_back();
        }
        lines.push_back(
            reportRow(reportRowLabel(index.fieldLabel), input.results[i], input.decimalSeparator));
    }
    lines.push_back(Rule);
    lines.emplace_back();
    lines.emplace_back(" ");
    lines.emplace_back(" ");
    return lines;
}
