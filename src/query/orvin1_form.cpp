#include "query/orvin1_form.h"

#include <QLineEdit>

namespace query {

TOrvIn1Form::TOrvIn1Form(QWidget* owner)
    : DialogoValore(owner, QStringLiteral("OrvIn1Form"), QStringLiteral("Inserisci il valore:"),
                    QStringLiteral("Inserire il valore"))
{
    // The plain text edit goes in the dialog's value slot. The caller supplies the field type.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    collocaEdit(Edit1);
}

} // namespace query
