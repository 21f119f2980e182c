#pragma once
// A program started with its descriptors as a test arranges them, for what QProcess cannot
// set up: standard input, output or error closed; standard input a socket the test writes
// into part by part, or one it hands over; arguments as bytes that need not be UTF-8; the
// program's address space limited while it waits on its input.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "CommandLineRun.h"

extern char** environ;  // NOLINT: POSIX's

class SpawnedProgram {
public:
    struct Setup {
        std::vector<int> closed;  // of 0, 1 and 2: the descriptors it starts without
        int input = -1;           // its standard input; when -1, a socket the test writes
        int output = -1;          // its standard output; when -1, a file finish() reads
        int error = -1;           // its standard error; when -1, a file finish() reads
        std::string folder;       // its working folder; this process's when empty
    };

    SpawnedProgram(const std::string& program, const std::vector<std::string>& args,
                   const Setup& setup)
        : m_out(std::tmpfile()), m_err(std::tmpfile()) {
        // Only the program's own copies, made below, reach it.
        ::fcntl(fileno(m_out), F_SETFD, FD_CLOEXEC);
        ::fcntl(fileno(m_err), F_SETFD, FD_CLOEXEC);
        const auto closed = [&](int descriptor) {
            return std::find(setup.closed.begin(), setup.closed.end(), descriptor) !=
                   setup.closed.end();
        };
        int input = setup.input;
        if (input == -1 && !closed(STDIN_FILENO)) {
            std::array<int, 2> ends{};
            EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
            m_input = ends[0];
            input = ends[1];
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!setup.folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());
        }
        const std::array<std::pair<int, int>, 3> descriptors = {
            {{STDIN_FILENO, input},
             {STDOUT_FILENO, setup.output == -1 ? fileno(m_out) : setup.output},
             {STDERR_FILENO, setup.error == -1 ? fileno(m_err) : setup.error}}};
        for (const auto& [target, source] : descriptors) {
            if (closed(target)) {
                posix_spawn_file_actions_addclose(&actions, target);
            } else {
                posix_spawn_file_actions_adddup2(&actions, source, target);
            }
        }
        std::vector<std::string> strings = {program};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (const QString& entry : withoutDisplay().toStringList()) {
            environment.push_back(entry.toStdString());
        }
        std::vector<char*> envp;
        for (std::string& s : environment) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()),
                  0)
            << program;
        posix_spawn_file_actions_destroy(&actions);
        if (input != setup.input) {
            ::close(input);  // the program's end
        }
    }

    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    ~SpawnedProgram() {
        closeInput();
        if (m_pid > 0 && !m_finished) {
            ::kill(m_pid, SIGKILL);  // a test that failed half-way: our own child, by its id
            ::waitpid(m_pid, nullptr, 0);
        }
        std::fclose(m_out);
        std::fclose(m_err);
    }

    pid_t pid() const { return m_pid; }

    // False when the program stopped reading before all of it was taken.
    bool write(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(m_input, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    void closeInput() {
        if (m_input != -1) {
            ::close(m_input);
            m_input = -1;
        }
    }

    // Waits until the program is blocked reading its standard input, all its start-up
    // done: true then, false when it ended first (or did not get there in a minute).
    bool waitUntilReadingInput() const {
        const std::string path = "/proc/" + std::to_string(m_pid) + "/syscall";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            std::string number;
            std::string descriptor;
            std::ifstream(path) >> number >> descriptor;
            if (number == "0" && descriptor == "0x0") {  // read(0, ...) on x86-64
                return true;
            }
            if (state() == 'Z') {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The program's address space now, in KiB.
    long addressSpaceKiB() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmSize:")) {
                return std::stol(line.substr(7));
            }
        }
        return -1;
    }

    bool limitAddressSpace(long kib) const {
        const rlim_t bytes = static_cast<rlim_t>(kib) * 1024;
        const rlimit limit{bytes, bytes};
        return ::prlimit(m_pid, RLIMIT_AS, &limit, nullptr) == 0;
    }

    CommandLineRun finish() {
        closeInput();
        int status = 0;
        EXPECT_EQ(::waitpid(m_pid, &status, 0), m_pid);
        m_finished = true;
        EXPECT_TRUE(WIFEXITED(status)) << "the program did not end normally";
        return {contents(m_out), contents(m_err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

private:
    char state() const {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto end = text.rfind(')');
        return end == std::string::npos || end + 2 >= text.size() ? 'Z' : text[end + 2];
    }

    static std::string contents(std::FILE* file) {
        std::string text;
        std::rewind(file);
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            text += static_cast<char>(c);
        }
        return text;
    }

    std::FILE* m_out;
    std::FILE* m_err;
    int m_input = -1;
    pid_t m_pid = -1;
    bool m_finished = false;
};
