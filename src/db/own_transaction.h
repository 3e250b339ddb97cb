#pragma once
// "Run this in its own transaction": the work is committed when it ends
// well and rolled back when it throws, so nothing is left half-written or
// pending for the next commit of the same connection.
#include "db/transaction.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace db {

// Runs work(transaction) and then commits the transaction if it is active.
// When work or the commit throws, the transaction is rolled back and the
// exception goes on to the caller; a rollback that fails as well (a lost
// connection) is dropped, since the first error is the one to report.
template <class Work>
decltype(auto) commitOrRollBack(Transaction& transaction, Work&& work)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work, Transaction&>>) {
            std::forward<Work>(work)(transaction);
            if (transaction.inTransaction())
                transaction.commit();
        } else {
            auto result = std::forward<Work>(work)(transaction);
            if (transaction.inTransaction())
                transaction.commit();
            return result;
        }
    } catch (...) {
        try {
            if (transaction.inTransaction())
                transaction.rollback();
        } catch (...) {
        }
        throw;
    }
}

} // namespace db
