#include "grid/pzevazaz_form.h"

#include "db/database.h"
#include "db/edit_aborted.h"
#include "db/field.h"
#include "environment/database_helpers.h"
#include "ui/color_dialog.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/windows_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace grid {

namespace {

const QString kCampoColore = QStringLiteral("COLORECOLONNA");

// Paints the colour column as the colour it holds (the window colour for
// 0, the default) instead of its number; other cells draw as usual.
class ColoreColonnaDelegate : public QStyledItemDelegate {
public:
    ColoreColonnaDelegate(ui::DataSetModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const db::Field* field = model_->fieldAt(index.column());
        if (!field || field->fieldName() != kCampoColore || !model_->dataSet()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The raw value: the display text of an integer may be grouped, and
        // the row being edited shows its edit buffer.
        const QVariant value = model_->dataSet()->valueAt(index.row(), field->fieldNo());
        const ui::WinColor colore = value.isValid() && !value.isNull() ? value.toLongLong() : 0;
        painter->fillRect(option.rect, ui::colorFromWindows(colore != 0 ? colore : ui::clWindow));
    }

private:
    ui::DataSetModel* model_;
};

} // namespace

TPZEVAzazForm::TPZEVAzazForm(QWidget* owner, const QString& tabella, int progetto, int utente, int situazione,
                             db::Database* database)
    : ui::Form(owner)
    , tabella_(tabella)
    , progetto_(progetto)
    , utente_(utente)
    , situazione_(situazione)
    , database_(database)
{
    setObjectName(QStringLiteral("PZEVAzazForm"));
    setClientSize(665, 416);
    setPosition(ui::Position::ScreenCenter);

    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    DataSource1.setDataSet(&IBQuery1);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(false);
    DBGrid1->setDataSource(&DataSource1);
    DBGrid1->setItemDelegate(new ColoreColonnaDelegate(DBGrid1->dataModel(), DBGrid1));

    SpeedButton1 = new QPushButton(QStringLiteral("Cambia Colore"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    ButtonAspettoBase = new QPushButton(QStringLiteral("Aspetto Base"), this);
    ButtonAspettoBase->setObjectName(QStringLiteral("ButtonAspettoBase"));
    ButtonChiudi = new QPushButton(QStringLiteral("Ch&iudi"), this);
    ButtonChiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    for (QPushButton* button : {SpeedButton1, ButtonAspettoBase, ButtonChiudi}) {
        button->setAutoDefault(false);
        button->setFixedWidth(113);
    }

    // The grid grows with the window; the buttons stay in the top right corner.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(ButtonAspettoBase);
    buttons->addWidget(ButtonChiudi);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    ui::connect(SpeedButton1, &QPushButton::clicked, this, &TPZEVAzazForm::SpeedButton1Click);
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, &TPZEVAzazForm::ButtonChiudiClick);

    // Rows are never added here: an insert stops quietly.
    IBQuery1.beforeInsert = [](db::DataSet&) { throw db::EditAborted{}; };

    IBTransaction1.setDatabase(database_);
    // Like every settings transaction: a lock is told at once, not waited on.
    IBTransaction1.params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    IBQuery1.setDatabase(database_);
    IBQuery1.setTransaction(&IBTransaction1);
    IBQuery1.setUpdateObject(&IBUpdateSQL1);
    CaricaGriglia();
}

TPZEVAzazForm::~TPZEVAzazForm()
{
    // The grid is destroyed with the window, after the query it shows.
    DBGrid1->setDataSource(nullptr);
    IBQuery1.close();
}

void TPZEVAzazForm::CaricaGriglia()
{
    IBQuery1.close();
    IBQuery1.sql() = sqlRighePersonalizzabili(tabella_, identita());
    environment::CreaSQLAggiornamento(IBQuery1, tabella_, QStringLiteral("UPDATE"), IBUpdateSQL1);
    IBUpdateSQL1.modifySQL() << sqlChiaveRigaPersonalizzata(identita());
    IBUpdateSQL1.insertSQL() = {QStringLiteral("nullo")};

    IBQuery1.open();
    if (ui::GridColumn* posizione = DBGrid1->findColumn(QStringLiteral("Posizione")))
        posizione->setVisible(false);
    if (db::Field* nomeCampo = IBQuery1.findField(QStringLiteral("NomeCampo")))
        nomeCampo->setReadOnly(true);
}

void TPZEVAzazForm::SpeedButton1Click()
{
    if (!IBQuery1.active() || IBQuery1.isEmpty())
        return;
    db::Field* colore = IBQuery1.fieldByName(QStringLiteral("ColoreColonna"));
    bool ok = false;
    const QColor scelto = ui::chooseColor(this, ui::colorFromWindows(colore->asLargeInt()), &ok);
    if (!ok || !IBQuery1.edit())
        return;
    colore->setAsInteger(ui::windowsFromColor(scelto));
    DBGrid1->viewport()->update();
}

void TPZEVAzazForm::ButtonChiudiClick()
{
    close();
}

void TPZEVAzazForm::formClose(ui::CloseAction& action)
{
    // However the window is closed (its button, the close box, Escape),
    // what the user saw accepted is kept. A failure keeps the edit pending
    // and the window open, so nothing typed is lost.
    if (!ui::guarded([this] {
            if (IBQuery1.state() == db::DataSet::State::Edit || IBQuery1.state() == db::DataSet::State::Insert)
                IBQuery1.post();
            if (IBTransaction1.inTransaction())
                IBTransaction1.commit();
        }))
        action = ui::CloseAction::None;
}

} // namespace grid
