#include "platform/Prompts.h"

std::string Prompts::WithFullStop(const std::string& message) {
    if (!message.empty() && message.back() == '.') {
        return message;
    }
    return message + '.';
}
