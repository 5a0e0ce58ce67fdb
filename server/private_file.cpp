// private_file.cpp -- owner-only files with open(O_CREAT | O_EXCL) and an explicit mode.
#include "server/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexmoor::scores {

PrivateFile create_private_file(const std::string& path, std::string* why)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The umask may take bits away, never add them; fchmod makes it exactly 0600 all the same.
        const bool exact = fchmod(fd, 0600) == 0;
        close(fd);
        if (exact) return PrivateFile::CREATED;
        *why = "cannot make " + path + " private: " + std::strerror(errno);
        unlink(path.c_str());
        return PrivateFile::FAILED;
    }
    if (errno == EEXIST) return PrivateFile::EXISTS;
    *why = "cannot create " + path + ": " + std::strerror(errno);
    return PrivateFile::FAILED;
}

bool readable_by_others(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace vexmoor::scores
