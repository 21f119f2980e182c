#pragma once
// File-system situations the tests set up: files read back, writes that fail part-way as
// on a full disk, and work done as a user other than the superuser.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/FileIo.h"

// The file's bytes as the program would read them, or nothing when it is absent.
inline std::optional<std::string> readBack(const std::string& path) {
    constexpr std::size_t Plenty = 1 << 20;
    return readRegularFile(path, Plenty);
}

// While it lives, a write that would make a file longer than `bytes` fails with EFBIG,
// as on a full disk (the signal the kernel sends for it is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// The user "nobody" of Debian, for work the superuser's rights would make meaningless.
constexpr uid_t NobodyId = 65534;

// Runs `work` in a child process that is not the superuser (it becomes "nobody" when the
// tests run as root) and returns what it returned; 125 when the child could not start.
inline int runAsOrdinaryUser(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(NobodyId) != 0 || setuid(NobodyId) != 0)) {
            _exit(125);
        }
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 125;
    }
    return WEXITSTATUS(status);
}
