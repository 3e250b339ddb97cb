/*
 * Wraps the client's parameter-block builder: the constructor gets one for the given kind, each
 * add forwards one tag or value, and length and buffer read the encoded block back.
 */
#include "db/xpb.h"

namespace db {

Xpb::Xpb(unsigned kind)
    : builder_(fbUtil()->getXpbBuilder(&status_, kind, nullptr, 0))
{
}

void Xpb::addTag(unsigned char tag)
{
    builder_->insertTag(&status_, tag);
}

void Xpb::addInt(unsigned char tag, int value)
{
    builder_->insertInt(&status_, tag, value);
}

void Xpb::addString(unsigned char tag, const QString& value)
{
    builder_->insertString(&status_, tag, value.toUtf8().constData());
}

unsigned Xpb::length()
{
    return builder_->getBufferLength(&status_);
}

const unsigned char* Xpb::buffer()
{
    return builder_->getBuffer(&status_);
}

} // namespace db
