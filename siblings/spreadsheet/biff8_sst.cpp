/*
 * Builds the SST record and its CONTINUE records in record_, writing each full record to a spool
 * file once the next string no longer fits. add converts a text to UTF-16 and uses one byte per
 * character when fitsCompressed allows it. Strings that do not fit are split across records, with
 * the flags byte repeated after each break. The position of every dsst-th string is noted for the
 * EXTSST index, which extSstRecord builds once the table's place in the stream is known. finish
 * must follow the last add.
 */
#include "biff8_sst.h"

#include "unicode_text.h"

#include <algorithm>

namespace zerkel::biff8 {

namespace {

constexpr std::size_t kMaxBuckets = 128;
// Character count and flags.
constexpr std::size_t kStringHeader = 3;

} // namespace

SharedStrings::SharedStrings(const std::string& scratchFolder, const std::string& reportPath)
    : spool_(scratchFolder, reportPath)
{
    // The total and unique counts, known at the end.
    record_.zeros(8);
}

std::uint32_t SharedStrings::add(std::string_view utf8)
{
    // units_ keeps its buffer between calls.
    assignUtf16(units_, utf8);
    const bool compressed = fitsCompressed(units_);
    const std::size_t unitSize = compressed ? 1 : 2;
    const std::uint8_t flags = compressed ? 0x00 : 0x01;

    // A string's header never splits, and readers expect at least one of
    // its characters after it in the same record.
    if (room() < kStringHeader + (units_.empty() ? 0 : unitSize))
        flushRecord();
    // count_ grows on every call, so it also serves as both totals in finish().
    const std::uint32_t index = count_++;
    // Noted before the header goes in, so the bucket points at the string's character count.
    noteBucket(index);
    record_.u16(static_cast<std::uint16_t>(units_.size())).u8(flags);

    std::size_t done = 0;
    for (;;) {
        // Takes as many units as the record has room for. With 100 bytes free and two bytes per
        // unit, 50 units go here and the rest continue.
        const std::size_t fit = std::min(units_.size() - done, room() / unitSize);
        for (std::size_t k = done; k < done + fit; ++k) {
            if (compressed)
                record_.u8(static_cast<std::uint8_t>(units_[k]));
            else
                record_.u16(units_[k]);
        }
        done += fit;
        if (done == units_.size())
            break;
        // The rest goes on in a CONTINUE record that repeats the flags.
        flushRecord();
        record_.u8(flags);
    }
    return index;
}

void SharedStrings::noteBucket(std::uint32_t index)
{
    // Example: with dsst 8 and a full list holding strings 0, 8, …, 1016, string 1024 doubles dsst
    // to 16 and keeps 0, 16, …, 1008. Then 1024 is noted, since it is a multiple of 16.
    if (index % dsst_ != 0)
        return;
    if (buckets_.size() == kMaxBuckets) {
        dsst_ = static_cast<std::uint16_t>(dsst_ * 2);
        for (std::size_t k = 0; 2 * k < buckets_.size(); ++k)
            buckets_[k] = buckets_[2 * k];
        buckets_.resize((buckets_.size() + 1) / 2);
        if (index % dsst_ != 0)
            return;
    }
    // The offset within the record counts the record header, and spool size plus that offset is
    // where the string lands once this record is flushed.
    const std::size_t inRecord = kRecordHeader + record_.size();
    buckets_.emplace_back(spool_.size() + inRecord, static_cast<std::uint16_t>(inRecord));
}

void SharedStrings::flushRecord()
{
    Bytes header;
    // Only the first record written is the SST; every later one is a CONTINUE.
    header.u16(firstRecord_ ? kSst : kContinue).u16(static_cast<std::uint16_t>(record_.size()));
    spool_.write(header.data(), header.size());
    spool_.write(record_.data(), record_.size());
    firstRecord_ = false;
    record_.clear();
}

void SharedStrings::finish()
{
    // On a table with no strings the open record still holds the eight count bytes, so an SST
    // record is written anyway.
    flushRecord();
    Bytes counts;
    counts.u32(count_).u32(count_);
    // The counts sit right after the first record's header; both are count_ because no string is
    // shared.
    spool_.writeAt(kRecordHeader, counts.data(), counts.size());
}

Bytes SharedStrings::extSstRecord(std::uint64_t streamPosition) const
{
    Bytes data;
    data.u16(dsst_);
    for (const auto& [position, inRecord] : buckets_)
        data.u32(static_cast<std::uint32_t>(streamPosition + position)).u16(inRecord).u16(0);
    Bytes record;
    appendRecord(record, kExtSst, data);
    return record;
}

} // namespace zerkel::biff8
