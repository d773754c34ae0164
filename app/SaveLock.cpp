#include "app/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vantor {

std::string SaveLock::lockPathFor(const std::string& savePath) {
    return savePath + ".lock";
}

std::optional<SaveLock> SaveLock::acquire(const std::string& savePath, std::string& why,
                                          int* errorNumber) {
    const std::string path = lockPathFor(savePath);
    // O_NOFOLLOW: the lock file is ours alone; a link planted there could point anywhere.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errorNumber) *errorNumber = errno;
        why = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // flock locks belong to the open file, so a second controller in the same process is
    // refused as a second process would be.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errorNumber) *errorNumber = errno == EWOULDBLOCK ? 0 : errno;
        why = errno == EWOULDBLOCK ? "another copy of the game holds the lock file " + path
                                   : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    return SaveLock(fd);
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace vantor
