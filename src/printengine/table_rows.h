#pragma once
// Reading a job's work table at once, all rows, so that the module may
// empty or delete the table as soon as the job is closed.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace printengine {

// The values of fields (found without regard to letter case) of every row
// of the work table at location, a Windows-style folder and file
// ("C:\LAVORO\QUERY\RISPTMP\GRAFTMP\GRAFTMP.DB"), in the table's own order.
// A table a WorkTable of this process holds is read through its holder; a
// free one is opened, read and closed. Throws db::Error, in Italian, when
// the table is missing, held by another process or lacks a field.
std::vector<QVariantList> readTableRows(const QString& location, const QStringList& fields);

} // namespace printengine
