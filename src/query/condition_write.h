#pragma once
// Writing a built condition into the current definition row.
#include <QString>

namespace query {

class TTabIntTmp;

// The refusal of a condition longer than a definition row holds.
extern const QString kCondizioneTroppoLunga;

// Puts the current row in edit state and sets its condition; the row stays
// in edit state, to be posted when the cursor moves or the query runs. A
// text longer than the row holds is refused with kCondizioneTroppoLunga
// rather than cut; a structure row refuses the edit without a word. False
// when nothing was written.
bool ScriviCondizione(TTabIntTmp& tabella, const QString& condizione);

} // namespace query
