#pragma once
// A parameter block (DPB, TPB, BPB) built through the client's own builder,
// so the encoding of tags and values is never written by hand here.
#include "db/fb_status.h"

#include <QString>
#include <memory>

namespace db {

// Owns its builder, which is disposed of with it. buffer() points into the
// builder: it stays valid until the next add or the end of the Xpb, so a
// caller passes it straight to the call that reads it (attachDatabase,
// startTransaction, ...), which copies what it needs. Every call throws
// Error when the client refuses it.
class Xpb {
public:
    // kind: Firebird::IXpbBuilder::DPB, TPB, ...
    explicit Xpb(unsigned kind);
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void addTag(unsigned char tag);
    void addInt(unsigned char tag, int value);
    void addString(unsigned char tag, const QString& value);

    unsigned length();
    const unsigned char* buffer();

private:
    // A builder is disposable, not reference counted: dispose() ends it.
    struct Disposer {
        void operator()(Firebird::IXpbBuilder* builder) const { builder->dispose(); }
    };

    FbStatus status_;
    std::unique_ptr<Firebird::IXpbBuilder, Disposer> builder_;
};

} // namespace db
