/*
 * Carries rows from the calling thread to a writer thread in batches. push() appends a row's
 * values to filling_, and hand() queues the batch once it holds kBatchRows rows, starting the
 * writer at the first hand. run() takes batches under the mutex, writes them outside it and gives
 * their storage back through spare_, which hand() reuses for the next filling_.
 */
#include "worktables/row_pipe.h"

namespace worktables {

namespace {

// The 512th push hands the batch over, so an append of 511 rows or fewer never starts the thread.
constexpr size_t kBatchRows = 512;
// Batches waiting for the writer: enough to ride out an uneven pace, few
// enough that a slow writer holds the maker back instead of the memory
// growing with the answer.
constexpr size_t kQueuedBatches = 4;

} // namespace

RowPipe::RowPipe(Writer write)
    : write_(std::move(write))
{
}

RowPipe::~RowPipe()
{
    if (!writer_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // Dropping the queue makes the writer return at its next wait instead of writing what is
        // left.
        queued_.clear();
    }
    changed_.notify_all();
    writer_.join();
}

void RowPipe::push(const db::Record& row)
{
    filling_.values.insert(filling_.values.end(), row.begin(), row.end());
    filling_.ends.push_back(filling_.values.size());
    if (filling_.ends.size() >= kBatchRows)
        hand();
}

void RowPipe::writeBatch(const Batch& batch) const
{
    size_t start = 0;
    for (const size_t end : batch.ends) {
        // Row k's values run from the previous end to ends[k]: ends 3 and 5 give rows of values
        // 0-2 and 3-4.
        write_(batch.values.data() + start, end - start);
        start = end;
    }
}

void RowPipe::hand()
{
    if (!writer_.joinable())
        writer_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    // Waits for room in the queue, and also wakes on a writer failure, so that the failure is
    // thrown here rather than waited on for ever.
    changed_.wait(lock, [this] { return failure_ || queued_.size() < kQueuedBatches; });
    if (failure_)
        std::rethrow_exception(failure_);
    queued_.push_back(std::move(filling_));
    filling_ = Batch();
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
}

void RowPipe::finish()
{
    if (!writer_.joinable()) {
        // Less than a batch in all: no thread for so little.
        writeBatch(filling_);
        filling_.clear();
        return;
    }
    if (!filling_.ends.empty())
        hand();
    {
        const std::lock_guard lock(mutex_);
        noMore_ = true;
    }
    changed_.notify_all();
    writer_.join();
    rethrowFailure();
}

void RowPipe::rethrowFailure()
{
    const std::lock_guard lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
}

void RowPipe::run()
{
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || noMore_ || !queued_.empty(); });
            // With noMore_ set the writer still drains the queue and returns only once it is
            // empty; stop_ makes it return at once.
            if (stop_ || queued_.empty())
                return;
            batch = std::move(queued_.front());
            queued_.pop_front();
        }
        changed_.notify_all();
        try {
            writeBatch(batch);
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                queued_.clear();
            }
            changed_.notify_all();
            return;
        }
        batch.clear();
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(batch));
    }
}

} // namespace worktables
