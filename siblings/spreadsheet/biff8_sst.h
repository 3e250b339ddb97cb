#pragma once
// The shared string table of a BIFF8 workbook, which every text cell points
// into. It belongs to the workbook globals, ahead of the sheets, but fills
// while the sheets are written: so it is spooled to a scratch file, record
// by record, and copied into the stream at the end. Strings are not
// de-duplicated (that would keep them all in memory): each text cell has an
// entry of its own.
#include "biff8_records.h"
#include "spool_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerkel::biff8 {

class SharedStrings {
public:
    SharedStrings(const std::string& scratchFolder, const std::string& reportPath);

    // Adds a well-formed UTF-8 text of at most 32,767 characters; returns
    // its index for a LABELSST cell.
    std::uint32_t add(std::string_view utf8);

    // Closes the table; no add() after it.
    void finish();
    // Bytes of the SST record and its CONTINUE records, once finished.
    std::uint64_t size() const { return spool_.size(); }
    void copyTo(std::FILE* out) { spool_.copyTo(out); }
    // The EXTSST record that indexes the table, for a table that starts at
    // `streamPosition` of the workbook stream.
    Bytes extSstRecord(std::uint64_t streamPosition) const;

private:
    // Room left in the record being filled.
    std::size_t room() const { return kMaxRecordData - record_.size(); }
    // Writes the record being filled and starts a CONTINUE record.
    void flushRecord();
    void noteBucket(std::uint32_t index);

    SpoolFile spool_;
    Bytes record_;
    bool firstRecord_ = true;
    std::uint32_t count_ = 0;
    std::u16string units_;
    // EXTSST: the position of every dsst-th string (in the table, and in
    // its record counting the record header). dsst doubles whenever the
    // list would grow past kMaxBuckets, so it stays small.
    std::uint16_t dsst_ = 8;
    std::vector<std::pair<std::uint64_t, std::uint16_t>> buckets_;
};

} // namespace zerkel::biff8
