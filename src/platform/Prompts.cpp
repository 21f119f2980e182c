#include "platform/Prompts.h"

std::string Prompts::WithFullStop(const std::string& message) {
    if (!message.empty() && message.back() == '.') {
        return message;
    }
    return message + '.';
}

std::string Prompts::WithBoxLineBreaks(const std::string& message) {
    std::string text = message;
    for (char& c : text) {
        if (c == '\n') {
            c = '\r';
        }
    }
    return text;
}
