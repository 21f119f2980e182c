#include "platform/FileIo.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/IoError.h"

IoError IoErrorFromErrno(const std::string& what, const std::string& path, int errnum) {
    return IoError(what + " " + path + ": " + std::strerror(errnum));
}

namespace {

namespace fs = std::filesystem;

// Owns one open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now; false (with errno set) when the close itself reports a failed write.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string DecimalText(std::size_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

IoError NotARegularFile(const std::string& what, const std::string& path) {
    return IoError(what + " " + path + ": not a regular file");
}

// Writes every byte; errno tells why when it returns false.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// The process's file-creation mask, read without changing it (umask() can only be read
// by setting it, which other threads of the toolkit would see for that moment).
mode_t CreationMask() {
    constexpr mode_t UsualMask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        constexpr std::string_view Key = "Umask:";
        if (line.compare(0, Key.size(), Key) != 0) {
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t", Key.size());
        unsigned int mask = UsualMask;
        if (start != std::string::npos) {
            std::from_chars(line.data() + start, line.data() + line.size(), mask, 8);
        }
        return static_cast<mode_t>(mask);
    }
    return UsualMask;
}

// The path whose file a replacement writes: a link the user chose is followed to the file
// it names; any other path stands for itself.
std::string ReplacementTarget(const std::string& path, LinkAtPath links) {
    std::error_code ec;
    if (links == LinkAtPath::Replace || !fs::is_symlink(path, ec)) {
        return path;
    }
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        throw IoErrorFromErrno("Cannot write", path, ec.value());
    }
    return resolved.string();
}

// A file with no write permission for anyone was made read-only on purpose: it is kept,
// as the system keeps it from a user who is not its owner, even where the permission
// check lets the superuser through.
bool MayWriteExisting(const std::string& path, const struct stat& info) {
    constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((info.st_mode & AnyWrite) == 0) {
        errno = EACCES;
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Where the folder cannot take a temporary file but the file itself may be written, the
// file is written in place: not atomic, but what the user asked for.
void WriteInPlace(const std::string& target, const std::string& shownPath,
                  const std::string& bytes) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!file.IsOpen()) {
        throw IoErrorFromErrno("Cannot write", shownPath, errno);
    }
    if (!WriteAll(file.Get(), bytes) || !file.Close()) {
        throw IoErrorFromErrno("Cannot write", shownPath, errno);
    }
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        throw IoErrorFromErrno("Cannot open", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw NotARegularFile("Cannot open", path);
    }
    // Non-blocking, so that a FIFO put there after the check cannot hold the program in
    // open(); checked again on the descriptor itself.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw IoErrorFromErrno("Cannot open", path, errno);
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw NotARegularFile("Cannot open", path);
    }
    std::string bytes;
    char buffer[4096];
    while (bytes.size() <= maxBytes) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw IoErrorFromErrno("Cannot read", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    throw IoError("Cannot read " + path + ": the file is larger than " + DecimalText(maxBytes) +
                  " bytes");
}

void ReplaceFileContents(const std::string& path, const std::string& bytes, LinkAtPath links,
                         NewFileReaders readers) {
    const std::string target = ReplacementTarget(path, links);
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    const bool existingRegular = exists && S_ISREG(existing.st_mode);
    if (exists && !existingRegular && !S_ISLNK(existing.st_mode)) {
        throw NotARegularFile("Cannot write", path);  // a FIFO, a device or a directory
    }
    if (existingRegular && !MayWriteExisting(target, existing)) {
        throw IoErrorFromErrno("Cannot write", path, errno);
    }

    // A short name of its own in the target's folder, created exclusively: a link planted
    // there in advance is never followed, and a target name of up to the system's limit
    // still leaves room for it.
    fs::path folder = fs::path(target).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string temporary = (folder / ".tmp-XXXXXX").string();
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen()) {
        const int createErrno = errno;
        if (existingRegular && (createErrno == EACCES || createErrno == EPERM)) {
            WriteInPlace(target, path, bytes);
            return;
        }
        throw IoErrorFromErrno("Cannot write", path, createErrno);
    }
    const auto discardTemporary = [&](int errnum) {
        file.Close();
        ::unlink(temporary.c_str());
        return IoErrorFromErrno("Cannot write", path, errnum != 0 ? errnum : EIO);
    };
    // The replacement keeps the permissions of the file it replaces; a new file gets what
    // the user's creation mask allows, as any program's new file would.
    constexpr mode_t NewFileMode = 0666;
    constexpr mode_t OwnerReadWrite = 0600;
    const mode_t newMode =
        readers == NewFileReaders::OwnerOnly ? OwnerReadWrite : NewFileMode & ~CreationMask();
    const mode_t mode = existingRegular ? (existing.st_mode & 07777) : newMode;
    if (!WriteAll(file.Get(), bytes) || ::fchmod(file.Get(), mode) != 0 ||
        ::fdatasync(file.Get()) != 0) {
        throw discardTemporary(errno);
    }
    if (!file.Close()) {
        throw discardTemporary(errno);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        throw IoErrorFromErrno("Cannot replace", path, renameErrno);
    }
}

bool MayCreateFilesIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void CreatePrivateFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path path(folder);
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    constexpr mode_t OwnerOnly = 0700;
    if (::mkdir(folder.c_str(), OwnerOnly) != 0 && errno != EEXIST) {
        throw IoErrorFromErrno("Cannot create the folder", folder, errno);
    }
}

void DeleteFileIfPresent(const std::string& path) {
    // A directory standing at the path is not ours to remove.
    std::error_code ignored;
    if (!std::filesystem::is_directory(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
}

std::string GetExeDirectory() {
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return executable.parent_path().string();
}
