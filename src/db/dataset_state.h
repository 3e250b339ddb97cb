#pragma once
// State checks shared by dataset.cpp and dataset_editing.cpp; not for use
// outside them.
#include "db/dataset.h"
#include "db/error.h"

namespace db::dataset_state {

inline void requireActive(const DataSet& dataSet)
{
    if (!dataSet.active())
        throw Error(QStringLiteral("Operazione non possibile su un data set chiuso"));
}

inline bool isEditing(DataSet::State state)
{
    return state == DataSet::State::Edit || state == DataSet::State::Insert;
}

} // namespace db::dataset_state
