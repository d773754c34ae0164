/*
 * Reads a file whole, swaps in new content by a rename, sweeps up left-over temporaries and
 * renames a damaged file out of the way. Failures come back as values whose text is built from
 * errno, so errno has to be read before another call can change it. The writer and the sweeper
 * share only a name pattern, the path plus ".tmp-", by which leftovers are recognised without a
 * record of them.
 */
#include "app/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/StorageWrites.h"

namespace vantor {
namespace {

std::string describeErrno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The directory holding `path` as written (the save path is built by text, not by a library).
std::string parentOf(const std::string& path) {
    // No slash means the working directory, and a slash only at the front means the root, where
    // cutting would leave an empty name: "a/b" gives "a", "b" gives "." and "/b" gives "/".
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the cause for the caller's message.
bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as taken.
bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

FileRead readFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.outcome = ReadOutcome::Missing;
        } else {
            result.error = describeErrno("cannot open", path);
        }
        return result;
    }
    // fstat asks about the open descriptor, not the path, so the type and size checked belong to
    // the very file read below even if the path is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        result.error = describeErrno("cannot inspect", path);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = ReadOutcome::NotRegular;
        result.error = "is not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.outcome = ReadOutcome::TooLarge;
        result.error = "is " + std::to_string(info.st_size) + " bytes, over the limit of " +
                       std::to_string(maxBytes);
        ::close(fd);
        return result;
    }
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = describeErrno("cannot read", path);
            // Part of a file is not handed out: the content is dropped and the outcome stays at
            // its default, Failed.
            result.content.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.content.append(buffer, static_cast<size_t>(got));
        // The file may grow while it is read; the limit holds for what is read too.
        if (result.content.size() > maxBytes) {
            result.outcome = ReadOutcome::TooLarge;
            result.error = "grew over the limit of " + std::to_string(maxBytes) + " bytes";
            result.content.clear();
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.outcome = ReadOutcome::Read;
    return result;
}

std::string temporaryPrefixFor(const std::string& path) {
    return path + ".tmp-";
}

std::size_t removeTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path save(path);
    const fs::path folder = save.has_parent_path() ? save.parent_path() : fs::path(".");
    // Entries are compared by file name alone, so the folder is cut off: for "d/s" the prefix is
    // "s.tmp-".
    const std::string prefix = fs::path(temporaryPrefixFor(path)).filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the count stays 0.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code ignored;
        if (entry.path().filename().string().starts_with(prefix) &&
            fs::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

WriteProblem writeProblemOf(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return WriteProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return WriteProblem::NotWritable;
        default:
            return WriteProblem::Other;
    }
}

std::optional<std::string> replaceFileAtomically(const std::string& path,
                                                 const std::string& content, int* errorNumber) {
    // mkostemp needs the six X at the end and writes the chosen letters over them, so afterwards
    // this string names the real file.
    std::string temporary = temporaryPrefixFor(path) + "XXXXXX";
    int failedWith = 0;
    // Keeps errno from the moment of failure, since the close and unlink that follow may overwrite
    // it before errorNumber is filled.
    auto fail = [&](const std::string& what, const std::string& name) {
        failedWith = errno;
        return describeErrno(what, name);
    };
    // mkostemp picks a name no one else holds and creates the file 0600: the record holds the
    // guest account's password.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        auto failure = fail("cannot create", temporary);
        if (errorNumber) *errorNumber = failedWith;
        return failure;
    }
    std::optional<std::string> failure;
    // The flush has to come before the rename; otherwise a crash could leave the path naming a
    // file whose data never reached the disk.
    if (!writeAll(fd, content)) {
        failure = fail("cannot write", temporary);
    } else if (::fsync(fd) != 0) {
        failure = fail("cannot flush", temporary);
    }
    // The descriptor is closed whatever happened before. An error reported only here also stops
    // the rename, but an earlier failure keeps its own message.
    if (::close(fd) != 0 && !failure) failure = fail("cannot close", temporary);
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = fail("cannot rename " + temporary + " to", path);
    }
    if (failure) {
        // The last good file stays; the partial temporary goes.
        ::unlink(temporary.c_str());
        if (errorNumber) *errorNumber = failedWith;
        return failure;
    }
    // Make the rename itself durable. The new content is in place already, so a directory that
    // cannot be flushed (some file systems refuse) is not a failed save.
    int directory = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    noteStorageWrite();
    return std::nullopt;
}

std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    // rename would silently replace an existing file, so a free name is sought first: two moves
    // within one second give the plain stamp, then the stamp with "-2".
    for (int counter = 2; exists(target); ++counter)
        target = base + "-" + std::to_string(counter);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = describeErrno("cannot rename " + path + " to", target);
        return std::nullopt;
    }
    return target;
}

}  // namespace vantor
