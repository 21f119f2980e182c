#include "platform/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "platform/IoError.h"

IoError IoErrorFromErrno(const std::string& what, const std::string& path, int errnum) {
    return IoError(what + " " + path + ": " + std::strerror(errnum));
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    errno = 0;
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr) {
        throw IoErrorFromErrno("Cannot open", path, errno);
    }
    std::unique_ptr<std::FILE, FileCloser> file(raw);
    std::string bytes;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        throw IoErrorFromErrno("Cannot read", path, errno != 0 ? errno : EIO);
    }
    return bytes;
}

std::string TemporaryPathFor(const std::string& path) {
    // One name per process, so two running copies never write into each other's file.
    static const std::string suffix = ".tmp-" + std::to_string(::getpid());
    return path + suffix;
}

void ReplaceFileContents(const std::string& requestedPath, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link is followed, so the file it names is replaced and the link stays.
    const std::string path = fs::is_symlink(requestedPath, ec)
                                 ? fs::weakly_canonical(requestedPath, ec).string()
                                 : requestedPath;
    const std::string temporary = TemporaryPathFor(path);
    errno = 0;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        throw IoErrorFromErrno("Cannot write", path, errno);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeErrno = errno;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        const int errnum = !written ? writeErrno : closeErrno;
        throw IoErrorFromErrno("Cannot write", path, errnum != 0 ? errnum : EIO);
    }
    // The replacement keeps the permissions of the file it replaces.
    const fs::file_status existing = fs::status(path, ec);
    if (!ec && fs::is_regular_file(existing)) {
        fs::permissions(temporary, existing.permissions(), ec);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        std::remove(temporary.c_str());
        throw IoErrorFromErrno("Cannot replace", path, renameErrno);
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
