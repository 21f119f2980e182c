#pragma once
// Whole-file reads and replacements on the C++ standard library. A replacement writes a
// temporary file beside the target and renames it over the old one, so a write that
// fails part-way leaves the earlier file whole instead of a truncated one.

#include <optional>
#include <string>

// The file's bytes, or nothing when no file exists at the path. Throws IoError when the
// file exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces (or creates) the file at path with exactly these bytes. Throws IoError and
// leaves any earlier file untouched when the write fails.
void ReplaceFileContents(const std::string& path, const std::string& bytes);

// Deletes the file if one exists; a missing file or a failed deletion is not reported.
void DeleteFileIfPresent(const std::string& path);

// The temporary file a replacement writes before it renames it over the target.
std::string TemporaryPathFor(const std::string& path);

// The directory that holds the running executable, as the system reports it, without a
// trailing separator; empty when the system cannot tell.
std::string GetExeDirectory();
