#pragma once
// Whole-file reads and replacements on the C++ standard library and POSIX. A replacement
// writes a temporary file beside the target and renames it over the old one, so a write
// that fails part-way leaves the earlier file whole instead of a truncated one. Where the
// file system allows, that temporary file is unnamed until it is complete, and a new file
// is linked in under its own name: a program killed while writing leaves no copy of what it
// wrote, except for the moment between a replacing file's link and its rename. A temporary
// is locked while it is written, so that no other running copy's clean-up removes it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The bytes of the regular file at path (a link to one is followed), or nothing when no
// file exists there. Throws IoError when something else stands at the path (a FIFO, a
// device, a directory), when the file holds more than maxBytes, or when it cannot be
// read. Never blocks on a FIFO and never reads without end from a device.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes);

// What a replacement does with a symbolic link standing at the path.
enum class LinkAtPath {
    Follow,   // the file it names is replaced and the link stays (a file the user chose)
    Replace,  // the link itself gives way to the new file (a file the program owns)
};

// Who may read a file that a replacement creates. A replaced file keeps its mode bits and
// nothing else of the old file: the new one is a different file put in the old one's place,
// so its owner and group are those of the program's user, any access control list or
// extended attribute of the old file is gone, and a hard link to the old file keeps the old
// contents.
enum class NewFileReaders {
    AsTheCreationMaskAllows,  // as any program's new file
    OwnerOnly,  // 0600: the file holds a client's scores and is the program's own, so a
                // replaced one also keeps (or regains) its owner's read and write
};

// Replaces (or creates) the regular file at path with exactly these bytes. Throws IoError
// and leaves any earlier file untouched when the write fails; a FIFO, a device or a
// directory at the path, or a file nobody may write (unless it is the program's own), is
// never replaced. Temporaries that killed replacements of the same file left in its folder
// are removed first (see removeStaleTemporaries).
void replaceFileContents(const std::string& path, const std::string& bytes, LinkAtPath links,
                         NewFileReaders readers = NewFileReaders::AsTheCreationMaskAllows);

// What a streamed replacement hands its producer: each call appends these bytes to the
// new file. Throws IoError when they cannot be written.
using ContentsWriter = std::function<void(const std::string& bytes)>;

// As replaceFileContents, with the contents written piece by piece by `produce`, so that
// they need never be held whole: the new file is put in place only when `produce` returns,
// and an error it throws (or a failed write) leaves any earlier file untouched and is
// thrown on. Never written in place: a folder that takes no new file is an error.
void replaceFileContentsStreamed(const std::string& path, LinkAtPath links,
                                 const std::function<void(const ContentsWriter&)>& produce,
                                 NewFileReaders readers = NewFileReaders::AsTheCreationMaskAllows);

// Whether what stands at path (a link to it followed) takes a stream of bytes rather than
// holds a file's contents: a FIFO or a character device (/dev/null, a terminal). Such a
// target is written as it stands (writeToStream), never replaced; a block device is not one.
bool isStreamTarget(const std::string& path);

// Opens the stream target at path for writing and writes the bytes `produce` hands it, in
// order. Throws IoError when it cannot be opened or a write fails.
void writeToStream(const std::string& path,
                   const std::function<void(const ContentsWriter&)>& produce);

// The start of the name a replacement of the file gives its temporary file, where the file
// system cannot keep it unnamed: ".<file name>.tmp-" and six letters or digits.
std::string temporaryNamePrefix(const std::string& fileName);

// Removes the temporary files that replacements of the named file left in the folder when
// the program was killed part-way. A temporary that a running replacement (in this or any
// other process) still holds locked is kept, and nothing else is touched; failures are not
// reported.
void removeStaleTemporaries(const std::string& folder, const std::string& fileName);

// True when this user may create files in the folder.
bool mayCreateFilesIn(const std::string& folder);

// Makes the folder, and any missing parents, unless it exists; the folder itself only its
// owner may enter. Throws IoError, with the real cause, when it cannot be made, a file
// standing at its place included.
void createPrivateFolder(const std::string& folder);

// Deletes the file if one exists; a missing file or a failed deletion is not reported.
void deleteFileIfPresent(const std::string& path);

// The directory that holds the running executable, as the system reports it, without a
// trailing separator; empty when the system cannot tell.
std::string getExeDirectory();
