#pragma once
// The variables or the fields of a job: names with their values, in the
// order they were first defined. Lookups follow the job's option 46: with
// it off, names match without regard to letter case.
#include "reportengine/report_value.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace reportengine {

class Definitions {
public:
    void clear();
    void define(const QString& name, const Value& value);
    const Value* find(const QString& name, bool caseSensitive) const;
    bool contains(const QString& name, bool caseSensitive) const { return find(name, caseSensitive) != nullptr; }
    const QStringList& names() const { return order_; }

private:
    QHash<QString, Value> values_;
    QHash<QString, QString> byLowerName_;
    QStringList order_;
};

} // namespace reportengine
