#pragma once
// A copy of the shown answer in a local work table that nobody holds, for a
// reader outside the module (the spreadsheet library) when the answer is
// itself a work table the query tool keeps held (running sum, integer
// part): that file cannot be opened by anyone else while it is shown.
#include "worktables/work_table.h"

#include <QString>

namespace db { class DataSet; }

namespace output {

class CopiaRisposta {
public:
    // Copies the visible fields of risposta (open), in field order, every
    // record, into a free work table under directoryLavoro
    // "QUERY\RISPTMP\EXPORT". The copy stays reserved under its name while
    // this object lives: readers may read it, but no other export (of this
    // host or another sharing the folder) can take, fill or delete it.
    // Throws db::Error.
    CopiaRisposta(db::DataSet& risposta, const QString& directoryLavoro);
    // Deletes the copy.
    ~CopiaRisposta();
    CopiaRisposta(const CopiaRisposta&) = delete;
    CopiaRisposta& operator=(const CopiaRisposta&) = delete;

    QString percorsoFile() const { return tabella_.nativeFilePath(); }
    // A SELECT of every column of the copy, in order.
    QString sql() const;

private:
    worktables::WorkTable tabella_;
};

} // namespace output
