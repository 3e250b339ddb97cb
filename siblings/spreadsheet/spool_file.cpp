/*
 * Spills workbook parts to a scratch file that exists only as an open descriptor. The constructor
 * creates a unique file, unlinks it, and wraps it in a buffered read-write stream. write() appends
 * through stdio and counts bytes in size_; writeAt() patches earlier bytes in place; copyTo()
 * streams everything from offset zero into the final output. Every failure goes through fail(),
 * which reports the user's workbook path rather than the scratch name.
 */
#include "spool_file.h"

#include "file_error.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace zerkel {

namespace {

constexpr std::size_t kBufferSize = 1 << 18;

} // namespace

SpoolFile::SpoolFile(const std::string& folder, const std::string& reportPath) : reportPath_(reportPath)
{
    std::string name = folder + ".~zerkel.XXXXXX";
    // mkstemp fills in the XXXXXX in place, so the name must be writable. folder is joined without
    // a separator, so it must end with "/".
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        fail(errno);
    ::unlink(name.c_str());
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    // 256 KiB (1 << 18) of full buffering cuts the number of system calls made for many small
    // writes.
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

SpoolFile::~SpoolFile()
{
    if (file_)
        std::fclose(file_);
}

void SpoolFile::write(const void* data, std::size_t size)
{
    if (std::fwrite(data, 1, size, file_) != size)
        fail(errno);
    size_ += size;
}

void SpoolFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    // Bytes still in the stdio buffer must reach the file first, or a later flush would write over
    // the patch. pwrite leaves the stream position alone, so write() keeps appending at the end.
    if (std::fflush(file_) != 0)
        fail(errno);
    if (::pwrite(::fileno(file_), data, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
        fail(errno ? errno : EIO);
}

void SpoolFile::copyTo(std::FILE* out)
{
    if (std::fflush(file_) != 0)
        fail(errno);
    std::vector<char> chunk(kBufferSize);
    // size_ counts everything written, so reading from offset 0 up to it copies the whole file. A
    // read that returns zero before that point fails with EIO.
    for (std::uint64_t offset = 0; offset < size_;) {
        const ssize_t got = ::pread(::fileno(file_), chunk.data(), chunk.size(), static_cast<off_t>(offset));
        if (got <= 0)
            fail(got < 0 ? errno : EIO);
        if (std::fwrite(chunk.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got))
            fail(errno);
        offset += static_cast<std::uint64_t>(got);
    }
}

void SpoolFile::fail(int error) const
{
    throwWriteError(reportPath_, error);
}

} // namespace zerkel
