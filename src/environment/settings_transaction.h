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

// The transaction of a read of a settings table that writes nothing: read
// only, so it can neither conflict nor wait, and cheap to start and end,
// which counts for the reads a grid makes at every open of its data.
class LetturaImpostazioni : public db::Transaction {
public:
    explicit LetturaImpostazioni(db::Database* database)
        : db::Transaction(database)
    {
        params() = {QStringLiteral("isc_tpb_read_committed"), QStringLiteral("isc_tpb_rec_version"),
                    QStringLiteral("isc_tpb_read"), QStringLiteral("isc_tpb_nowait")};
    }
};

} // namespace environment
