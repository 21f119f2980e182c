#include "platform/FileIo.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <climits>

#include "platform/IoError.h"

IoError ioErrorFromErrno(const std::string& what, const std::string& path, int errnum) {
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
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Descriptor() { close(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now; false (with errno set) when the close itself reports a failed write.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string decimalText(std::size_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

IoError notARegularFile(const std::string& what, const std::string& path) {
    return IoError(what + " " + path + ": not a regular file");
}

// Writes every byte; errno tells why when it returns false.
bool writeAll(int fd, const std::string& bytes) {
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
mode_t creationMask() {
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
std::string replacementTarget(const std::string& path, LinkAtPath links) {
    std::error_code ec;
    if (links == LinkAtPath::Replace || !fs::is_symlink(path, ec)) {
        return path;
    }
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        throw ioErrorFromErrno("Cannot write", path, ec.value());
    }
    return resolved.string();
}

// A file with no write permission for anyone was made read-only on purpose: it is kept,
// as the system keeps it from a user who is not its owner, even where the permission
// check lets the superuser through.
bool mayWriteExisting(const std::string& path, const struct stat& info) {
    constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((info.st_mode & AnyWrite) == 0) {
        errno = EACCES;
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Where the folder cannot take a temporary file but the file itself may be written, the
// file is written in place: not atomic, but what the user asked for.
void writeInPlace(const std::string& target, const std::string& shownPath,
                  const std::string& bytes) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen()) {
        throw ioErrorFromErrno("Cannot write", shownPath, errno);
    }
    if (!writeAll(file.get(), bytes) || !file.close()) {
        throw ioErrorFromErrno("Cannot write", shownPath, errno);
    }
}

constexpr std::size_t TemporarySuffixLength = 6;  // as mkstemp's XXXXXX

std::string randomSuffix() {
    static constexpr std::string_view Letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < TemporarySuffixLength; ++i) {
        suffix += Letters[pick(source)];
    }
    return suffix;
}

// A temporary file is locked for as long as it is written, linked and renamed: the clean-up
// of what killed writes left removes only temporaries whose lock it can take, so it never
// removes one that another running copy of the program is still putting in place. The lock
// goes with the process, so a killed writer's file is free to remove. Where the file system
// takes no such lock, the clean-up cannot take one either and removes nothing.
bool lockForWriting(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// True when the name in the folder still stands for the open file.
bool nameStandsFor(const std::string& name, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The new contents while they are written. Where the file system allows, the file has no
// name until it is complete, and a new file gets its final name at once, so a program killed
// while writing leaves nothing behind; elsewhere it is a hidden file named after the target,
// which removeStaleTemporaries finds. The descriptor, and with it the lock, stays open until
// the file is in place.
struct PendingFile {
    Descriptor file{-1};
    std::string folder;
    std::string prefix;
    std::string name;   // empty while the file is unnamed
    int openErrno = 0;  // why no file could be opened

    std::string selfLink() const {
        // linkat with AT_EMPTY_PATH needs a privilege; the descriptor's entry in /proc
        // does the same for anyone.
        return "/proc/self/fd/" + decimalText(static_cast<std::size_t>(file.get()));
    }

    // Links a complete unnamed file in under a temporary name; false with errno set.
    bool giveName() {
        if (!name.empty()) {
            return true;
        }
        const std::string self = selfLink();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = prefix + randomSuffix();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                name = candidate;
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    // Puts the complete file at the target's place; false with errno set. A file that is
    // still unnamed takes the target's name directly when nothing stands there, and is never
    // named otherwise; one that replaces a file has a temporary name between its link and
    // the rename, the only moment a kill can leave it behind.
    bool putInPlace(const std::string& target) {
        if (name.empty()) {
            if (::linkat(AT_FDCWD, selfLink().c_str(), AT_FDCWD, target.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                file.close();  // written and synced: a late close has nothing left to report
                return true;
            }
            if (errno != EEXIST || !giveName()) {
                return false;
            }
        }
        if (std::rename(name.c_str(), target.c_str()) != 0) {
            return false;
        }
        name.clear();
        file.close();
        return true;
    }

    void discard() {
        if (!name.empty()) {
            ::unlink(name.c_str());  // before the lock goes, so nobody else removes it first
        }
        file.close();
    }
};

// A short name of its own in the target's folder, created exclusively: a link planted
// there in advance is never followed, and a target name of up to the system's limit still
// leaves room for it (a name too long for the prefix gets a plain one).
PendingFile openPendingFile(const fs::path& target) {
    PendingFile pending;
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string fileName = target.filename().string();
    std::string prefix = temporaryNamePrefix(fileName);
    if (prefix.size() + TemporarySuffixLength > NAME_MAX) {
        prefix = ".tmp-";
    }
    pending.prefix = (folder / prefix).string();
    constexpr mode_t Private = 0600;  // until the contents are complete
    pending.file = Descriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, Private));
    if (pending.file.isOpen() || errno == EACCES || errno == EPERM || errno == ENOENT ||
        errno == ENOTDIR) {
        pending.openErrno = errno;
        if (pending.file.isOpen()) {
            lockForWriting(pending.file.get());  // nobody else can open it yet
        }
        return pending;
    }
    // No unnamed files here (EOPNOTSUPP, EISDIR on older kernels): a named one. Between its
    // creation and its lock, a clean-up may take the file for a killed write's and remove it;
    // then it is given up for another name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = pending.prefix + std::string(TemporarySuffixLength, 'X');
        pending.file = Descriptor(::mkostemp(temporary.data(), O_CLOEXEC));
        pending.openErrno = errno;
        if (!pending.file.isOpen()) {
            return pending;
        }
        const bool locked = lockForWriting(pending.file.get());
        if ((locked || errno != EWOULDBLOCK) && nameStandsFor(temporary, pending.file.get())) {
            pending.name = temporary;
            return pending;
        }
        pending.file.close();  // a clean-up holds it and removes it
    }
    pending.openErrno = EEXIST;
    return pending;
}

// The replacement keeps the permissions of the file it replaces (`replaced`, null for a new
// file); a new file gets what the user's creation mask allows, as any program's new file
// would. The program's own file stays readable and writable by its owner, or every later
// start would fail on it.
mode_t replacementMode(const struct stat* replaced, NewFileReaders readers) {
    constexpr mode_t NewFileMode = 0666;
    constexpr mode_t OwnerReadWrite = 0600;
    const bool ownFile = readers == NewFileReaders::OwnerOnly;
    if (replaced == nullptr) {
        return ownFile ? OwnerReadWrite : NewFileMode & ~creationMask();
    }
    const mode_t kept = replaced->st_mode & 07777;
    return ownFile ? kept | OwnerReadWrite : kept;
}

// Removes a leftover temporary unless a running replacement holds its lock. The name is
// checked again under the lock: the file opened may have been put in place meanwhile and
// its name given to another.
void removeIfUnlocked(const std::string& path) {
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file(::open(path.c_str(), O_RDWR | Flags));
    if (!file.isOpen() && errno == EACCES) {
        file = Descriptor(::open(path.c_str(), O_RDONLY | Flags));
    }
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !lockForWriting(file.get()) || !nameStandsFor(path, file.get())) {
        return;
    }
    ::unlink(path.c_str());
}

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        throw ioErrorFromErrno("Cannot open", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw notARegularFile("Cannot open", path);
    }
    // Non-blocking, so that a FIFO put there after the check cannot hold the program in
    // open(); checked again on the descriptor itself.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw ioErrorFromErrno("Cannot open", path, errno);
    }
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw notARegularFile("Cannot open", path);
    }
    std::string bytes;
    char buffer[4096];
    while (bytes.size() <= maxBytes) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw ioErrorFromErrno("Cannot read", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    throw IoError("Cannot read " + path + ": the file is larger than " + decimalText(maxBytes) +
                  " bytes");
}

namespace {

// The one replacement both forms share: `produce` writes the new contents through the
// writer it is given. `wholeBytes`, when the contents are known whole beforehand, may be
// written in place where the folder takes no temporary file; a streamed replacement never
// is, since a failure part-way would leave the earlier file cut short.
void replaceWith(const std::string& path, LinkAtPath links, NewFileReaders readers,
                 const std::string* wholeBytes,
                 const std::function<void(const ContentsWriter&)>& produce) {
    const std::string target = replacementTarget(path, links);
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    const bool existingRegular = exists && S_ISREG(existing.st_mode);
    if (exists && !existingRegular && !S_ISLNK(existing.st_mode)) {
        throw notARegularFile("Cannot write", path);  // a FIFO, a device or a directory
    }
    // The program's own file is always the program's to replace; a file the user chose
    // that is read-only stays as it is.
    if (existingRegular && readers != NewFileReaders::OwnerOnly &&
        !mayWriteExisting(target, existing)) {
        throw ioErrorFromErrno("Cannot write", path, errno);
    }

    const mode_t mode = replacementMode(existingRegular ? &existing : nullptr, readers);
    const fs::path targetPath(target);
    // What an earlier replacement of this file left when it was killed between naming its
    // temporary and the rename (a copy of the contents, maybe a client's) goes now.
    removeStaleTemporaries(targetPath.parent_path().string(), targetPath.filename().string());
    PendingFile pending = openPendingFile(targetPath);
    if (!pending.file.isOpen()) {
        const int createErrno = pending.openErrno;
        if (wholeBytes != nullptr && existingRegular &&
            (createErrno == EACCES || createErrno == EPERM)) {
            writeInPlace(target, path, *wholeBytes);
            return;
        }
        throw ioErrorFromErrno("Cannot write", path, createErrno);
    }
    const auto failed = [&](int errnum) {
        pending.discard();
        return ioErrorFromErrno("Cannot write", path, errnum != 0 ? errnum : EIO);
    };
    try {
        produce([&](const std::string& bytes) {
            if (!writeAll(pending.file.get(), bytes)) {
                throw ioErrorFromErrno("Cannot write", path, errno != 0 ? errno : EIO);
            }
        });
    } catch (...) {
        pending.discard();
        throw;
    }
    if (::fchmod(pending.file.get(), mode) != 0 || ::fdatasync(pending.file.get()) != 0) {
        throw failed(errno);
    }
    if (!pending.putInPlace(target)) {
        const int placeErrno = errno;
        const bool renameFailed = !pending.name.empty();  // else linking it in failed
        pending.discard();
        throw ioErrorFromErrno(renameFailed ? "Cannot replace" : "Cannot write", path,
                               placeErrno != 0 ? placeErrno : EIO);
    }
}

}  // namespace

void replaceFileContents(const std::string& path, const std::string& bytes, LinkAtPath links,
                         NewFileReaders readers) {
    replaceWith(path, links, readers, &bytes, [&](const ContentsWriter& write) { write(bytes); });
}

void replaceFileContentsStreamed(const std::string& path, LinkAtPath links,
                                 const std::function<void(const ContentsWriter&)>& produce,
                                 NewFileReaders readers) {
    replaceWith(path, links, readers, nullptr, produce);
}

bool isStreamTarget(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

void writeToStream(const std::string& path,
                   const std::function<void(const ContentsWriter&)>& produce) {
    Descriptor stream(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!stream.isOpen()) {
        throw ioErrorFromErrno("Cannot write", path, errno);
    }
    produce([&](const std::string& bytes) {
        if (!writeAll(stream.get(), bytes)) {
            throw ioErrorFromErrno("Cannot write", path, errno != 0 ? errno : EIO);
        }
    });
    if (!stream.close()) {
        throw ioErrorFromErrno("Cannot write", path, errno);
    }
}

std::string temporaryNamePrefix(const std::string& fileName) {
    return "." + fileName + ".tmp-";
}

void removeStaleTemporaries(const std::string& folder, const std::string& fileName) {
    const std::string prefix = temporaryNamePrefix(fileName);
    std::error_code ec;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        // Only a regular file is ever opened: opening a device may act on it.
        if (name.size() == prefix.size() + TemporarySuffixLength && name.starts_with(prefix) &&
            entry->is_regular_file(ec) && !entry->is_symlink(ec)) {
            removeIfUnlocked(entry->path().string());
        }
    }
}

bool mayCreateFilesIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void createPrivateFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path path(folder);
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            // The real cause (a folder on the way that may not be written, say), not the
            // "no such file" that making the last folder would then report.
            throw ioErrorFromErrno("Cannot create the folder", folder, ec.value());
        }
    }
    constexpr mode_t OwnerOnly = 0700;
    if (::mkdir(folder.c_str(), OwnerOnly) == 0) {
        return;
    }
    const int mkdirErrno = errno;
    struct stat info {};
    // A file in the way is the cause, not something to write through later.
    if (mkdirErrno != EEXIST || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw ioErrorFromErrno("Cannot create the folder", folder, mkdirErrno);
    }
}

void deleteFileIfPresent(const std::string& path) {
    // A directory standing at the path is not ours to remove.
    std::error_code ignored;
    if (!std::filesystem::is_directory(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
}

std::string getExeDirectory() {
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return executable.parent_path().string();
}
