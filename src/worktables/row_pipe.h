#pragma once
// Rows made on the calling thread and written by a thread of its own, a
// batch at a time, so that making the next rows (fetching them from the
// database, say) and writing the last ones overlap. An append of less than
// one batch is written on the calling thread, with no thread started.
//
// A row's values are copied into the batch, whose storage goes back and
// forth between the two threads and is reused: no row costs an allocation
// made on one thread and freed on the other.
//
// The writer is the only one to run `write` and never runs it twice at once;
// what it uses must not be touched by the caller until finish() returns or
// the pipe is destroyed. A failure of the writer stops it: the caller's next
// push() or finish() throws it. A pipe destroyed before finish() (the caller
// failed) drops what was not written and waits for the writer to stop.
#include "db/record_store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace worktables {

class RowPipe {
public:
    // Writes one row: `count` values from `values`.
    using Writer = std::function<void(const QVariant* values, size_t count)>;
    explicit RowPipe(Writer write);
    ~RowPipe();
    RowPipe(const RowPipe&) = delete;
    RowPipe& operator=(const RowPipe&) = delete;

    void push(const db::Record& row);
    // Writes what is left and returns once everything is written.
    void finish();

private:
    struct Batch {
        std::vector<QVariant> values;
        std::vector<size_t> ends; // where each row's values end
        void clear()
        {
            values.clear();
            ends.clear();
        }
    };

    void writeBatch(const Batch& batch) const;
    void hand();
    void run();
    void rethrowFailure();

    Writer write_;
    Batch filling_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queued_;
    std::vector<Batch> spare_; // written batches, their storage kept
    bool noMore_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace worktables
