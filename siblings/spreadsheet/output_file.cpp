#include "output_file.h"

#include "file_error.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zerkel {

namespace {

constexpr int kNameAttempts = 16;
constexpr std::size_t kSuffixLength = 12;
// A temporary file younger than this may belong to an export that has just
// created it and not yet locked it.
constexpr std::time_t kLeftoverAge = 60;

// ".~NAME.<12 hex digits>", the temporary names below.
bool temporaryName(const std::string& name)
{
    if (name.size() < 3 + kSuffixLength + 1 || name.compare(0, 2, ".~") != 0)
        return false;
    const std::size_t dot = name.size() - kSuffixLength - 1;
    if (name[dot] != '.')
        return false;
    return name.find_first_not_of("0123456789abcdef", dot + 1) == std::string::npos;
}

// Temporary workbooks an export killed midway left in the folder. A live
// export keeps a lock on its own, so only files nobody locks are removed.
void removeLeftovers(const std::string& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!temporaryName(name))
            continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime >= kLeftoverAge
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(directory);
}

std::string randomSuffix()
{
    static std::mt19937_64 generator{std::random_device{}()};
    char text[20];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

OutputFile::OutputFile(const std::string& folder, const std::string& fileName)
{
    path_ = folder.empty() || folder.back() == '/' ? folder + fileName : folder + '/' + fileName;
    const std::size_t slash = path_.rfind('/');
    folder_ = slash == std::string::npos ? std::string("./") : path_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);

    struct stat info {};
    if (stat(folder_.c_str(), &info) != 0)
        throwWriteError(path_, errno);
    if (!S_ISDIR(info.st_mode))
        throwWriteError(path_, ENOTDIR);

    removeLeftovers(folder_);

    // A hidden name in the same folder, so that the final rename stays on
    // one file system; created exclusively so no other file is overwritten,
    // with the mode any new file gets there.
    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = folder_ + ".~" + base + "." + randomSuffix();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held until the file is put in place or removed: the mark of
            // a live export for the clean-up above.
            ::flock(fd, LOCK_EX);
            lock_ = fd;
            temporary_ = candidate;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    throwWriteError(path_, error);
}

OutputFile::~OutputFile()
{
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
    if (lock_ >= 0)
        ::close(lock_);
}

void OutputFile::commit()
{
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throwWriteError(path_, errno);
    committed_ = true;
}

} // namespace zerkel
