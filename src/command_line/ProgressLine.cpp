/*
 * Draws a row count over itself on a terminal and clears it before other text appears there.
 * rowsRead draws and keeps the width in m_shownWidth; wipe blanks that many columns and sets it to
 * zero, so a repeated wipe writes nothing. The messages stream runs through a buffer that wipes
 * first and then passes its characters to the terminal's own buffer.
 */
#include "command_line/ProgressLine.h"

#include <utility>

#include "batch/BatchScoring.h"

namespace {

// Often enough to look alive, seldom enough that a slow terminal costs nothing.
constexpr std::chrono::milliseconds RedrawInterval(250);

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal, std::string programName)
    : m_terminal(terminal),
      m_programName(std::move(programName)),
      m_buffer(*this, terminal.rdbuf()),
      m_messages(&m_buffer) {}

ProgressLine::~ProgressLine() {
    wipe();
}

void ProgressLine::rowsRead(std::size_t rows) {
    const Clock::time_point now = Clock::now();
    if (m_everDrawn && now - m_drawn < RedrawInterval) {
        return;
    }
    m_drawn = now;
    m_everDrawn = true;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    std::string text = m_programName + ": " + countText(rows) + " rows read";
    // The first drawing may fall on the clock tick of the start, which would divide by zero.
    if (seconds > 0) {
        text += " (" + countText(static_cast<std::size_t>(static_cast<double>(rows) / seconds)) +
                " rows/s)";
    }
    // Blanks over what a longer line before left.
    const std::size_t width = text.size();
    // After 40 columns, a text of 36 gets four blanks and the width stays 40.
    if (width < m_shownWidth) {
        text.append(m_shownWidth - width, ' ');
    }
    m_terminal << '\r' << text << std::flush;
    m_shownWidth = text.size();
}

void ProgressLine::wipe() {
    if (m_shownWidth == 0) {
        return;
    }
    m_terminal << '\r' << std::string(m_shownWidth, ' ') << '\r' << std::flush;
    m_shownWidth = 0;
}

ProgressLine::WipingBuffer::int_type ProgressLine::WipingBuffer::overflow(int_type c) {
    // An end-of-file value carries no character, so success is reported and the line stays.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    m_line.wipe();
    return m_target->sputc(traits_type::to_char_type(c));
}

std::streamsize ProgressLine::WipingBuffer::xsputn(const char* text, std::streamsize count) {
    m_line.wipe();
    return m_target->sputn(text, count);
}

int ProgressLine::WipingBuffer::sync() {
    return m_target->pubsync();
}
