/*
 * Adjusts copies of message text, leaving the caller's string unchanged.
 */
#include "platform/Prompts.h"

std::string Prompts::withFullStop(const std::string& message) {
    if (!message.empty() && message.back() == '.') {
        return message;
    }
    // An empty message becomes ".".
    return message + '.';
}

std::string Prompts::withBoxLineBreaks(const std::string& message) {
    std::string text = message;
    for (char& c : text) {
        if (c == '\n') {
            // A "\r\n" pair becomes two carriage returns.
            c = '\r';
        }
    }
    return text;
}
