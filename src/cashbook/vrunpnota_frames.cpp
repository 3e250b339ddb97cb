/*
 * Builds the two frames under the journal grid. Each frame lays out six rows in the order of
 * kCampi, with a caption button beside an edit, and a column of command buttons to the right
 * spanning all six rows. The browse frame's edits are data-aware: setDataSource binds each of them
 * to the field whose name is its caption in upper case. The edit frame's edits are plain line
 * edits, with a TEditData for the date; its ID and Progressivo fields are read-only.
 */
#include "cashbook/vrunpnota_frames.h"

#include "db/dataset.h"
#include "environment/edit_data.h"
#include "ui/data_source.h"
#include "ui/db_edit.h"
#include "ui/windows_color.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {

// A caption button beside an edit: it names the field and is not a tab stop.
QPushButton* bottoneDidascalia(QWidget* parent, const QString& name, const QString& caption)
{
    // NoFocus keeps the caption out of the tab order, so Tab moves only between edits and
    // commands.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

// Unlike a caption button, a command button takes focus, so it can be reached with Tab.
QPushButton* bottoneComando(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Paints the edit's base with clBackground. This marks the fields the user does not type into:
// every browse edit, and the edit frame's ID and Progressivo.
void sfondo(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ui::colorFromWindows(ui::clBackground));
    edit->setPalette(palette);
}

// These names serve as captions, object-name suffixes and, in upper case, data field names. Their
// order fixes the row order in both frames, and the `edits` arrays in both constructors follow it.
const char* const kCampi[6] = {"ID", "Data", "Descrizione", "Entrata", "Uscita", "Progressivo"};

} // namespace

TVrunPNotaEdit1Frame::TVrunPNotaEdit1Frame(QWidget* parent)
    : QFrame(parent)
{
    auto* grid = new QGridLayout(this);
    ui::DBEdit** edits[6] = {&EditID, &EditData, &EditDescrizione, &EditEntrata, &EditUscita, &EditProgressivo};
    for (int i = 0; i < 6; ++i) {
        const QString nome = QString::fromLatin1(kCampi[i]);
        QPushButton* didascalia = bottoneDidascalia(this, QStringLiteral("Button") + nome, nome);
        auto* edit = new ui::DBEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + nome);
        // The field name is the caption in upper case: "Progressivo" binds to "PROGRESSIVO".
        edit->setDataField(nome.toUpper());
        sfondo(edit);
        *edits[i] = edit;
        grid->addWidget(didascalia, i, 0);
        grid->addWidget(edit, i, 1);
    }
    auto* comandi = new QVBoxLayout;
    ButtonNuovo = bottoneComando(this, QStringLiteral("ButtonNuovo"), QStringLiteral("&Nuovo"));
    ButtonEditX = bottoneComando(this, QStringLiteral("ButtonEditX"), QStringLiteral("Edit &X"));
    ButtonElimina = bottoneComando(this, QStringLiteral("ButtonElimina"), QStringLiteral("&Elimina"));
    ButtonImportFile = bottoneComando(this, QStringLiteral("ButtonImportFile"), QStringLiteral("Importa &file"));
    ButtonChiudi = bottoneComando(this, QStringLiteral("ButtonChiudi"), QStringLiteral("Ch&iudi"));
    for (QPushButton* button : {ButtonNuovo, ButtonEditX, ButtonElimina, ButtonImportFile, ButtonChiudi})
        comandi->addWidget(button);
    comandi->addStretch();
    // The commands take column 2 from row 0 across six rows, and column 1 gets the spare width.
    grid->addLayout(comandi, 0, 2, 6, 1);
    grid->setColumnStretch(1, 1);
}

void TVrunPNotaEdit1Frame::setDataSource(ui::DataSource* source)
{
    // All six edits share the one source, so they show the same current record.
    for (ui::DBEdit* edit : {EditID, EditData, EditDescrizione, EditEntrata, EditUscita, EditProgressivo})
        edit->setDataSource(source);
}

TVrunPNotaEdit2Frame::TVrunPNotaEdit2Frame(QWidget* parent)
    : QFrame(parent)
{
    auto* grid = new QGridLayout(this);
    QLineEdit** edits[6] = {&EditID, &EditData, &EditDescrizione, &EditEntrata, &EditUscita, &EditProgressivo};
    QPushButton** didascalie[6] = {&ButtonID, &ButtonData, &ButtonDescrizione, &ButtonEntrata, &ButtonUscita, &ButtonProgressivo};
    for (int i = 0; i < 6; ++i) {
        const QString nome = QString::fromLatin1(kCampi[i]);
        *didascalie[i] = bottoneDidascalia(this, QStringLiteral("Button") + nome, nome);
        // The date is typed with the guiding date edit.
        QLineEdit* edit = i == 1 ? new environment::TEditData(this) : new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + nome);
        *edits[i] = edit;
        grid->addWidget(*didascalie[i], i, 0);
        grid->addWidget(edit, i, 1);
    }
    // These two fields show values but cannot be typed into or focused.
    for (QLineEdit* edit : {EditID, EditProgressivo}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        sfondo(edit);
    }
    auto* comandi = new QVBoxLayout;
    ButtonMemorizza = bottoneComando(this, QStringLiteral("ButtonMemorizza"), QStringLiteral("&Memorizza"));
    ButtonAnnula = bottoneComando(this, QStringLiteral("ButtonAnnula"), QStringLiteral("&Annulla"));
    comandi->addWidget(ButtonMemorizza);
    comandi->addWidget(ButtonAnnula);
    comandi->addStretch();
    grid->addLayout(comandi, 0, 2, 6, 1);
    grid->setColumnStretch(1, 1);
    // Tab runs from Data through Descrizione, Entrata and Uscita to Memorizza and Annulla. ID and
    // Progressivo have NoFocus and stay out of the sequence.
    setTabOrder(EditData, EditDescrizione);
    setTabOrder(EditDescrizione, EditEntrata);
    setTabOrder(EditEntrata, EditUscita);
    setTabOrder(EditUscita, ButtonMemorizza);
    setTabOrder(ButtonMemorizza, ButtonAnnula);
}

} // namespace cashbook
