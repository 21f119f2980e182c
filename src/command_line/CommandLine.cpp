#include "command_line/CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string_view>
#include <variant>

#include <unistd.h>

#include "batch/BatchScoring.h"
#include "command_line/ProgressLine.h"
#include "platform/DisplayVariables.h"
#include "platform/FileIo.h"
#include "platform/IoError.h"
#include "platform_qt/QtTextPrinter.h"
#include "platform_qt/RegionalSettings.h"
#include "scoring/EntryChecking.h"
#include "scoring/NotesCharacters.h"
#include "scoring/ProfileFile.h"
#include "scoring/ResultsReport.h"
#include "scoring/Utf8Characters.h"
#include "scoring/ViewerText.h"

namespace {

constexpr std::size_t OutputBufferBytes = 1 << 16;

// The name that stands for standard input (--batch) or output (--output, --pdf).
constexpr QLatin1String StandardStreamName("-");

std::array<char, 10> OffscreenOption = {"-platform"};
std::array<char, 10> OffscreenName = {"offscreen"};

// Thrown for a command line that cannot be followed: one line and the hint to --help.
class Misuse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::size_t HelpColumns = 80;  // the width of a terminal that --help fits

// "five", "one": a profile's count of scores in words.
std::string countInWords(int count) {
    static constexpr std::array<const char*, 9> Numbers = {"no",   "one", "two",   "three", "four",
                                                           "five", "six", "seven", "eight"};
    const bool inWords = count >= 0 && static_cast<std::size_t>(count) < Numbers.size();
    return inWords ? std::string(Numbers[static_cast<std::size_t>(count)]) : std::to_string(count);
}

std::string scoresNoun(int count) {
    return count == 1 ? "score" : "scores";
}

// "five scores", "one score".
std::string scoresInWords(int count) {
    return countInWords(count) + " " + scoresNoun(count);
}

// `line` (the start of the help's current line) and the items after it, joined by `joiner`,
// each item that would pass the help's width going to a new line after `indent` blanks.
std::string wrappedList(std::string line, const std::vector<std::string>& items,
                        const std::string& joiner, std::size_t indent) {
    std::string text;
    bool first = true;
    for (const std::string& item : items) {
        const std::string before = first ? "" : joiner;
        if (!first && line.size() + before.size() + item.size() > HelpColumns) {
            text += line + "\n";
            line = std::string(indent, ' ') + item;
        } else {
            line += before + item;
        }
        first = false;
    }
    return text + line;
}

// ".96": a reliability as the shortest text that reads back to it, without the zero before
// the point.
std::string reliabilityText(double reliability) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.begin(), digits.end(), reliability).ptr;
    std::string text(digits.begin(), end);
    return text.starts_with("0.") ? text.substr(1) : text;
}

// The help's last paragraphs: each index's valid range and reliability from the profile,
// and how the numbers are rounded.
std::string indexesAndRounding(const ScaleProfile& profile) {
    std::size_t nameWidth = 0;
    for (const BatteryIndex& index : profile.indexes) {
        nameWidth = std::max(nameWidth, index.shortName.size());
    }
    std::string text = "\nValid ranges and reliabilities (r) of the indexes:\n";
    for (const BatteryIndex& index : profile.indexes) {
        text += "  " + index.shortName + std::string(nameWidth - index.shortName.size(), ' ') +
                "  " + std::to_string(index.range.lower) + " to " +
                std::to_string(index.range.upper) + ", r = " + reliabilityText(index.reliability) +
                "\n";
    }
    return text +
           "\n"
           "Scores and limits are rounded half away from zero to whole numbers and\n"
           "percentile ranks to two decimals, as the report prints them; the ranks of the\n"
           "limits are those of the unrounded limits. The normal curve is integrated\n"
           "numerically (Simpson's rule on halved trapezoid steps), so where a rank lies\n"
           "at a rounding boundary its last digit may differ from the exact curve's\n"
           "(R's pnorm).\n";
}

}  // namespace

std::string helpText(const CommandLineProgram& program) {
    const std::string& n = program.invocation.empty() ? program.name : program.invocation;
    const IndexNames names = shortNamesOf(program.profile);
    const int count = program.profile.fieldCount();
    const std::string scores = scoresInWords(count);
    std::vector<std::string> listed;  // "VCI,", ..., "FSIQ"
    for (const std::string& name : names) {
        listed.push_back(name + (listed.size() + 1 < names.size() ? "," : ""));
    }
    std::vector<std::string> listedLast = listed;  // "VCI,", ..., "FSIQ,"
    listedLast.back() += ',';
    std::vector<std::string> named = listed;  // "VCI,", ..., "FSIQ", "and optionally id;..."
    named.emplace_back("and optionally id; without");
    return "Usage: " + n + "\n" + wrappedList("  or:  " + n + " --scores ", listed, "", 17) +
           "\n"
           "                 [--notes TEXT] [--output FILE|-] [--pdf FILE|-]\n" +
           wrappedList("  or:  " + n + " ",
                       {"--batch FILE|-", "[--format csv|jsonl|report]",
                        "[--unrounded] [--keep-columns] [--allow-missing]", "[--notes TEXT]",
                        "[--output FILE|-]", "[--pdf FILE|-]"},
                       " ", 17) +
           "\n" +
           "\n"
           "Without options, or with Qt's own first (-style, -platform ...), the worksheet\n"
           "window opens. With these options, the scores are checked and computed as the\n"
           "worksheet's Compute does, with no window and no display; the worksheet's\n"
           "entries file is neither read nor written.\n"
           "\n" +
           wrappedList("  --scores LIST      one case: " + scores + ", ", listedLast, "", 21) +
           "\n"
           "                     decimals with a point; prints the report as the results\n"
           "                     viewer shows it\n"
           "  --notes TEXT       the User's Notes of that report, or of each report of a\n"
           "                     --batch\n"
           "  --output FILE|-    write the output to FILE, whole or not at all, or to\n"
           "                     standard output (-): a report as Save Output writes it,\n"
           "                     lines ending in CR LF\n"
           "  --pdf FILE|-       write the report, or a --batch's reports, as a PDF\n"
           "                     document, as Save Output does\n"
           "  --batch FILE|-     a CSV file of cases (- for standard input), separated by\n"
           "                     commas, semicolons or tabs: a header names the columns\n" +
           wrappedList(std::string(21, ' '), named, " ", 21) +
           "\n"
           "                     one, each line holds " +
           scores + ", or an id and " + countInWords(count) +
           "\n"
           "                     " +
           scoresNoun(count) +
           "\n"
           "  --format FORMAT    csv (default): id, then for each index its score, lower\n"
           "                     and upper limit, percentile rank and the ranks of both\n"
           "                     limits; jsonl: one JSON object per case; report: the\n"
           "                     results viewer's text\n"
           "  --unrounded        csv and jsonl: each number as the shortest text that reads\n"
           "                     back to the same value, instead of the report's rounding\n"
           "  --keep-columns     csv and jsonl: the file's other columns (age, group, ...)\n"
           "                     in each row after the id, under their header names\n"
           "  --allow-missing    an empty score or NA leaves that index unscored (empty in\n"
           "                     csv, null in jsonl, no numbers in the report), not the row\n"
           "  --print-profile    print the profile as a profile file that states every key\n"
           "                     (score-profile(5)), a start for a profile of another\n"
           "                     battery, and exit\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "Exit status: 0 all scored; 1 a score or a row failed its check (each told on\n"
           "standard error with its line, column and message); 2 misuse, or a file that\n"
           "could not be read or written.\n" +
           indexesAndRounding(program.profile);
}

namespace {

// The only value of an option, or nothing when it is not given; twice is misuse.
std::optional<QString> singleValue(const QCommandLineParser& parser, const QString& name) {
    const QStringList values = parser.values(name);
    if (values.isEmpty()) {
        return std::nullopt;
    }
    if (values.size() > 1) {
        throw Misuse("option '--" + name.toStdString() + "' given more than once");
    }
    return values.front();
}

// The toolkit's notices (fonts, the offscreen platform) are not the command line's output.
void quietMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << text.toStdString() << '\n';
    }
}

void writeStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw IoError(std::string("Cannot write standard output: ") +
                      std::strerror(errno != 0 ? errno : EIO));
    }
}

void finishStandardOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        throw IoError(std::string("Cannot write standard output: ") +
                      std::strerror(errno != 0 ? errno : EIO));
    }
}

std::string checkedNotes(const QString& given, bool givenAsUtf8) {
    // Bytes that are no UTF-8 would have become U+FFFD in the arguments' text: the notes
    // would say something other than what was typed.
    if (!givenAsUtf8) {
        throw Misuse("the notes are not valid UTF-8 text");
    }
    // The characters the worksheet's notes take; what they would drop silently is refused
    // here with a message, since a command names what it wants.
    QString notes = given;
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString taken;
    for (const char32_t c : notes.toUcs4()) {
        if (c == U'\r' || isRefusedInNotes(c)) {
            throw Misuse("the notes may not hold control or text-direction characters");
        }
        const char32_t kept = isLineSeparatorInNotes(c) ? U'\n' : c;
        taken += QString::fromUcs4(&kept, 1);
    }
    std::string text = taken.toStdString();
    if (utf8CharacterCount(text) > static_cast<std::size_t>(NotesMaxLength)) {
        throw Misuse("the notes hold at most " + std::to_string(NotesMaxLength) +
                     " characters, as the worksheet's do");
    }
    return text;
}

// Standard output as a file name names it: "-", or the names by which the system offers
// it as a file, which stay on the descriptor as it is (a file it is redirected to is written
// on, not replaced).
bool namesStandardOutput(const QString& target) {
    return target == StandardStreamName || target == QLatin1String("/dev/stdout") ||
           target == QLatin1String("/dev/fd/1") || target == QLatin1String("/proc/self/fd/1");
}

// The place an option names gets the bytes `produce` hands it: a regular file whole or not
// at all (its replacement is a new file, which keeps none of the old one's hard links); a
// FIFO or a device such as /dev/null as they come; standard output itself for its names.
void writeOutput(const QString& target, const std::function<void(const ContentsWriter&)>& produce) {
    const std::string path = target.toStdString();
    if (namesStandardOutput(target)) {
        produce([](const std::string& bytes) { writeStandardOutput(bytes); });
        finishStandardOutput();
    } else if (isStreamTarget(path)) {
        writeToStream(path, produce);
    } else {
        replaceFileContentsStreamed(path, LinkAtPath::Follow, produce);
    }
}

// The same with the bytes known whole, which a regular file in a folder that takes no new
// file may then get in place.
void writeTo(const QString& target, const std::string& bytes) {
    if (!namesStandardOutput(target) && !isStreamTarget(target.toStdString())) {
        replaceFileContents(target.toStdString(), bytes, LinkAtPath::Follow);
        return;
    }
    writeOutput(target, [&](const ContentsWriter& write) { write(bytes); });
}

// PDF pages need the application object (fonts): on the offscreen platform, so that no
// display is needed.
class OffscreenApplication {
public:
    explicit OffscreenApplication(char* programPath)
        : m_arguments{programPath, OffscreenOption.data(), OffscreenName.data(), nullptr},
          m_application(m_count, m_arguments.data()) {}

private:
    int m_count = 3;
    std::array<char*, 4> m_arguments;
    QApplication m_application;
};

int scoreOneCase(const QCommandLineParser& parser, const CommandLineProgram& program,
                 char* programPath, bool notesGivenAsUtf8) {
    const QStringList pieces =
        singleValue(parser, QStringLiteral("scores"))->split(QLatin1Char(','));
    const int count = program.profile.fieldCount();
    if (pieces.size() != count) {
        // More pieces than scores is what decimal commas make of a case.
        throw Misuse("--scores takes " + scoresInWords(count) + ", " +
                     std::to_string(pieces.size()) + " given" +
                     (pieces.size() > count
                          ? " (commas part the scores: a decimal takes a point, as in 100.5)"
                          : ""));
    }
    std::vector<std::string> texts;
    for (const QString& piece : pieces) {
        texts.push_back(piece.toStdString());
    }
    const std::optional<QString> notes = singleValue(parser, QStringLiteral("notes"));
    const std::optional<QString> output = singleValue(parser, QStringLiteral("output"));
    const std::optional<QString> pdf = singleValue(parser, QStringLiteral("pdf"));
    if (output && pdf && namesStandardOutput(*output) && namesStandardOutput(*pdf)) {
        throw Misuse("--output and --pdf cannot both write standard output");
    }
    const std::string notesText = notes ? checkedNotes(*notes, notesGivenAsUtf8) : std::string();

    const char separator = regionalDecimalSeparator();
    const auto checked = checkCaseScores(texts, program.profile, separator);
    if (const auto* fault = std::get_if<FieldFault>(&checked)) {
        std::cerr << program.name << ": " << oneLineMessage(fault->message) << '\n';
        return ExitRejected;
    }
    const ComputedResults computed =
        computeIndexResults(std::get<ScoreArray>(checked), program.profile);
    for (const std::string& notice : computed.notices) {
        std::cerr << program.name << ": " << oneLineMessage(notice) << '\n';
    }
    const ResultArray& results = computed.results;
    // The notes' lines follow from their characters alone; only the PDF needs fonts.
    std::optional<OffscreenApplication> application;
    if (pdf) {
        application.emplace(programPath);
    }
    const std::string text = reportText(program.profile, results, notesText, separator);
    if (output) {
        writeTo(*output, withCrLf(text));
    }
    if (pdf) {
        writeTo(*pdf,
                textAsPdf(text, program.profile.programTitle, documentPageLayout(std::nullopt)));
    }
    if (!output && !pdf) {
        writeStandardOutput(text);
        finishStandardOutput();
    }
    return ExitScored;
}

int scoreFile(const QCommandLineParser& parser, const CommandLineProgram& program,
              char* programPath, bool notesGivenAsUtf8) {
    const std::string path = singleValue(parser, QStringLiteral("batch"))->toStdString();
    const std::optional<QString> pdf = singleValue(parser, QStringLiteral("pdf"));
    const std::optional<QString> notes = singleValue(parser, QStringLiteral("notes"));
    // The reports are what a PDF holds, and where notes stand.
    const QString format =
        singleValue(parser, QStringLiteral("format"))
            .value_or(pdf || notes ? QStringLiteral("report") : QStringLiteral("csv"));
    BatchFormat batchFormat = BatchFormat::Csv;
    if (format == QLatin1String("jsonl")) {
        batchFormat = BatchFormat::JsonLines;
    } else if (format == QLatin1String("report")) {
        batchFormat = BatchFormat::Report;
    } else if (format != QLatin1String("csv")) {
        throw Misuse("unknown format '" + format.toStdString() + "' (csv, jsonl or report)");
    }
    const bool unrounded = parser.isSet(QStringLiteral("unrounded"));
    if (unrounded && batchFormat == BatchFormat::Report) {
        throw Misuse("--unrounded is for csv and jsonl; the report has its own rounding");
    }
    if (parser.isSet(QStringLiteral("keep-columns")) && batchFormat == BatchFormat::Report) {
        throw Misuse("--keep-columns is for csv and jsonl; the report has its own layout");
    }
    if ((pdf || notes) && batchFormat != BatchFormat::Report) {
        throw Misuse(std::string(pdf ? "--pdf" : "--notes") +
                     " with --batch is for the reports (--format report)");
    }
    const std::optional<QString> output = singleValue(parser, QStringLiteral("output"));
    if (output && pdf && namesStandardOutput(*output) && namesStandardOutput(*pdf)) {
        throw Misuse("--output and --pdf cannot both write standard output");
    }
    const std::string notesText = notes ? checkedNotes(*notes, notesGivenAsUtf8) : std::string();

    const bool fromStandardInput = path == StandardStreamName.data();
    std::FILE* input = fromStandardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (input == nullptr) {
        throw IoError("Cannot open " + path + ": " + std::strerror(errno));
    }
    struct Closer {
        std::FILE* file;
        bool owned;
        ~Closer() {
            if (owned) {
                std::fclose(file);
            }
        }
    } closer{input, !fromStandardInput};

    const BatchSettings settings{program.profile,
                                 batchFormat,
                                 unrounded ? NumberStyle::Unrounded : NumberStyle::Rounded,
                                 regionalDecimalSeparator(),
                                 program.name,
                                 fromStandardInput ? std::string("standard input") : path,
                                 parser.isSet(QStringLiteral("keep-columns")),
                                 parser.isSet(QStringLiteral("allow-missing"))
                                     ? MissingScores::Allowed
                                     : MissingScores::Refused,
                                 notesText};
    // Progress for a person watching standard error, unless the rows themselves go to the
    // same terminal, where the line would fall among them.
    std::optional<ProgressLine> progress;
    BatchSettings watched = settings;
    const bool rowsOnStandardOutput = !output || namesStandardOutput(*output);
    if (::isatty(STDERR_FILENO) == 1 && !(rowsOnStandardOutput && ::isatty(STDOUT_FILENO) == 1)) {
        progress.emplace(std::cerr, program.name);
        watched.progress = [&progress](std::size_t rows) { progress->rowsRead(rows); };
    }
    std::ostream& errors = progress ? progress->messages() : std::cerr;
    bool allScored = false;
    if (pdf) {
        // The reports one after another, as the viewer holds them, laid out on pages as Save
        // Output lays out the viewer's text; the text too when --output names a place.
        std::string reports;
        allScored = scoreBatch(
            input, watched, [&](const std::string& bytes) { reports += bytes; }, errors);
        const OffscreenApplication application(programPath);
        if (output) {
            writeTo(*output, withCrLf(reports));
        }
        writeTo(*pdf,
                textAsPdf(reports, program.profile.programTitle, documentPageLayout(std::nullopt)));
        return allScored ? ExitScored : ExitRejected;
    }
    // A report for --output is written as Save Output writes it, on standard output too.
    const bool crLf = output && batchFormat == BatchFormat::Report;
    writeOutput(output.value_or(StandardStreamName), [&](const ContentsWriter& write) {
        const std::function<void(const std::string&)> sink = [&](const std::string& bytes) {
            write(crLf ? withCrLf(bytes) : bytes);
        };
        allScored = scoreBatch(input, watched, sink, errors);
    });
    return allScored ? ExitScored : ExitRejected;
}

// True unless the value of --notes came from an argument that is not valid UTF-8: the one
// after "--notes", or "--notes=" and the value.
bool notesGivenAsUtf8(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;  // what follows is no option's value
        }
        const bool notesValue =
            argument.starts_with("--notes=") || std::string_view(argv[i - 1]) == "--notes";
        if (notesValue && !isValidUtf8(argument)) {
            return false;
        }
    }
    return true;
}

// The options of this command line: a long name, a one-letter name or none, and the name
// of the value it takes, if any.
struct OwnOption {
    const char* name;
    const char* letter;
    const char* valueName;
};
constexpr std::array<OwnOption, 12> OwnOptions = {{{"scores", nullptr, "LIST"},
                                                   {"notes", nullptr, "TEXT"},
                                                   {"output", nullptr, "FILE"},
                                                   {"pdf", nullptr, "FILE"},
                                                   {"batch", nullptr, "FILE"},
                                                   {"format", nullptr, "FORMAT"},
                                                   {"unrounded", nullptr, nullptr},
                                                   {"keep-columns", nullptr, nullptr},
                                                   {"allow-missing", nullptr, nullptr},
                                                   {"print-profile", nullptr, nullptr},
                                                   {"help", "h", nullptr},
                                                   {"version", "V", nullptr}}};

void addOptions(QCommandLineParser& parser) {
    for (const OwnOption& option : OwnOptions) {
        QStringList names{QString::fromLatin1(option.name)};
        if (option.letter != nullptr) {
            names.prepend(QString::fromLatin1(option.letter));
        }
        parser.addOption(
            option.valueName == nullptr
                ? QCommandLineOption(names)
                : QCommandLineOption(names, QString(), QString::fromLatin1(option.valueName)));
    }
}

// The parser's complaint, without its full stop: the hint follows on the line.
std::string parserProblem(const QCommandLineParser& parser) {
    std::string problem = parser.errorText().toStdString();
    if (!problem.empty() && problem.back() == '.') {
        problem.pop_back();
    }
    return problem;
}

// One of this command line's options, as the parser takes them: a long name after two
// dashes (with its value after "=" or not), or one-letter names after one dash, alone or
// run together ("-h", "-hV").
bool isOwnOption(std::string_view argument) {
    if (argument.starts_with("--")) {
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        return std::any_of(OwnOptions.begin(), OwnOptions.end(),
                           [&](const OwnOption& option) { return name == option.name; });
    }
    const std::string_view letters = argument.substr(1);
    return !letters.empty() && std::all_of(letters.begin(), letters.end(), [](char letter) {
        return std::any_of(OwnOptions.begin(), OwnOptions.end(), [&](const OwnOption& option) {
            return option.letter != nullptr && letter == *option.letter;
        });
    });
}

int run(int argc, char** argv, const CommandLineProgram& program) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    }
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        throw Misuse(parserProblem(parser));
    }
    if (parser.isSet(QStringLiteral("help"))) {
        writeStandardOutput(helpText(program));
        finishStandardOutput();
        return ExitScored;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        writeStandardOutput(program.name + " " + program.version + "\n");
        finishStandardOutput();
        return ExitScored;
    }
    if (parser.isSet(QStringLiteral("print-profile"))) {
        writeStandardOutput(profileFileText(program.profile));
        finishStandardOutput();
        return ExitScored;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw Misuse("unexpected argument '" + parser.positionalArguments().front().toStdString() +
                     "'");
    }
    const bool oneCase = parser.isSet(QStringLiteral("scores"));
    const bool file = parser.isSet(QStringLiteral("batch"));
    if (oneCase == file) {
        throw Misuse(oneCase ? "--scores and --batch cannot be given together"
                             : "give --scores or --batch");
    }
    const auto refuse = [&](const char* option, const char* with) {
        if (parser.isSet(QString::fromLatin1(option))) {
            throw Misuse(std::string("--") + option + " cannot be given with --" + with);
        }
    };
    if (oneCase) {
        refuse("format", "scores");
        refuse("unrounded", "scores");
        refuse("keep-columns", "scores");
        refuse("allow-missing", "scores");
        return scoreOneCase(parser, program, argv[0], notesGivenAsUtf8(argc, argv));
    }
    return scoreFile(parser, program, argv[0], notesGivenAsUtf8(argc, argv));
}

}  // namespace

// Whether the arguments are for the window: none, or a first that is an option but none of
// this command line's, which may be one of the toolkit's ("-style Fusion", "-nograb";
// also with two dashes). The toolkit tells which when the window's application object
// takes its own options (runTemplateProgram), and a first it leaves is refused
// (refuseArgument). Without a display the toolkit cannot be asked, and only an option spelt
// as the toolkit spells its own, one dash and a word, goes to the window, which then says
// that there is no display; another is refused here as unknown.
bool argumentsForTheWindow(int argc, char** argv) {
    if (argc <= 1) {
        return true;
    }
    const std::string_view first = argv[1];
    if (!first.starts_with('-') || first == "-" || isOwnOption(first)) {
        return false;
    }
    return displayNamed() || (!first.starts_with("--") && first.size() > 2);
}

std::string reportText(const ScaleProfile& profile, const ResultArray& results,
                       const std::string& notes, char decimalSeparator) {
    const ReportInput input{profile, results, UserNotesCaption, notes, false, decimalSeparator};
    std::string text;
    for (const std::string& line : resultsReportLines(input)) {
        text += line;
        text += '\n';
    }
    return text;
}

std::optional<int> runCommandLine(int argc, char** argv, const CommandLineProgram& program) {
    if (argumentsForTheWindow(argc, argv)) {
        return std::nullopt;
    }
    qInstallMessageHandler(quietMessages);
    static char buffer[OutputBufferBytes];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    try {
        return run(argc, argv, program);
    } catch (const Misuse& misuse) {
        std::cerr << program.name << ": " << misuse.what() << "; see '" << program.name
                  << " --help'\n";
    } catch (const BatchStopped& stop) {
        std::cerr << program.name << ": " << stop.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << program.name << ": out of memory\n";
    } catch (const std::exception& error) {  // IoError: a file that could not be read or written
        // Told without allocating (a full stop added as Prompts::withFullStop adds it): the
        // memory may be what ran out.
        const std::string_view message = error.what();
        std::cerr << program.name << ": " << message << (message.ends_with('.') ? "" : ".") << '\n';
    }
    return ExitStopped;
}

int refuseArgument(const std::string& argument, const CommandLineProgram& program) {
    QCommandLineParser parser;
    addOptions(parser);
    // A word after one dash is named whole ("-nograb"), not as the letters of short options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList arguments{QString::fromStdString(program.name),
                                QString::fromLocal8Bit(argument.c_str())};
    const std::string problem =
        parser.parse(arguments) ? "unexpected argument '" + argument + "'" : parserProblem(parser);
    std::cerr << program.name << ": " << problem << "; see '" << program.name << " --help'\n";
    return ExitStopped;
}
