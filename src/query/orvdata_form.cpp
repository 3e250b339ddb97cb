/*
 * Sets up a value dialog for a date: it marks the field type as Date and places a date edit where
 * the value goes.
 */
#include "query/orvdata_form.h"

#include "environment/edit_data.h"

namespace query {

TOrvDataForm::TOrvDataForm(QWidget* owner)
    : DialogoValore(owner, QStringLiteral("OrvDataForm"), QStringLiteral("Inserisci la data:"),
                    QStringLiteral("Inserire la data"))
{
    TipoCampo = db::FieldType::Date;
    EditData1 = new environment::TEditData(this);
    EditData1->setObjectName(QStringLiteral("EditData1"));
    collocaEdit(EditData1);
}

} // namespace query
