#pragma once
// The lock that keeps a second copy of the game from writing the record another copy holds.
// It is a lock file beside the save file ("<save path>.lock"): the save file itself is replaced
// by a rename at every save, so a lock on it would lock an old inode. The lock is an advisory
// flock(): the kernel drops it when the holder exits or crashes, so a stale lock file never
// blocks a later start. The lock file is never removed (removing it would let two holders
// lock two different files).

#include <optional>
#include <string>

namespace vantor {

class SaveLock {
public:
    // Locks "<savePath>.lock" without waiting. nullopt when another holder has it (or the
    // file cannot be opened), with the reason in `why`; `errorNumber`, when given, is 0 when
    // another holder has it and the errno otherwise (EROFS, EACCES: the folder cannot be
    // written).
    static std::optional<SaveLock> acquire(const std::string& savePath, std::string& why,
                                           int* errorNumber = nullptr);
    static std::string lockPathFor(const std::string& savePath);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vantor
