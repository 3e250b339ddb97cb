/*
 * Writes a built condition into the current definition row, and refuses with a warning, rather
 * than cutting, a text longer than the row's condition field holds.
 */
#include "query/condition_write.h"

#include "query/query_tables.h"
#include "ui/message_box.h"

namespace query {

const QString kCondizioneTroppoLunga = QStringLiteral(
    "La condizione è troppo lunga: una condizione può contenere al massimo %1 caratteri. "
    "La riga non è stata modificata.");

bool ScriviCondizione(TTabIntTmp& tabella, const QString& condizione)
{
    const int massimo = tabella.Condizione()->size();
    // A size of 0 means no length limit is checked.
    if (massimo > 0 && condizione.size() > massimo) {
        ui::messageBox(kCondizioneTroppoLunga.arg(massimo), ui::MessageKind::Warning);
        return false;
    }
    if (!tabella.edit())
        return false;
    tabella.Condizione()->setAsString(condizione);
    return true;
}

} // namespace query
