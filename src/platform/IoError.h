#pragma once
// An input/output failure of a file or printer operation, carrying the run-time's
// message. The window handler in which it happens catches it at its boundary and shows
// the message in the application's standard error box.

#include <stdexcept>
#include <string>

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<what> <path>: <strerror(errnum)>", the message for a failed system call.
[[nodiscard]] IoError ioErrorFromErrno(const std::string& what, const std::string& path,
                                       int errnum);
