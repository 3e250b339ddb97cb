#pragma once
// The rows a data set has fetched, kept compact: every row is encoded into
// one shared byte arena (a type tag and the value's bytes per field; text as
// UTF-8), so a fetched row costs little more than its values. Rows are
// decoded back to a Record, or one value at a time, when read. Replacing or
// inserting a row appends its new encoding; the bytes of a replaced or
// erased row are reclaimed when the store is cleared.
//
// A row may also be known to exist without having been read yet (a source
// read by position knows how many rows it has before it reads them): such
// an unread row has no values until fill() gives them; read before that, it
// is an empty record.
#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {

using Record = std::vector<QVariant>;

class RecordStore {
public:
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();

    void push_back(const Record& record);
    void insert(size_t at, const Record& record);
    void erase(size_t at);
    void replace(size_t at, const Record& record);
    // Rows that exist in the source but are not read yet, appended at the end.
    void appendUnread(size_t count);
    bool unread(size_t row) const { return rows_[row] == kUnread; }
    size_t unreadCount() const { return unread_; }
    // The values of a row that was unread.
    void fill(size_t row, const Record& record);
    // The same, for a row already in the store's encoding (value_encoding.h):
    // a cursor writes its rows that way without making variants first.
    void pushEncoded(const std::vector<char>& encoded);
    void fillEncoded(size_t row, const std::vector<char>& encoded);
    // Puts the rows in the given order (order[i] is the row that becomes i).
    void reorder(const std::vector<size_t>& order);

    Record at(size_t row) const;
    QVariant value(size_t row, size_t field) const;
    size_t fieldCount(size_t row) const;

    // Bytes held for the rows (arena and index), for measurements.
    size_t bytes() const;
    // Changes whenever an existing row's place or value may have changed
    // (appending does not), so a decoded copy knows it is stale.
    uint64_t version() const { return version_; }

private:
    static constexpr uint64_t kUnread = ~uint64_t(0);

    uint64_t encode(const Record& record);
    uint64_t place(const std::vector<char>& encoded);

    // Where an encoded row starts: its block in the high half of the offset,
    // the place in the block in the low half.
    const char* bytesAt(uint64_t offset) const
    {
        return blocks_[static_cast<size_t>(offset >> 32)].get() + static_cast<uint32_t>(offset);
    }

    // The arena is a list of blocks that never move: growing it copies
    // nothing that was written before.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<size_t> blockSizes_;
    size_t used_ = 0;                 // in the last block
    std::vector<char> encoding_;      // one row, before it goes to its block
    std::vector<uint64_t> rows_; // each row's offset in the arena
    uint64_t version_ = 0;
    size_t unread_ = 0;
};

} // namespace db
