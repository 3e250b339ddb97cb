#pragma once
// The kinds of answer field the outputs treat alike: numbers (summed,
// right-aligned, charted as values) and long texts (memos and binary
// fields, which wrap).
#include "db/field.h"

namespace output {

// Integer, small integer, large integer and floating point (currency and
// scaled numbers are read as floating point).
inline bool CampoNumerico(db::FieldType tipo)
{
    return tipo == db::FieldType::Integer || tipo == db::FieldType::Smallint || tipo == db::FieldType::Largeint
           || tipo == db::FieldType::Float;
}

inline bool CampoTestoLungo(db::FieldType tipo)
{
    return tipo == db::FieldType::Memo || tipo == db::FieldType::Blob;
}

} // namespace output
