#pragma once
// The transaction of one read or write of a settings table (layouts, window
// positions, grid settings). It does not wait on locks, as the archive's
// own transaction does not: the same user signed in twice must not freeze
// one window behind the other's uncommitted layout. A conflict fails at
// once and the handler's guard tells the user.
#include "db/transaction.h"

namespace environment {

class TransazioneImpostazioni : public db::Transaction {
public:
    explicit TransazioneImpostazioni(db::Database* database)
        : db::Transaction(database)
    {
        params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    }
};

} // namespace environment
