#pragma once
// The file operations under the save: read it whole, replace it so that a crash or a full disk
// never leaves half a file, and move a damaged one aside instead of writing over it.

#include <optional>
#include <string>

namespace vantor {

enum class ReadOutcome { Read, Missing, Failed };

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::string content;
    std::string error;  // set when Failed
};

FileRead readFile(const std::string& path);

// Writes `content` to "<path>.tmp", flushes it to the disk, renames it over `path` and flushes
// the directory, so `path` holds either the old content or the new. On failure the old file is
// untouched, the temporary file is removed, and the reason is returned.
std::optional<std::string> replaceFileAtomically(const std::string& path,
                                                 const std::string& content);

// Renames `path` to "<path>.corrupt-<UTC time>" (with a counter if that name is taken) and
// returns the new name, or nullopt with the reason in `error`.
std::optional<std::string> moveAside(const std::string& path, std::string& error);

}  // namespace vantor
