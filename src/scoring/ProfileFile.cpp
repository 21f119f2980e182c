#include "scoring/ProfileFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <toml++/toml.h>

#include "platform/FileIo.h"
#include "platform/IoError.h"
#include "scoring/ProfileCheck.h"
#include "scoring/ResultsReport.h"
#include "scoring/Utf8Characters.h"
#include "scoring/WorksheetRows.h"

const std::array<std::string, 3> DefaultCitationLines = {
    " A paper on confidence limits for Index scores formed from the standard error of measurement,",
    " and on expressing the scores and their confidence limits as percentile ranks",
    " (the paper this program accompanies)",
};

namespace {

// The icon of a profile that states none: a slate grey, and the title's first letter.
constexpr std::uint32_t DefaultIconColour = 0x455A64;

struct Position {
    int line = 1;
    int column = 1;
};

Position positionOf(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// The faults found so far, and the keys they concern, named by their path in the file
// ("title", "citation[1]", "index[2].lower", rows counted from 0): the record's check
// tells nothing more of a key the reading has already faulted.
class Faults {
public:
    void add(const std::string& path, Position at, std::string message) {
        m_faulted.insert(path);
        m_faults.push_back({at.line, at.column, std::move(message)});
    }
    bool has(const std::string& path) const { return m_faulted.contains(path); }
    std::vector<ProfileFileFault> take() {
        std::stable_sort(m_faults.begin(), m_faults.end(), [](const auto& a, const auto& b) {
            return std::pair{a.line, a.column} < std::pair{b.line, b.column};
        });
        return std::move(m_faults);
    }

private:
    std::vector<ProfileFileFault> m_faults;
    std::set<std::string> m_faulted;
};

std::string typeWords(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::table:
            return "a table";
        default:
            return "a date or time";
    }
}

std::string numberWords(double value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// One table of the file, its keys taken by name, each once, so that those left over are
// the ones no profile has.
class TableReader {
public:
    TableReader(const toml::table& table, Position at, std::string path, std::string where,
                Faults& faults, std::map<std::string, Position>& keyPositions)
        : m_table(table),
          m_at(at),
          m_path(std::move(path)),
          m_where(std::move(where)),
          m_faults(faults),
          m_keyPositions(keyPositions) {}

    const toml::node* take(const std::string& key, bool required) {
        m_known.insert(key);
        const auto found = m_table.find(key);
        if (found == m_table.end()) {
            m_keyPositions[m_path + key] = m_at;
            if (required) {
                m_faults.add(m_path + key, m_at, m_where + " has no key \"" + key + "\"");
            }
            return nullptr;
        }
        m_keyPositions[m_path + key] = positionOf(found->first.source());
        return &found->second;
    }

    void wrongType(const std::string& key, const toml::node& node, const std::string& wanted) {
        m_faults.add(m_path + key, positionOf(node.source()),
                     key + " is " + typeWords(node) + "; it takes " + wanted);
    }

    // The key's value where it is a T, else nothing, and a fault that names what it takes.
    template <typename T>
    std::optional<T> typed(const std::string& key, bool required, const std::string& wanted) {
        const toml::node* node = take(key, required);
        if (node == nullptr) {
            return std::nullopt;
        }
        if (const auto* value = node->as<T>()) {
            return value->get();
        }
        wrongType(key, *node, wanted);
        return std::nullopt;
    }

    std::optional<std::string> string(const std::string& key, bool required) {
        return typed<std::string>(key, required, "a string");
    }
    std::optional<std::int64_t> integer(const std::string& key) {
        return typed<std::int64_t>(key, true, "a whole number");
    }
    std::optional<bool> boolean(const std::string& key) {
        return typed<bool>(key, false, "true or false");
    }

    std::optional<double> number(const std::string& key) {
        const toml::node* node = take(key, true);
        if (node == nullptr) {
            return std::nullopt;
        }
        if (const auto* whole = node->as_integer()) {
            return static_cast<double>(whole->get());
        }
        const auto* value = node->as_floating_point();
        if (value == nullptr) {
            wrongType(key, *node, "a number");
            return std::nullopt;
        }
        if (!std::isfinite(value->get())) {
            m_faults.add(m_path + key, positionOf(node->source()),
                         key + " is " + numberWords(value->get()) + "; it takes a finite number");
            return std::nullopt;
        }
        return value->get();
    }

    void fault(const std::string& key, const std::string& message) {
        m_faults.add(m_path + key, m_keyPositions.at(m_path + key), message);
    }

    // Every key that was not taken, with the keys there are.
    void refuseUnknownKeys(const std::string& knownKeys) {
        for (const auto& [key, node] : m_table) {
            if (!m_known.contains(std::string(key.str()))) {
                m_faults.add(m_path + std::string(key.str()), positionOf(key.source()),
                             "unknown key \"" + std::string(key.str()) + "\": " + knownKeys);
            }
        }
    }

private:
    const toml::table& m_table;
    Position m_at;
    std::string m_path;
    std::string m_where;
    Faults& m_faults;
    std::map<std::string, Position>& m_keyPositions;
    std::set<std::string> m_known;
};

// What the file states of a profile, and where.
struct FileRead {
    ScaleProfile profile;
    std::map<std::string, Position> keyPositions;
    std::set<std::size_t> madeRangeSentences;  // the rows that state no range_message
};

std::optional<int> scoreBound(TableReader& row, const std::string& key) {
    const std::optional<std::int64_t> bound = row.integer(key);
    if (!bound) {
        return std::nullopt;
    }
    if (*bound < std::numeric_limits<int>::min() || *bound > std::numeric_limits<int>::max()) {
        row.fault(key, key + " is " + std::to_string(*bound) +
                           "; a score field's six characters hold -99999 to 999999");
        return std::nullopt;
    }
    return static_cast<int>(*bound);
}

void readIndex(const toml::table& table, std::size_t i, FileRead& read, Faults& faults) {
    const std::string path = "index[" + std::to_string(i) + "].";
    TableReader row(table, positionOf(table.source()), path, "this [[index]] table", faults,
                    read.keyPositions);
    BatteryIndex index;
    index.fieldLabel = row.string("label", true).value_or("");
    index.shortName = row.string("short", true).value_or("");
    index.range.lower = scoreBound(row, "lower").value_or(0);
    index.range.upper = scoreBound(row, "upper").value_or(0);
    index.reliability = row.number("reliability").value_or(index.reliability);
    if (const auto sentence = row.string("range_message", false)) {
        index.range.rangeSentence = *sentence;
    } else {
        read.madeRangeSentences.insert(i);
        index.range.rangeSentence = defaultRangeSentence(read.profile.battery, index.fieldLabel,
                                                         index.range.lower, index.range.upper);
    }
    index.setApartInReport = row.boolean("composite").value_or(false);
    row.refuseUnknownKeys(
        "the keys of an [[index]] table are label, short, lower, upper, reliability, "
        "range_message and composite");
    read.profile.indexes.push_back(std::move(index));
}

const std::string NoRowsMessage =
    "the file has no [[index]] table; a profile has one for each of 1 to " +
    std::to_string(WorksheetFieldCount) + " score rows";

void readIndexes(TableReader& top, FileRead& read, Faults& faults) {
    const toml::node* node = top.take("index", false);
    if (node == nullptr) {
        faults.add("index", {}, NoRowsMessage);
        return;
    }
    const toml::array* rows = node->as_array();
    if (rows == nullptr) {
        top.wrongType("index", *node, "[[index]] tables, one for each score row");
        return;
    }
    if (rows->empty()) {
        top.fault("index", NoRowsMessage);
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const toml::node& row = (*rows)[i];
        const std::string path = "index[" + std::to_string(i) + "]";
        read.keyPositions[path] = positionOf(row.source());
        if (const toml::table* table = row.as_table()) {
            readIndex(*table, i, read, faults);
        } else {
            faults.add(path, positionOf(row.source()),
                       "index " + std::to_string(i + 1) + " is " + typeWords(row) +
                           "; it takes a table of label, short, lower, upper and reliability");
        }
    }
}

void readCitation(TableReader& top, FileRead& read, Faults& faults) {
    const toml::node* node = top.take("citation", false);
    if (node == nullptr) {
        read.profile.citationLines = DefaultCitationLines;
        return;
    }
    const toml::array* lines = node->as_array();
    if (lines == nullptr) {
        top.wrongType("citation", *node, "an array of one to three strings");
        return;
    }
    const std::size_t most = read.profile.citationLines.size();
    if (lines->empty() || lines->size() > most) {
        top.fault("citation", "citation has " + std::to_string(lines->size()) +
                                  " lines; it takes one to three");
        return;
    }
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const toml::node& line = (*lines)[i];
        const std::string path = "citation[" + std::to_string(i) + "]";
        read.keyPositions[path] = positionOf(line.source());
        if (const auto* text = line.as_string()) {
            read.profile.citationLines[i] = text->get();
        } else {
            faults.add(path, positionOf(line.source()),
                       "citation line " + std::to_string(i + 1) + " is " + typeWords(line) +
                           "; it takes a string");
        }
    }
}

std::optional<std::uint32_t> colourValue(const std::string& text) {
    std::uint32_t colour = 0;
    if (text.size() != 7 || text.front() != '#' ||
        !std::all_of(text.begin() + 1, text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        })) {
        return std::nullopt;
    }
    std::from_chars(text.data() + 1, text.data() + text.size(), colour, 16);
    return colour;
}

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char defaultIconLetter(const std::string& title) {
    const auto first = std::find_if(title.begin(), title.end(), isLetterOrDigit);
    if (first == title.end()) {
        return 'S';
    }
    return *first >= 'a' && *first <= 'z' ? static_cast<char>(*first - 'a' + 'A') : *first;
}

void readIcon(TableReader& top, ScaleProfile& profile) {
    profile.iconColour = DefaultIconColour;
    if (const auto colour = top.string("icon_colour", false)) {
        if (const auto value = colourValue(*colour)) {
            profile.iconColour = *value;
        } else {
            top.fault("icon_colour", "icon_colour is \"" + *colour +
                                         "\"; it takes a colour as \"#RRGGBB\", six "
                                         "hexadecimal digits");
        }
    }
    profile.iconLetter = defaultIconLetter(profile.programTitle);
    if (const auto letter = top.string("icon_letter", false)) {
        if (letter->size() == 1 && isLetterOrDigit(letter->front())) {
            profile.iconLetter = letter->front();
        } else {
            top.fault("icon_letter", "icon_letter is \"" + *letter +
                                         "\"; it takes one letter or digit, A to Z, a to z or "
                                         "0 to 9");
        }
    }
}

FileRead readProfile(const toml::table& root, Faults& faults) {
    FileRead read;
    ScaleProfile& p = read.profile;
    TableReader top(root, {}, "", "the file", faults, read.keyPositions);
    if (const auto format = top.integer("format"); format && *format != ProfileFileFormat) {
        top.fault("format", "format is " + std::to_string(*format) +
                                "; this program reads format " + std::to_string(ProfileFileFormat));
    }
    p.programTitle = top.string("title", true).value_or("");
    p.battery = top.string("battery", true).value_or("");
    p.description = top.string("description", true).value_or("");
    readCitation(top, read, faults);
    p.mean = top.number("mean").value_or(p.mean);
    p.standardDeviation = top.number("sd").value_or(p.standardDeviation);
    if (const auto confidence = top.integer("confidence")) {
        const std::optional<double> deviate = *confidence >= 0 && *confidence <= 100
                                                  ? confidenceDeviate(static_cast<int>(*confidence))
                                                  : std::nullopt;
        if (deviate) {
            p.confidencePercent = static_cast<int>(*confidence);
            p.zValue = *deviate;
        } else {
            top.fault("confidence", "confidence is " + std::to_string(*confidence) +
                                        "; it takes 90, 95 or 99 (percent)");
        }
    }
    readIcon(top, p);
    readIndexes(top, read, faults);
    top.refuseUnknownKeys(
        "the keys of a profile are format, title, battery, description, citation, mean, sd, "
        "confidence, icon_colour and icon_letter, and [[index]] tables");
    return read;
}

// The file's key of a field of the record's check, and the words that name it before the
// check's message; nothing for the entries file's name, which the program sets.
struct FileKey {
    std::string path;
    std::string words;
};

std::optional<FileKey> fileKeyOf(const std::string& field, const FileRead& read) {
    static const std::map<std::string, std::string> TopKeys = {
        {"programTitle", "title"},          {"battery", "battery"},
        {"description", "description"},     {"mean", "mean"},
        {"standardDeviation", "sd"},        {"zValue", "confidence"},
        {"confidencePercent", "confidence"}};
    static const std::map<std::string, std::string> IndexKeys = {
        {"fieldLabel", "label"},
        {"shortName", "short"},
        {"range.lower", "lower"},
        {"range.upper", "upper"},
        {"range", "lower"},
        {"range.rangeSentence", "range_message"},
        {"reliability", "reliability"}};
    if (const auto top = TopKeys.find(field); top != TopKeys.end()) {
        return FileKey{top->second, top->second};
    }
    std::size_t number = 0;
    const auto numbered = [&](std::string_view prefix) {
        if (!field.starts_with(prefix)) {
            return false;
        }
        const char* digits = field.data() + prefix.size();
        const auto parsed = std::from_chars(digits, field.data() + field.size(), number);
        return parsed.ec == std::errc{} && *parsed.ptr == ']';
    };
    if (numbered("citationLines[")) {
        return FileKey{"citation[" + std::to_string(number) + "]",
                       "citation line " + std::to_string(number + 1)};
    }
    if (numbered("indexes[")) {
        const std::string rest = field.substr(field.find("].") + 2);
        const std::string path = "index[" + std::to_string(number) + "].";
        const auto key = IndexKeys.find(rest);
        if (key == IndexKeys.end()) {
            return std::nullopt;
        }
        if (rest == "range") {  // the message says it all: "the lower bound ..."
            return FileKey{path + key->second, ""};
        }
        if (rest == "range.rangeSentence" && read.madeRangeSentences.contains(number)) {
            return FileKey{path + key->second, "the range message made from battery and label"};
        }
        return FileKey{path + key->second, key->second};
    }
    return std::nullopt;
}

// The check's message with the record's names of other fields in the file's words:
// "indexes[0].shortName" becomes "the short of [[index]] 1".
std::string inFileWords(std::string message) {
    static const std::string Prefix = "indexes[";
    static const std::string Suffix = "].shortName";
    for (std::size_t at = message.find(Prefix); at != std::string::npos;
         at = message.find(Prefix, at + 1)) {
        std::size_t number = 0;
        const char* digits = message.data() + at + Prefix.size();
        const auto parsed = std::from_chars(digits, message.data() + message.size(), number);
        const std::size_t end = static_cast<std::size_t>(parsed.ptr - message.data());
        if (parsed.ec == std::errc{} && message.compare(end, Suffix.size(), Suffix) == 0) {
            message.replace(at, end + Suffix.size() - at,
                            "the short of [[index]] " + std::to_string(number + 1));
        }
    }
    return message;
}

Position positionOfKey(const FileRead& read, const std::string& path) {
    if (const auto found = read.keyPositions.find(path); found != read.keyPositions.end()) {
        return found->second;
    }
    // A row's key it states none of: the row's table.
    if (const auto found = read.keyPositions.find(path.substr(0, path.find(']') + 1));
        found != read.keyPositions.end()) {
        return found->second;
    }
    return {};
}

void tellRecordFaults(const FileRead& read, Faults& faults) {
    for (const ProfileFault& fault : profileFaults(read.profile)) {
        if (fault.field == "indexes") {
            const std::size_t count = read.profile.indexes.size();
            if (!faults.has("index") && count > 0) {
                faults.add(
                    "index",
                    positionOfKey(read, "index[" + std::to_string(WorksheetFieldCount) + "]"),
                    "the file has " + std::to_string(count) +
                        " [[index]] tables; the worksheet has a row for each of 1 to " +
                        std::to_string(WorksheetFieldCount));
            }
            continue;
        }
        const std::optional<FileKey> key = fileKeyOf(fault.field, read);
        if (!key || faults.has(key->path) ||
            (fault.field.ends_with("].range") &&
             faults.has(key->path.substr(0, key->path.rfind('.')) + ".upper")) ||
            (key->path.ends_with("range_message") && key->words != "range_message")) {
            // The entries file's name; a key already faulted, or bounds compared of which one
            // was not read; a range message made from the row's label and the battery, whose
            // faults are told at those keys.
            continue;
        }
        const std::string message = inFileWords(fault.message);
        faults.add(key->path, positionOfKey(read, key->path),
                   key->words.empty() ? message : key->words + " " + message);
    }
}

// The position of a byte of the text: its line, and its character in the line.
Position positionOfByte(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n') + 1;  // 0 where there is none
    return {static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1,
            static_cast<int>(utf8CharacterCount(before.substr(lineStart))) + 1};
}

std::string hexByte(unsigned char byte) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    return {'0', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
}

// Debian 12's toml++ (3.3.0) asks of some characters beyond ASCII whether they are blanks
// where its table of such characters has gaps, and for many letters ("Ä", "§" among them)
// reaches a branch marked unreachable: undefined behaviour in the parser. It asks outside
// strings and comments, where TOML takes no such character anyway (a value it cannot read it
// reads to its end, quotes and all); of every character of a quoted key, which it records
// as it reads; of the character after a backslash in a multi-line string; and of the first
// character of a line that a line-ending backslash joins to such a string. Each of these is
// refused here before the parser sees the file, which this follows as far as strings,
// comments, keys, bare values and brackets go.
class ParserGuard {
public:
    explicit ParserGuard(std::string_view text) : m_text(text) {}

    // Where the first such character starts, and the message that refuses it.
    std::optional<std::pair<std::size_t, std::string>> refused() {
        // A byte-order mark, which the parser takes, first.
        for (m_at = m_text.starts_with("\xEF\xBB\xBF") ? 3 : 0; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (static_cast<unsigned char>(c) >= 0x80 && !m_inString && !m_inComment) {
                return refusal("a character beyond ASCII outside a string or a comment");
            }
            if (m_inComment) {
                m_inComment = c != '\n';
            } else if (m_inString) {
                if (auto refused = readInString(c)) {
                    return refused;
                }
            } else {
                readOutside(c);
            }
        }
        return std::nullopt;
    }

private:
    std::optional<std::pair<std::size_t, std::string>> refusal(const char* message) const {
        return std::pair{m_at, std::string(message)};
    }

    bool startsHere(std::string_view mark) const { return m_text.substr(m_at).starts_with(mark); }

    static bool isBareKeyCharacter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    }

    // A bare key ends at the first character a key cannot have; a bare value (a number, a
    // date, true or false, or a word the parser refuses) only where the parser ends a value,
    // which it reads to its end to tell what it is: a quote within it starts no string.
    bool endsWord(char c) const {
        if (m_expectingKey || m_inHeader) {
            return !isBareKeyCharacter(c);
        }
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ']' || c == '}' ||
               c == ',' || c == '#';
    }

    void readOutside(char c) {
        if (m_inWord && !endsWord(c)) {
            return;
        }
        m_inWord = false;
        const bool inValue = !m_nesting.empty();
        const bool keyHere = m_expectingKey || m_inHeader;
        switch (c) {
            case ' ':
            case '\t':
            case '\r':
                break;
            case '#':
                m_inComment = true;
                break;
            case '\n':
                if (!inValue) {
                    m_expectingKey = true;
                    m_inHeader = false;
                }
                break;
            case '=':
                m_inWord = !keyHere;  // where a value begins, a word the parser refuses
                m_expectingKey = false;
                break;
            case '.':
                m_inWord = !keyHere;  // between a dotted key's parts, or in a number
                break;
            case '[':
                if (!inValue && m_expectingKey) {
                    m_inHeader = true;  // a table's header, whose names are keys
                } else if (!m_inHeader) {
                    m_nesting.push_back('[');
                }
                break;
            case '{':
                m_nesting.push_back('{');
                m_expectingKey = true;
                break;
            case ']':
            case '}':
                if (m_inHeader && c == ']') {
                    m_inHeader = false;
                    m_expectingKey = false;
                } else if (inValue) {
                    m_nesting.pop_back();
                    m_expectingKey = false;
                }
                break;
            case ',':
                m_expectingKey = inValue && m_nesting.back() == '{';
                break;
            case '"':
            case '\'':
                m_inString = true;
                m_quote = c;
                m_stringIsKey = keyHere;
                m_multiLine = startsHere(std::string(3, c));
                m_at += m_multiLine ? 2 : 0;
                break;
            default:
                m_inWord = true;
                break;
        }
    }

    std::optional<std::pair<std::size_t, std::string>> readInString(char c) {
        const bool beyondAscii = static_cast<unsigned char>(c) >= 0x80;
        if (m_joining && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            return std::nullopt;
        }
        if (m_joining && beyondAscii) {
            return refusal(
                "a line that a backslash joins to a string begins with a character beyond "
                "ASCII, which this reader cannot take there; move its word to the end of the "
                "line before");
        }
        m_joining = false;
        if (beyondAscii && m_stringIsKey) {
            return refusal(
                "a quoted key holds a character beyond ASCII; a profile's keys are "
                "ASCII words");
        }
        if (c == '\\' && m_quote == '"') {
            const std::size_t next = m_text.find_first_not_of(" \t", m_at + 1);
            m_joining = m_multiLine && next != std::string_view::npos &&
                        (m_text[next] == '\n' || m_text[next] == '\r');
            if (m_multiLine && !m_joining && next == m_at + 1 && next < m_text.size() &&
                static_cast<unsigned char>(m_text[next]) >= 0x80) {
                ++m_at;
                return refusal("a backslash before a character beyond ASCII, which is no escape");
            }
            m_at = m_joining ? next : m_at + 1;
        } else if (m_multiLine && startsHere(std::string(3, m_quote))) {
            // The closing quotes, and up to two more that end the string's text.
            m_at += 2;
            for (int more = 0; more < 2 && m_at + 1 < m_text.size() && m_text[m_at + 1] == m_quote;
                 ++more) {
                ++m_at;
            }
            m_inString = false;
        } else if (!m_multiLine && (c == m_quote || c == '\n')) {
            m_inString = false;
        }
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_inComment = false;
    bool m_inString = false;
    char m_quote = '"';
    bool m_multiLine = false;
    bool m_stringIsKey = false;
    bool m_joining = false;       // past a line-ending backslash, among the blanks it drops
    bool m_expectingKey = true;   // first on a line, in a header, after "{" or "," in a table
    bool m_inHeader = false;      // between a table header's brackets
    bool m_inWord = false;        // in a bare key or a bare value
    std::vector<char> m_nesting;  // the brackets and braces open in the value being read
};

}  // namespace

std::variant<ScaleProfile, std::vector<ProfileFileFault>> readProfileFile(std::string_view text) {
    if (text.size() > ProfileFileMaxBytes) {
        return std::vector<ProfileFileFault>{{0, 0,
                                              "the file has " + std::to_string(text.size()) +
                                                  " bytes; a profile file has at most " +
                                                  std::to_string(ProfileFileMaxBytes)}};
    }
    if (const std::size_t valid = utf8ValidPrefixBytes(text); valid < text.size()) {
        const Position at = positionOfByte(text, valid);
        return std::vector<ProfileFileFault>{{at.line, at.column,
                                              "the file is not UTF-8 here (byte " +
                                                  hexByte(static_cast<unsigned char>(text[valid])) +
                                                  "); a profile file is UTF-8 text"}};
    }
    if (const auto refused = ParserGuard(text).refused()) {
        const Position at = positionOfByte(text, refused->first);
        return std::vector<ProfileFileFault>{{at.line, at.column, refused->second}};
    }
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        const Position at = positionOf(error.source());
        std::string message(error.description());
        if (!message.empty() && message.front() >= 'A' && message.front() <= 'Z') {
            message.front() = static_cast<char>(message.front() - 'A' + 'a');
        }
        return std::vector<ProfileFileFault>{{at.line, at.column, "TOML: " + message}};
    }
    Faults faults;
    const FileRead read = readProfile(root, faults);
    tellRecordFaults(read, faults);
    std::vector<ProfileFileFault> found = faults.take();
    if (!found.empty()) {
        return found;
    }
    return read.profile;
}

std::string profileFileFaultLines(const std::string& fileName,
                                  const std::vector<ProfileFileFault>& faults) {
    std::string lines;
    for (std::size_t i = 0; i < faults.size() && i < ToldProfileFileFaults; ++i) {
        const ProfileFileFault& fault = faults[i];
        lines += fileName + ":";
        if (fault.line > 0) {
            lines += std::to_string(fault.line) + ":" + std::to_string(fault.column) + ":";
        }
        lines += " " + fault.message + "\n";
    }
    if (faults.size() > ToldProfileFileFaults) {
        const std::size_t more = faults.size() - ToldProfileFileFaults;
        lines += fileName + ": and " + std::to_string(more) + " more fault" +
                 (more == 1 ? "" : "s") + "\n";
    }
    return lines;
}

std::string defaultRangeSentence(const std::string& battery, const std::string& fieldLabel,
                                 int lower, int upper) {
    return "The valid range for " + battery + " " + indexName(fieldLabel) + " scores is " +
           std::to_string(lower) + " to " + std::to_string(upper) + " ";
}

namespace {

constexpr std::size_t FileColumns = 90;  // where the writer wraps a long text

// A TOML basic string's body: quotes, backslashes and control characters escaped, the
// rest as it stands.
std::string escaped(std::string_view text) {
    std::string body;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                body += "\\\"";
                break;
            case '\\':
                body += "\\\\";
                break;
            case '\n':
                body += "\\n";
                break;
            case '\t':
                body += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    static constexpr char Hex[] = "0123456789ABCDEF";
                    body += std::string("\\u00") + Hex[byte >> 4] + Hex[byte & 0xF];
                } else {
                    body += c;
                }
        }
    }
    return body;
}

std::string basicString(std::string_view text) {
    return "\"" + escaped(text) + "\"";
}

// A long paragraph as a multi-line basic string whose lines end in a backslash, which
// joins each to the next without the next one's indent. A line breaks only after a blank
// that an ASCII character other than a blank follows, so that no blank of the text is
// dropped and the reader takes every line (ParserGuard); escapes hold no
// blank, so the escaped text breaks where the text does.
std::string paragraphString(std::string_view text) {
    const std::string body = escaped(text);
    const std::string indent = "    ";
    const std::size_t width = FileColumns - indent.size() - 1;  // and the backslash
    if (body.size() + 20 <= FileColumns || text.front() == ' ') {
        return "\"" + body + "\"";
    }
    std::string result = "\"\"\"\\\n";
    for (std::size_t start = 0;;) {
        // The last break within the width, or else the first one past it.
        std::size_t end = std::string::npos;
        for (std::size_t at = start + 1; at < body.size(); ++at) {
            if (body[at - 1] == ' ' && body[at] != ' ' &&
                static_cast<unsigned char>(body[at]) < 0x80) {
                if (at - start > width && end != std::string::npos) {
                    break;
                }
                end = at;
                if (at - start > width) {
                    break;
                }
            }
        }
        if (body.size() - start + 3 <= width + 1 || end == std::string::npos) {
            return result + indent + body.substr(start) + "\"\"\"";
        }
        result += indent + body.substr(start, end - start) + "\\\n";
        start = end;
    }
}

// The shortest text that reads back to the same double; in exponent form where the digits
// alone would read as a whole number too large for TOML's 64-bit integers.
std::string numberText(double value) {
    char digits[64];
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    if (text.find_first_of(".en") == std::string_view::npos && text.size() > 15) {
        written =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
        text = std::string_view(digits, static_cast<std::size_t>(written.ptr - digits));
    }
    return std::string(text);
}

std::string colourText(std::uint32_t colour) {
    std::string hex = "000000";
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, colour & 0xFFFFFF, 16);
    const std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    hex.replace(hex.size() - text.size(), text.size(), text);
    for (char& c : hex) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return "#" + hex;
}

}  // namespace

std::string profileFileText(const ScaleProfile& profile) {
    std::string text = "# A score profile: see score-profile(5).\n";
    text += "format = " + std::to_string(ProfileFileFormat) + "\n";
    text += "title = " + basicString(profile.programTitle) + "\n";
    text += "battery = " + basicString(profile.battery) + "\n";
    text += "description = " + paragraphString(profile.description) + "\n";
    // The lines up to the last that holds text: the report leaves out empty ones.
    std::size_t lines = profile.citationLines.size();
    while (lines > 1 && profile.citationLines[lines - 1].empty()) {
        --lines;
    }
    text += "citation = [\n";
    for (std::size_t i = 0; i < lines; ++i) {
        text += "    " + basicString(profile.citationLines[i]) + ",\n";
    }
    text += "]\n";
    text += "mean = " + numberText(profile.mean) + "\n";
    text += "sd = " + numberText(profile.standardDeviation) + "\n";
    text += "confidence = " + std::to_string(profile.confidencePercent) + "\n";
    text += "icon_colour = \"" + colourText(profile.iconColour) + "\"\n";
    text += "icon_letter = " + basicString(std::string(1, profile.iconLetter)) + "\n";
    for (const BatteryIndex& index : profile.indexes) {
        text += "\n[[index]]\n";
        text += "label = " + basicString(index.fieldLabel) + "\n";
        text += "short = " + basicString(index.shortName) + "\n";
        text += "lower = " + std::to_string(index.range.lower) + "\n";
        text += "upper = " + std::to_string(index.range.upper) + "\n";
        text += "reliability = " + numberText(index.reliability) + "\n";
        text += "range_message = " + basicString(index.range.rangeSentence) + "\n";
        text += std::string("composite = ") + (index.setApartInReport ? "true" : "false") + "\n";
    }
    return text;
}

std::variant<ScaleProfile, std::string> loadProfileFile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = readRegularFile(path, ProfileFileMaxBytes);
    } catch (const IoError& error) {
        // "Cannot open PATH: cause" told as a whole-file fault, "PATH: cause".
        const std::string message = error.what();
        const std::size_t at = message.find(path + ": ");
        return path + ": " +
               (at == std::string::npos ? message : message.substr(at + path.size() + 2)) + '\n';
    }
    if (!text) {
        return path + ": No such file or directory\n";
    }
    auto read = readProfileFile(*text);
    if (const auto* faults = std::get_if<std::vector<ProfileFileFault>>(&read)) {
        return profileFileFaultLines(path, *faults);
    }
    auto& profile = std::get<ScaleProfile>(read);
    profile.entriesFileName = profileEntriesFileName(profile);
    return std::move(profile);
}

std::string profileEntriesFileName(const ScaleProfile& profile) {
    // FNV-1a of 64 bits: stable across builds and machines, as the name must be.
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char c : profileFileText(profile)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string name = "profile-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += Digits[(hash >> shift) & 0xFU];
    }
    return name + ".txt";
}
