// The command line gives the viewer's numbers exactly: a table of cases and a few thousand
// random valid ones computed through the worksheet (offscreen, as a user computes them) and
// through the command line's one case (--scores) and file of cases (--batch), compared, for
// the two programs' batteries and for invented ones of 1, 6 and 8 rows from profile files.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <cstdio>
#include <random>
#include <regex>
#include <sstream>

#include "GuiFixture.h"
#include "ProfileTestFiles.h"
#include "batch/BatchScoring.h"
#include "command_line/CommandLine.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"

namespace {

// The six numbers of each table row of one report, as printed.
std::vector<std::string> reportNumbers(const std::string& report) {
    // Takes a whole line of the shape: two blanks, a label up to its colon, then a number with its
    // bounds in brackets, twice. Lines of another shape add nothing. The numbers stay text, so
    // "35.90" and "35.9" would count as different.
    static const std::regex Row(
        R"(^  [^:]+: +(\S+) +\( +(\S+) to +(\S+) \) +(\S+) +\( +(\S+) to +(\S+) \)$)");
    std::vector<std::string> numbers;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, Row)) {
            // match[0] is the whole line; the six groups start at 1.
            for (std::size_t i = 1; i < match.size(); ++i) {
                numbers.push_back(match[i].str());
            }
        }
    }
    return numbers;
}

// The scores stay text so that both ways in read the same characters. The notes reach the one-case
// report but not the batch input, whose rows hold scores alone.
struct Case {
    std::string name;
    std::vector<std::string> scores;
    std::string notes;
};

// compare() leads: it runs the cases through the worksheet, checks each report whole against
// commandLineReport(), then scores the same cases in one batch and checks the numbers picked out
// of the kept reports.
class CommandLineExactnessTest : public GuiFixture {
protected:
    // The viewer's text after the worksheet's Compute of this case, alone in the viewer.
    std::string worksheetReport(const Case& c, bool typed) {
        // A report left in the viewer would stand before the new one, with a line of dashes
        // between them, and the whole-text comparison would fail.
        click("clearResultsButton");
        click("returnButton");
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            QLineEdit* field = scoreField(static_cast<int>(i) + 1);
            // keyClicks() adds to what the field holds, so the score of the case before has to go
            // first. Typing sends one key event per character; setText() below puts the text in at
            // once.
            field->clear();
            if (typed) {
                QTest::keyClicks(field, QString::fromStdString(c.scores[i]));
            } else {
                field->setText(QString::fromStdString(c.scores[i]));
            }
        }
        notesEdit()->setPlainText(QString::fromStdString(c.notes));
        click("computeButton");
        return resultsEdit()->toPlainText().toStdString();
    }

    // The command line's one case.
    static std::string commandLineReport(const ScaleProfile& profile, const Case& c) {
        const auto checked = checkCaseScores(c.scores, profile, '.');
        EXPECT_TRUE(std::holds_alternative<ScoreArray>(checked)) << c.name;
        // std::get below would throw on the other alternative. The failure is already recorded,
        // and the empty text returned here then differs from the worksheet's report.
        if (!std::holds_alternative<ScoreArray>(checked)) {
            return {};
        }
        const ComputedResults computed =
            computeIndexResults(std::get<ScoreArray>(checked), profile);
        EXPECT_TRUE(computed.notices.empty());
        return reportText(profile, computed.results, c.notes, '.');
    }

    // The command line's file of these cases, as CSV: the numbers of each row after its id.
    static std::vector<std::vector<std::string>> commandLineRows(const ScaleProfile& profile,
                                                                 const std::vector<Case>& cases) {
        std::string input;
        for (const Case& c : cases) {
            // The worked example becomes the line "x,100,85,115,70,130". The ids may all be the
            // same because the rows are matched to the cases by their order.
            input += "x";
            for (const std::string& score : c.scores) {
                input += "," + score;
            }
            input += "\n";
        }
        // The stream reads the string's own buffer, so input must stay alive and unchanged until
        // fclose().
        std::FILE* file = fmemopen(input.data(), input.size(), "r");
        std::string output;
        std::ostringstream errors;
        const BatchSettings settings{profile, BatchFormat::Csv, NumberStyle::Rounded,
                                     '.',     "tolvane",        "cases"};
        const bool all = scoreBatch(
            file, settings, [&](const std::string& bytes) { output += bytes; }, errors);
        std::fclose(file);
        EXPECT_TRUE(all);
        EXPECT_EQ(errors.str(), "");
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(output);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            // A plain split at commas: it holds because the id has none and the numbers are asked
            // for with a decimal point.
            for (std::string field; std::getline(split, field, ',');) {
                fields.push_back(field);
            }
            fields.erase(fields.begin());  // the id
            rows.push_back(fields);
        }
        return rows;
    }

    // A failed ASSERT leaves this function but not the test that called it, so the next battery is
    // still compared.
    void compare(const ScaleProfile& profile, const std::vector<Case>& cases, bool typed) {
        start(profile);
        std::vector<std::string> reports;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            reports.push_back(worksheetReport(c, typed));
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            ASSERT_TRUE(prompts.warnings().empty()) << prompts.warnings().front();
            ASSERT_EQ(reports.back(), commandLineReport(profile, c));
        }
        const std::vector<std::vector<std::string>> rows = commandLineRows(profile, cases);
        ASSERT_EQ(rows.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const std::vector<std::string> shown = reportNumbers(reports[i]);
            // Five fields give 30 numbers. Without this count, a pattern that matched no line
            // would compare nothing with nothing if the batch row were empty too.
            ASSERT_EQ(shown.size(), 6U * static_cast<std::size_t>(profile.fieldCount()));
            ASSERT_EQ(rows[i], shown);
        }
    }
};

TEST_F(CommandLineExactnessTest, TableOfCases) {
    const std::string longWords =
        "Seen on a Tuesday morning after a long journey; tired but cooperative throughout, "
        "with breaks after each subtest as the manual allows";
    // The rows with notes repeat the worked example's scores, so the notes alone vary there. The
    // bounds differ from field to field, which is why the lowest row ends in 54 and 45.
    const std::vector<Case> tolvane = {
        {"worked example", {"100", "85", "115", "70", "130"}, ""},
        {"lowest scores", {"50", "50", "50", "54", "45"}, ""},
        {"highest scores", {"150", "150", "150", "150", "155"}, ""},
        {"ties at the last place", {"100.5", "94.5", "99.5", "100.25", "130.5"}, ""},
        {"notes of one line", {"100", "85", "115", "70", "130"}, "abc"},
        {"notes of three lines", {"100", "85", "115", "70", "130"}, "a\nb\n\nc\n"},
        {"notes wrapped at words", {"100", "85", "115", "70", "130"}, longWords},
        {"notes wrapped in a word", {"100", "85", "115", "70", "130"}, std::string(200, 'w')},
        {"notes of another alphabet",
         {"100", "85", "115", "70", "130"},
         "Überprüft am Dienstag: Ärger, Öl, Straße; ǅemal, ελληνικά, 日本語のメモ"},
        {"notes of 250 characters",
         {"100", "85", "115", "70", "130"},
         (longWords + " Follow-up in six weeks with a re-test and/or a parent interview, if "
                      "the family agrees; reading glasses worn throughout the session.")
             .substr(0, 250)},
        {"notes of hyphens, dates, fractions and brackets",
         {"100", "85", "115", "70", "130"},
         "Re-test on 2024-05-01/06-12 (see p. 7); scores 1/2 and 3,5 of the norms [table "
         "B.2], about 10% slower -- well-known fatigue; \"to be re-checked\" - ok!? "
         "$(100) and/or 12 ,5 and 4 /8"},
        {"notes with blanks past a line's end",
         {"100", "85", "115", "70", "130"},
         std::string(84, 'x') + std::string(30, ' ') + "end" + std::string(20, ' ')},
        {"notes with tabs",
         {"100", "85", "115", "70", "130"},
         "a\tbc\tdef\t" + std::string(90, 't')},
        {"notes with accents that join their letter",
         {"100", "85", "115", "70", "130"},
         "Jose\u0301 Mu\u0308ller, Zoe\u0308 and Rene\u0301e, \u1F10\u0300 and Vie\u0323\u0302t; "
         "Jose\u0301 Mu\u0308ller, Zoe\u0308 and Rene\u0301e."},
    };
    compare(tolvaneProfile(), tolvane, true);
    compare(merrowinProfile(),
            {{"worked example", {"100", "85", "115", "70", "130"}, ""},
             {"lowest scores", {"45", "45", "50", "50", "40"}, ""},
             {"highest scores", {"155", "155", "150", "150", "160"}, ""}},
            true);
    // Batteries of 1, 6 and 8 rows from profile files, at 90%, 99% and 95%, on three scales:
    // each at its bounds, at its mean and between.
    for (const char* file : InventedProfileFiles) {
        SCOPED_TRACE(file);
        const ScaleProfile profile = profileFromTestFile(file);
        std::vector<Case> cases(3);
        cases[0].name = "lowest scores";
        cases[1].name = "highest scores";
        cases[2].name = "the mean, and halves";
        for (const BatteryIndex& index : profile.indexes) {
            cases[0].scores.push_back(std::to_string(index.range.lower));
            cases[1].scores.push_back(std::to_string(index.range.upper));
            // The size before the push is the position of this index, so even positions take the
            // mean and odd ones the mean and a half: 100, 100.5, 100 for a mean of 100. The cast
            // drops any fraction of the mean.
            cases[2].scores.push_back(cases[2].scores.size() % 2 == 0
                                          ? std::to_string(static_cast<int>(profile.mean))
                                          : std::to_string(static_cast<int>(profile.mean)) + ".5");
        }
        cases[2].notes = "invented battery";
        compare(profile, cases, true);
    }
}

TEST_F(CommandLineExactnessTest, ThousandsOfRandomValidCases) {
    // A new seed for each run; the trace prints it on a failure, so that the same cases can be
    // drawn again.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Filled completely before the loop below takes addresses into it: a later push_back could
    // move the profiles and leave those pointers dangling.
    std::vector<ScaleProfile> invented;
    for (const char* file : InventedProfileFiles) {
        invented.push_back(profileFromTestFile(file));
    }
    std::vector<std::pair<const ScaleProfile*, int>> profiles = {{&tolvaneProfile(), 1500},
                                                                 {&merrowinProfile(), 1500}};
    for (const ScaleProfile& profile : invented) {
        profiles.emplace_back(&profile, 300);
    }
    for (const auto& [profile, count] : profiles) {
        SCOPED_TRACE(profile->programTitle);
        std::vector<Case> cases;
        for (int n = 0; n < count; ++n) {
            Case c{"case " + std::to_string(n),
                   std::vector<std::string>(static_cast<std::size_t>(profile->fieldCount())), ""};
            const int decimals = n % 3;  // whole, one and two decimals
            for (std::size_t i = 0; i < c.scores.size(); ++i) {
                const ScoreRange& range = profile->indexes[i].range;
                const int scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
                // Draws in units of the last decimal, both ends included: 50 to 150 with two
                // decimals is 5000 to 15000. The bounds themselves can come up, and nothing
                // outside them.
                std::uniform_int_distribution<int> pick(range.lower * scale, range.upper * scale);
                const int value = pick(random);
                std::string text = std::to_string(value / scale);
                if (decimals > 0) {
                    std::string fraction = std::to_string(value % scale);
                    // Puts back the zeros that the remainder loses: 13005 at scale 100 gives "130"
                    // and "5", and the padding makes it "130.05" rather than "130.5". This needs
                    // bounds that are not negative.
                    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
                    text += "." + fraction;
                }
                c.scores[i] = text;
            }
            cases.push_back(c);
        }
        compare(*profile, cases, false);
    }
}

}  // namespace
