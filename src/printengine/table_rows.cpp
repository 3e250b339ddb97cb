/*
 * Reads the chosen fields of every row of a work table into memory. A table held by a WorkTable in
 * this process is read through that holder; otherwise the location is split into folder and file
 * name and the table is opened directly. Every field is resolved before the scan, so a missing
 * field throws before any row is read.
 */
#include "printengine/table_rows.h"

#include "db/error.h"
#include "os/native_path.h"
#include "worktables/held_tables.h"
#include "worktables/work_table.h"

#include <algorithm>

namespace printengine {

std::vector<QVariantList> readTableRows(const QString& location, const QStringList& fields)
{
    worktables::WorkTable table;
    if (worktables::WorkTable* holder = worktables::holderOf(os::NativePath(location).path())) {
        table.readHeldBy(*holder);
    } else {
        // Example: "C:\A\B.DB" has its last separator at 4, giving folder "C:\A" and file "B.DB".
        // With no separator, slash is -1, the folder is empty and mid(0) keeps the whole name.
        const qsizetype slash = std::max(location.lastIndexOf(QLatin1Char('\\')), location.lastIndexOf(QLatin1Char('/')));
        // A file right below the root keeps the root as its folder.
        const QString folder = slash < 0 ? QString() : location.left(slash == 0 ? 1 : slash);
        table.setLocation(folder, location.mid(slash + 1));
    }
    table.open();
    std::vector<db::Field*> chosen;
    for (const QString& name : fields) {
        db::Field* field = table.findField(name);
        if (!field)
            throw db::Error(QStringLiteral("La tabella %1 non ha il campo %2").arg(location, name));
        chosen.push_back(field);
    }
    std::vector<QVariantList> rows;
    for (table.first(); !table.eof(); table.next()) {
        QVariantList row;
        row.reserve(static_cast<qsizetype>(chosen.size()));
        // Each row's values follow the order of fields, not the table's column order.
        for (db::Field* field : chosen)
            row << field->value();
        rows.push_back(std::move(row));
    }
    table.close();
    return rows;
}

} // namespace printengine
