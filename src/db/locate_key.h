#pragma once
// The values a locate looks for, and whether a record holds them.
//
// Each part names a field by record position (Field::fieldNo) and its type;
// the wanted value is converted once, when added, to the field's stored form
// (text for String and Memo), so a number or date typed as text finds the
// record that stores it. A record matches when every part does:
// - text compares as text, a null on either side reading as an empty text;
//   LocateCaseInsensitive ignores case and LocatePartialKey needs only the
//   record's text to start with the wanted one;
// - other kinds: a null matches only a null; doubles compare as numbers,
//   everything else as stored values.
#include "db/field.h"
#include "db/record_store.h"

#include <QVariant>
#include <vector>

namespace db {

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

class LocateKey {
public:
    // options: LocateOption flags.
    explicit LocateKey(int options = 0);

    // False when value does not convert to the field's kind: such a value
    // is in no record, so the key then matches nothing.
    bool add(int fieldNo, FieldType type, const QVariant& value);

    // Requires every part's fieldNo to lie within record.
    bool matches(const Record& record) const;

private:
    struct Part {
        int fieldNo;
        bool text;
        QVariant wanted; // null: the field must be null (or empty, for text)
    };

    std::vector<Part> parts_;
    Qt::CaseSensitivity cs_;
    bool partial_;
    bool unmatchable_ = false;
};

} // namespace db
