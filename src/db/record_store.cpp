/*
 * Keeps fetched rows as encoded bytes in an append-only arena of blocks, with rows_ holding one
 * 64-bit offset per row, or kUnread for a row known to exist but not yet read. Every write path
 * encodes the record into the reused encoding_ buffer, and place() copies it to the end of the
 * last block; pushEncoded and fillEncoded skip the encoding step. Reads decode from the offset on
 * demand. version_ rises on any change that can alter an existing row's index or value; plain
 * appends leave it alone.
 */
#include "db/record_store.h"

#include "db/value_encoding.h"

#include <algorithm>
#include <cstring>

namespace db {

using namespace encoding;

void RecordStore::clear()
{
    // Bumped before the arrays go, so any decoded copy taken earlier sees that it is stale.
    ++version_;
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockSizes_.clear();
    blockSizes_.shrink_to_fit();
    used_ = 0;
    encoding_.clear();
    encoding_.shrink_to_fit();
    rows_.clear();
    rows_.shrink_to_fit();
    unread_ = 0;
}

void RecordStore::appendUnread(size_t count)
{
    rows_.insert(rows_.end(), count, kUnread);
    unread_ += count;
}

void RecordStore::fill(size_t row, const Record& record)
{
    // A row that already has values is replaced instead, which also bumps the version.
    if (rows_[row] != kUnread)
        return replace(row, record);
    // Nothing was decoded from an unread row, so no copy goes stale.
    rows_[row] = encode(record);
    --unread_;
}

uint64_t RecordStore::encode(const Record& record)
{
    encoding_.clear();
    putLength(encoding_, static_cast<uint32_t>(record.size()));
    for (const QVariant& v : record)
        encodeValue(encoding_, v);
    return place(encoding_);
}

uint64_t RecordStore::place(const std::vector<char>& encoded)
{
    const size_t size = encoded.size();
    // A new block starts when the row does not fit in what is left of the last one; that tail
    // stays unused.
    if (blocks_.empty() || blockSizes_.back() - used_ < size) {
        // From 4 KiB, each block twice the last up to 1 MiB, so a small
        // data set stays small; a row larger than that gets a block of its own.
        constexpr size_t kFirst = size_t(4) << 10;
        constexpr size_t kLargest = size_t(1) << 20;
        // Example: sizes go 4096, 8192, 16384 and on up to 1048576, then stay there; a 3 MiB row
        // gets a 3 MiB block, and the block after it is again 1 MiB.
        const size_t next = blockSizes_.empty() ? kFirst : std::min(blockSizes_.back() * 2, kLargest);
        const size_t blockSize = std::max(next, size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        blockSizes_.push_back(blockSize);
        used_ = 0;
    }
    // Example: a row written at byte 100 of the third block gets (2 << 32) | 100, which bytesAt()
    // splits back.
    const uint64_t offset = (uint64_t(blocks_.size() - 1) << 32) | used_;
    std::memcpy(blocks_.back().get() + used_, encoded.data(), size);
    used_ += size;
    return offset;
}

void RecordStore::pushEncoded(const std::vector<char>& encoded)
{
    rows_.push_back(place(encoded));
}

void RecordStore::fillEncoded(size_t row, const std::vector<char>& encoded)
{
    // Nothing was decoded from an unread row, so no copy goes stale.
    if (rows_[row] == kUnread)
        --unread_;
    else
        ++version_;
    rows_[row] = place(encoded);
}

void RecordStore::push_back(const Record& record)
{
    rows_.push_back(encode(record));
}

void RecordStore::insert(size_t at, const Record& record)
{
    // The offsets after at shift by one, so the version changes even though nothing is
    // overwritten.
    ++version_;
    const uint64_t offset = encode(record);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), offset);
}

void RecordStore::erase(size_t at)
{
    ++version_;
    if (rows_[at] == kUnread)
        --unread_;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

void RecordStore::replace(size_t at, const Record& record)
{
    ++version_;
    if (rows_[at] == kUnread)
        --unread_;
    rows_[at] = encode(record);
}

void RecordStore::reorder(const std::vector<size_t>& order)
{
    ++version_;
    // Only the offsets move; the encoded bytes stay where they are. A row named twice in order
    // appears twice, and rows left out drop from the index.
    std::vector<uint64_t> rows;
    rows.reserve(order.size());
    for (const size_t i : order)
        rows.push_back(rows_[i]);
    rows_ = std::move(rows);
}

Record RecordStore::at(size_t row) const
{
    if (rows_[row] == kUnread)
        return {};
    const char* p = bytesAt(rows_[row]);
    const uint32_t n = getLength(p);
    Record record;
    record.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        record.push_back(decodeValue(p));
    return record;
}

QVariant RecordStore::value(size_t row, size_t field) const
{
    if (rows_[row] == kUnread)
        return QVariant();
    const char* p = bytesAt(rows_[row]);
    const uint32_t n = getLength(p);
    if (field >= n)
        return QVariant();
    // Fields have varying lengths, so reaching field k means skipping the k before it.
    for (size_t i = 0; i < field; ++i)
        skipValue(p);
    return decodeValue(p);
}

size_t RecordStore::fieldCount(size_t row) const
{
    if (rows_[row] == kUnread)
        return 0;
    const char* p = bytesAt(rows_[row]);
    return getLength(p);
}

size_t RecordStore::bytes() const
{
    // Counts whole blocks and the index's capacity, not just the bytes written, since that is the
    // memory held.
    size_t held = rows_.capacity() * sizeof(uint64_t);
    for (const size_t size : blockSizes_)
        held += size;
    return held;
}

} // namespace db
