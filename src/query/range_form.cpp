#include "query/range_form.h"

#include "environment/edit_data.h"
#include "query/condition_builders.h"
#include "os/format_settings.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace query {

namespace {

const QString kMessaggioRange = QStringLiteral("Impostare correttamente i valori del range");

bool numero(const QString& testo, double& valore)
{
    os::TypedNumber letto;
    if (!os::parseTypedNumber(testo, letto))
        return false;
    valore = letto.toDouble();
    return std::isfinite(valore);
}

// A filled date edit must hold a date; a valid one is rewritten in the
// short date format. An empty one is a bound not given.
bool dataAccettata(environment::TEditData* edit)
{
    if (edit->text().isEmpty())
        return true;
    QDate data;
    if (!os::textToDate(edit->text(), data))
        return false;
    edit->setText(os::dateToText(data));
    return true;
}

} // namespace

bool ordineRangeValido(const QString& da, const QString& a)
{
    if (da.isEmpty() || a.isEmpty())
        return true;
    double numeroDa = 0;
    double numeroA = 0;
    if (numero(da, numeroDa) && numero(a, numeroA))
        return numeroDa <= numeroA;
    return QString::compare(da, a, Qt::CaseSensitive) <= 0;
}

TRangeForm::TRangeForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("RangeForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Range Valori"));
    setClientSize(329, 159);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 313, 110);

    Label1 = new QLabel(QStringLiteral("Inserisci i valori dell' intervallo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 16, 281, 21);

    Label2 = new QLabel(QStringLiteral("iniziale:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 48, 65, 23);

    Label3 = new QLabel(QStringLiteral("finale  :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(24, 82, 65, 23);

    // The value and the date edits share their places: the mode shows one
    // pair.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(96, 48, 209, 23);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(96, 82, 209, 23);
    EditData1 = new environment::TEditData(this);
    EditData1->setObjectName(QStringLiteral("EditData1"));
    EditData1->setGeometry(96, 48, 209, 23);
    EditData2 = new environment::TEditData(this);
    EditData2->setObjectName(QStringLiteral("EditData2"));
    EditData2->setGeometry(96, 82, 209, 23);
    for (QLineEdit* edit : {Edit1, Edit2, static_cast<QLineEdit*>(EditData1), static_cast<QLineEdit*>(EditData2)})
        edit->hide();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 127, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(175, 127, 75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TRangeForm::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TRangeForm::CancelBtnClick);
    for (environment::TEditData* edit : {EditData1, EditData2})
        ui::connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EditDataExit(edit); });
}

bool TRangeForm::modoData() const
{
    return Modo == QLatin1String("Data");
}

void TRangeForm::formShow()
{
    Scelta = 0;
    focusDato_ = false;
    const bool date = modoData();
    EditData1->setVisible(date);
    EditData2->setVisible(date);
    Edit1->setVisible(!date);
    Edit2->setVisible(!date);
}

void TRangeForm::formActivate()
{
    // Once per showing: coming back from the refusal message, the user
    // corrects the edit they were on.
    if (focusDato_)
        return;
    focusDato_ = true;
    if (modoData())
        EditData1->setFocus();
    else
        Edit1->setFocus();
}

void TRangeForm::EditDataExit(environment::TEditData* edit)
{
    // A text that is no date stays as typed: OK tells the user.
    dataAccettata(edit);
}

void TRangeForm::OKBtnClick()
{
    // Both dates are looked at, so each valid one is rewritten even when the
    // other is refused.
    const bool data1 = dataAccettata(EditData1);
    const bool data2 = dataAccettata(EditData2);
    // In the value mode each bound given must be a value of the field's type.
    QString motivo;
    if (!modoData()) {
        for (QLineEdit* edit : {Edit1, Edit2}) {
            if (motivo.isEmpty() && !edit->text().isEmpty())
                valoreSql(TipoCampo, edit->text(), &motivo);
        }
    }
    if (!data1 || !data2 || !motivo.isEmpty() || !ordineRangeValido(Edit1->text(), Edit2->text())) {
        // The dialog stays open with what was typed, for the user to correct.
        ui::messageBox(motivo.isEmpty() ? kMessaggioRange : kMessaggioRange + QLatin1Char('\n') + motivo,
                       ui::MessageKind::Plain, ui::ButtonOk, this);
        return;
    }
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TRangeForm::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

void TRangeForm::formClose(ui::CloseAction&)
{
    if (Scelta != 1)
        Scelta = 2;
}

} // namespace query
