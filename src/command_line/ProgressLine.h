#pragma once
// A file's progress on standard error when that is a terminal: the rows read and their rate
// on one line, redrawn in place at most four times a second, and wiped before any other
// message, so that a row's fault or the summary starts on a clean line and the terminal
// keeps nothing of the line at the end.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

class ProgressLine {
public:
    // `terminal` is written as it stands (std::cerr is unbuffered).
    ProgressLine(std::ostream& terminal, std::string programName);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The rows read so far: drawn at once the first time, then when the last drawing is a
    // quarter of a second old.
    void rowsRead(std::size_t rows);

    // Blanks the line and returns to its start, when one is shown.
    void wipe();

    // The terminal for the rows' messages: each write wipes the line first.
    std::ostream& messages() { return m_messages; }

private:
    class WipingBuffer : public std::streambuf {
    public:
        WipingBuffer(ProgressLine& line, std::streambuf* target) : m_line(line), m_target(target) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        ProgressLine& m_line;
        std::streambuf* m_target;
    };

    using Clock = std::chrono::steady_clock;

    std::ostream& m_terminal;
    std::string m_programName;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_drawn;
    bool m_everDrawn = false;
    std::size_t m_shownWidth = 0;  // the columns the line takes now; none when wiped
    WipingBuffer m_buffer;
    std::ostream m_messages;
};
