#pragma once
// The file operations under the save: read it whole, replace it so that a crash or a full disk
// never leaves half a file, and move a damaged one aside instead of writing over it.

#include <cstddef>
#include <optional>
#include <string>

namespace vantor {

// NotRegular and TooLarge are refused before a byte is read: a FIFO would block the start, a
// device such as /dev/zero would fill the memory. Both are damage to keep aside, like a file
// that does not decode; Failed (cannot open or read) is left where it is.
enum class ReadOutcome { Read, Missing, Failed, NotRegular, TooLarge };

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::string content;
    std::string error;  // why, unless Read or Missing
};

// The save is a few kilobytes; anything near this size is not one.
inline constexpr std::size_t kMaxSaveFileBytes = 16 * 1024 * 1024;

FileRead readFile(const std::string& path, std::size_t maxBytes = kMaxSaveFileBytes);

// The prefix of the temporaries replaceFileAtomically makes for `path` ("<path>.tmp-").
std::string temporaryPrefixFor(const std::string& path);

// Removes the temporaries beside `path` that earlier writers left (a crash between creating
// one and renaming it); returns how many. Only for a caller that holds the save's lock, so no
// writer of this run or another is using one.
std::size_t removeTemporaries(const std::string& path);

// Writes `content` to a temporary file of a unique name beside `path` (so two writers never
// share one), flushes it to the disk, renames it over `path` and flushes the directory, so
// `path` holds either the old content or the new. On failure the old file is untouched, the
// temporary file is removed, and the reason is returned.
// `errorNumber`, when given, receives the errno of a failure (ENOSPC for a full disk).
std::optional<std::string> replaceFileAtomically(const std::string& path,
                                                 const std::string& content,
                                                 int* errorNumber = nullptr);

// What a failed write means to the player.
enum class WriteProblem { DiskFull, NotWritable, Other };
WriteProblem writeProblemOf(int errorNumber);

// Renames `path` to "<path>.corrupt-<UTC time>" (with a counter if that name is taken) and
// returns the new name, or nullopt with the reason in `error`.
std::optional<std::string> moveAside(const std::string& path, std::string& error);

}  // namespace vantor
