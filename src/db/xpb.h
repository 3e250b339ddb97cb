#pragma once
// A parameter block (DPB, TPB, BPB) built through the client's own builder,
// so the encoding of tags and values is never written by hand here.
#include "db/fb_status.h"

#include <QString>

namespace db {

class Xpb {
public:
    // kind: Firebird::IXpbBuilder::DPB, TPB, ...
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void addTag(unsigned char tag);
    void addInt(unsigned char tag, int value);
    void addString(unsigned char tag, const QString& value);

    unsigned length();
    const unsigned char* buffer();

private:
    FbStatus status_;
    Firebird::IXpbBuilder* builder_;
};

} // namespace db
