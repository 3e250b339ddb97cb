#include "output_file.h"

#include "file_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zerkel {

namespace {

constexpr int kNameAttempts = 16;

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

    // A hidden name in the same folder, so that the final rename stays on
    // one file system; created exclusively so no other file is overwritten,
    // with the mode any new file gets there.
    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = folder_ + ".~" + base + "." + randomSuffix();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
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
}

void OutputFile::commit()
{
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throwWriteError(path_, errno);
    committed_ = true;
}

} // namespace zerkel
