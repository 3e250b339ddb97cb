#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace zerkel {

// A scratch file that holds part of a workbook until the file is put
// together, so memory stays flat however many rows there are. It has no
// name (removed right after its creation), so nothing is left behind
// whatever happens. Failures throw ExportError (Failure::File) naming
// `reportPath`, the workbook the user asked for.
class SpoolFile {
public:
    SpoolFile(const std::string& folder, const std::string& reportPath);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    void write(const void* data, std::size_t size);
    // Overwrites bytes already written (a length known only later).
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // Bytes written so far.
    std::uint64_t size() const { return size_; }
    // Appends everything written to out.
    void copyTo(std::FILE* out);

private:
    [[noreturn]] void fail(int error) const;

    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::string reportPath_;
};

} // namespace zerkel
