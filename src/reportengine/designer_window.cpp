/*
 * The list-report designer: one editable grid for the list's columns, one for the page texts, and
 * a list of variable and field names to insert into expressions. The grids are filled from
 * readDesign of the project copy. columnSources_ and textSources_ run parallel to the grid rows
 * and carry each row's source through add, remove and move. Save turns the grids back into a
 * ListDesign with design, checks every expression against names_, applies the design to a copy of
 * the project, and writes that copy to path_ before adopting it.
 */
#include "reportengine/designer_window.h"

#include "reportengine/expression.h"
#include "reportengine/report_value.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace reportengine {

namespace {

const QStringList kAlignments{QStringLiteral("Sinistra"), QStringLiteral("Centro"), QStringLiteral("Destra")};
const QStringList kLayers{QStringLiteral("Tutte le pagine"), QStringLiteral("Prima pagina"), QStringLiteral("Pagine seguenti")};

// Values are thousandths of a millimetre, shown with one decimal and a comma: 12200 gives "12,2"
// and 20000 gives "20".
QString millimetres(int thousandths)
{
    QString text = QString::number(thousandths / 1000.0, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The trimmed text must read as 0 to 2000 mm, and the result is in thousandths.
bool readMillimetres(const QString& text, int& thousandths)
{
    double value = 0;
    if (!readLooseNumber(text.trimmed(), value) || value < 0 || value > 2000)
        return false;
    // Rounding rather than truncating makes 12.2, which a double holds as slightly less, give
    // 12200 and not 12199.
    thousandths = static_cast<int>(std::lround(value * 1000));
    return true;
}

QTableWidgetItem* item(const QString& text)
{
    return new QTableWidgetItem(text);
}

// An untouched cell may have no item and reads as empty.
QString cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* at = table->item(row, column);
    return at ? at->text() : QString();
}

} // namespace

DesignerWindow::DesignerWindow(QWidget* owner, const LanguageTexts& texts, ProjectFile project, const QString& path)
    : ui::Form(owner)
    , project_(std::move(project))
    , path_(path)
    , languageTexts_(texts)
{
    setObjectName(QStringLiteral("ReportDesignerWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QHBoxLayout;
    layout->addLayout(split, 1);
    auto* left = new QVBoxLayout;
    split->addLayout(left, 3);

    auto* columnBox = new QGroupBox(texts.text("designer.columns", QStringLiteral("Colonne dell'elenco")), this);
    columnBox->setObjectName(QStringLiteral("GroupColumns"));
    auto* columnLayout = new QVBoxLayout(columnBox);
    columns_ = new QTableWidget(0, 4, columnBox);
    columns_->setObjectName(QStringLiteral("GridColumns"));
    columns_->setHorizontalHeaderLabels({texts.text("designer.title", QStringLiteral("Titolo")),
                                         texts.text("designer.width", QStringLiteral("Larghezza (mm)")),
                                         texts.text("designer.expression", QStringLiteral("Espressione")),
                                         texts.text("designer.align", QStringLiteral("Allineamento"))});
    columns_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    columns_->setSelectionBehavior(QAbstractItemView::SelectRows);
    columnLayout->addWidget(columns_);
    auto* columnButtons = new QHBoxLayout;
    QPushButton* add = ui::namedButton(columnBox, QStringLiteral("ButtonAddColumn"), texts.text("designer.add", QStringLiteral("&Aggiungi")), 16);
    QPushButton* remove = ui::namedButton(columnBox, QStringLiteral("ButtonRemoveColumn"), texts.text("designer.remove", QStringLiteral("&Elimina")), 16);
    QPushButton* up = ui::namedButton(columnBox, QStringLiteral("ButtonColumnUp"), texts.text("designer.up", QStringLiteral("Sposta &su")), 16);
    QPushButton* down = ui::namedButton(columnBox, QStringLiteral("ButtonColumnDown"), texts.text("designer.down", QStringLiteral("Sposta &giù")), 16);
    for (QPushButton* button : {add, remove, up, down})
        columnButtons->addWidget(button);
    columnButtons->addStretch();
    columnLayout->addLayout(columnButtons);
    left->addWidget(columnBox, 3);

    auto* textBox = new QGroupBox(texts.text("designer.texts", QStringLiteral("Testi della pagina")), this);
    textBox->setObjectName(QStringLiteral("GroupTexts"));
    auto* textLayout = new QVBoxLayout(textBox);
    texts_ = new QTableWidget(0, 3, textBox);
    texts_->setObjectName(QStringLiteral("GridTexts"));
    texts_->setHorizontalHeaderLabels({texts.text("designer.text", QStringLiteral("Testo")),
                                       texts.text("designer.layer", QStringLiteral("Livello")),
                                       texts.text("designer.position", QStringLiteral("Posizione (mm)"))});
    texts_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    texts_->setSelectionBehavior(QAbstractItemView::SelectRows);
    textLayout->addWidget(texts_);
    auto* textButtons = new QHBoxLayout;
    QPushButton* addText = ui::namedButton(textBox, QStringLiteral("ButtonAddText"), texts.text("designer.addText", QStringLiteral("Aggiungi &testo")), 16);
    QPushButton* removeText = ui::namedButton(textBox, QStringLiteral("ButtonRemoveText"), texts.text("designer.removeText", QStringLiteral("Elimina te&sto")), 16);
    textButtons->addWidget(addText);
    textButtons->addWidget(removeText);
    textButtons->addStretch();
    textLayout->addLayout(textButtons);
    left->addWidget(textBox, 2);

    auto* nameBox = new QGroupBox(texts.text("designer.names", QStringLiteral("Variabili e campi")), this);
    nameBox->setObjectName(QStringLiteral("GroupNames"));
    auto* nameLayout = new QVBoxLayout(nameBox);
    nameList_ = new QListWidget(nameBox);
    nameList_->setObjectName(QStringLiteral("ListNames"));
    nameLayout->addWidget(nameList_);
    QPushButton* insert = ui::namedButton(nameBox, QStringLiteral("ButtonInsertName"), texts.text("designer.insert", QStringLiteral("&Inserisci")), 16);
    nameLayout->addWidget(insert);
    split->addWidget(nameBox, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* saveButton = ui::namedButton(this, QStringLiteral("ButtonSave"), texts.text("designer.save", QStringLiteral("Sal&va")), 24);
    QPushButton* cancel = ui::namedButton(this, QStringLiteral("ButtonCancel"), texts.text("button.cancel", QStringLiteral("Annulla")), 24);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    setButtonResult(cancel, ui::mrCancel);
    setCancelButton(cancel);

    ui::connect(add, &QPushButton::clicked, this, [this] {
        const int row = columns_->rowCount();
        columns_->insertRow(row);
        columns_->setItem(row, 0, item(QString()));
        columns_->setItem(row, 1, item(QStringLiteral("20")));
        columns_->setItem(row, 2, item(QString()));
        columns_->setItem(row, 3, item(kAlignments[0]));
        // A new row gets source -1, the same value design uses for a row with no entry, so the
        // source list stays as long as the grid.
        columnSources_.append(-1);
        columns_->setCurrentCell(row, 0);
    });
    ui::connect(remove, &QPushButton::clicked, this, [this] {
        const int row = columns_->currentRow();
        if (row < 0)
            return;
        columns_->removeRow(row);
        // Removing the same index keeps every later row paired with its own source.
        columnSources_.removeAt(row);
    });
    ui::connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    ui::connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    ui::connect(addText, &QPushButton::clicked, this, [this] {
        const int row = texts_->rowCount();
        texts_->insertRow(row);
        texts_->setItem(row, 0, item(QString()));
        texts_->setItem(row, 1, item(kLayers[0]));
        // The default is left; top; right; bottom in millimetres, the format design parses back.
        texts_->setItem(row, 2, item(QStringLiteral("12,2; 26; 194,4; 27,4")));
        textSources_.append(-1);
        texts_->setCurrentCell(row, 0);
    });
    ui::connect(removeText, &QPushButton::clicked, this, [this] {
        const int row = texts_->currentRow();
        if (row < 0)
            return;
        texts_->removeRow(row);
        textSources_.removeAt(row);
    });
    ui::connect(insert, &QPushButton::clicked, this, [this] { insertName(); });
    ui::connect(nameList_, &QListWidget::itemDoubleClicked, this, [this] { insertName(); });
    // The window closes with OK only when save succeeds; on failure save has already shown why,
    // and the window stays open.
    ui::connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            setModalResult(ui::mrOk);
    });

    // Reads project_, the moved-in copy, because the parameter has been moved from by this point.
    const ListDesign loaded = readDesign(project_);
    fillColumns(loaded.columns);
    fillTexts(loaded.texts);
    resize(900, 600);
}

// Variables come first, then fields. names_ is the list save checks expression names against, so
// until this is called any expression that names something is refused.
void DesignerWindow::setNames(const QStringList& variables, const QStringList& fields)
{
    nameList_->clear();
    names_.clear();
    for (const QString& name : variables) {
        auto* entry = new QListWidgetItem(name, nameList_);
        entry->setToolTip(languageTexts_.text("designer.variable", QStringLiteral("Variabile")));
        names_.append(name);
    }
    for (const QString& name : fields) {
        auto* entry = new QListWidgetItem(name, nameList_);
        entry->setToolTip(languageTexts_.text("designer.field", QStringLiteral("Campo")));
        names_.append(name);
    }
}

void DesignerWindow::fillColumns(const QList<DesignColumn>& columns)
{
    columns_->setRowCount(0);
    columnSources_.clear();
    for (const DesignColumn& column : columns) {
        const int row = columns_->rowCount();
        columns_->insertRow(row);
        columns_->setItem(row, 0, item(column.title));
        columns_->setItem(row, 1, item(millimetres(column.width)));
        columns_->setItem(row, 2, item(column.expression));
        // An alignment outside 0..2 is shown as its number, and design reads a number back with
        // toInt, so it survives a save unchanged; layers below work the same way.
        columns_->setItem(row, 3, item(column.align >= 0 && column.align < 3 ? kAlignments[column.align] : QString::number(column.align)));
        columnSources_.append(column.source);
    }
}

void DesignerWindow::fillTexts(const QList<DesignText>& texts)
{
    texts_->setRowCount(0);
    textSources_.clear();
    for (const DesignText& text : texts) {
        const int row = texts_->rowCount();
        texts_->insertRow(row);
        texts_->setItem(row, 0, item(text.expression));
        texts_->setItem(row, 1, item(text.layer >= 0 && text.layer < 3 ? kLayers[text.layer] : QString::number(text.layer)));
        // QRect's right() and bottom() are inclusive, so one is added to show the exclusive edge,
        // and design subtracts it again. Corners (12200,26000) and (194399,27399) show as "12,2;
        // 26; 194,4; 27,4".
        texts_->setItem(row, 2, item(QStringLiteral("%1; %2; %3; %4")
                                         .arg(millimetres(text.rect.left()), millimetres(text.rect.top()),
                                              millimetres(text.rect.right() + 1), millimetres(text.rect.bottom() + 1))));
        textSources_.append(text.source);
    }
}

// Swaps the two rows cell by cell with takeItem, so no item is deleted. The sources are swapped in
// step and the current cell follows the moved row. A move past either end does nothing.
void DesignerWindow::moveColumn(int by)
{
    const int row = columns_->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= columns_->rowCount())
        return;
    for (int column = 0; column < columns_->columnCount(); ++column) {
        QTableWidgetItem* a = columns_->takeItem(row, column);
        QTableWidgetItem* b = columns_->takeItem(target, column);
        columns_->setItem(row, column, b);
        columns_->setItem(target, column, a);
    }
    columnSources_.swapItemsAt(row, target);
    columns_->setCurrentCell(target, columns_->currentColumn());
}

void DesignerWindow::insertName()
{
    const QListWidgetItem* chosen = nameList_->currentItem();
    if (!chosen)
        return;
    // The name goes to the texts grid only while that grid itself has focus; otherwise it goes to
    // the current row of the columns grid.
    QTableWidget* table = texts_->hasFocus() ? texts_ : columns_;
    const int row = table->currentRow();
    if (row < 0)
        return;
    // The target is the expression cell: column 2 of a column row, column 0 of a text row.
    const int column = table == columns_ ? 2 : 0;
    const QString before = cell(table, row, column);
    // A cell with text gets " + " before the name, so "A" and name B give "A + B"; an empty or
    // blank cell just has the name appended.
    const QString joiner = before.trimmed().isEmpty() ? QString() : QStringLiteral(" + ");
    table->setItem(row, column, item(before + joiner + chosen->text()));
}

bool DesignerWindow::design(ListDesign& out, QString& error) const
{
    // Starts out afresh and stops at the first bad row with error set; out then holds only the
    // rows read before it.
    out = ListDesign();
    for (int row = 0; row < columns_->rowCount(); ++row) {
        DesignColumn column;
        // The -1 default covers a grid row with no source entry.
        column.source = columnSources_.value(row, -1);
        column.title = cell(columns_, row, 0);
        column.expression = cell(columns_, row, 2);
        // A width that reads but rounds to 0, such as "0,0001", is refused too.
        if (!readMillimetres(cell(columns_, row, 1), column.width) || column.width == 0) {
            error = QStringLiteral("Colonna %1: larghezza \"%2\" non valida").arg(row + 1).arg(cell(columns_, row, 1));
            return false;
        }
        const QString align = cell(columns_, row, 3).trimmed();
        // A listed name maps to its index; any other text must be an integer, which is kept even
        // when it is beyond 2.
        const qsizetype known = kAlignments.indexOf(align);
        bool ok = known >= 0;
        column.align = ok ? static_cast<int>(known) : align.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("Colonna %1: allineamento \"%2\" sconosciuto").arg(row + 1).arg(align);
            return false;
        }
        out.columns.append(column);
    }
    for (int row = 0; row < texts_->rowCount(); ++row) {
        DesignText text;
        text.source = textSources_.value(row, -1);
        text.expression = cell(texts_, row, 0);
        const QString layer = cell(texts_, row, 1).trimmed();
        const qsizetype known = kLayers.indexOf(layer);
        bool ok = known >= 0;
        text.layer = ok ? static_cast<int>(known) : layer.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("Testo %1: livello \"%2\" sconosciuto").arg(row + 1).arg(layer);
            return false;
        }
        const QStringList parts = cell(texts_, row, 2).split(QLatin1Char(';'));
        int edges[4] = {0, 0, 0, 0};
        ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i)
            ok = readMillimetres(parts[i], edges[i]);
        // The parts are left, top, right and bottom. Right must exceed left and bottom exceed top,
        // so a text with no width or height is refused.
        if (!ok || edges[2] <= edges[0] || edges[3] <= edges[1]) {
            error = QStringLiteral("Testo %1: posizione \"%2\" non valida").arg(row + 1).arg(cell(texts_, row, 2));
            return false;
        }
        // Subtracting one turns the exclusive edges back into QRect's inclusive corner.
        text.rect = QRect(QPoint(edges[0], edges[1]), QPoint(edges[2] - 1, edges[3] - 1));
        out.texts.append(text);
    }
    return true;
}

bool DesignerWindow::save()
{
    ListDesign edited;
    QString error;
    // When design fails, valid is already false and check does nothing, so error keeps design's
    // message.
    bool valid = design(edited, error);
    auto check = [&](const QString& text, const QString& where) {
        if (!valid)
            return;
        QString reason;
        // Every name the parsed expression uses must appear in names_ with exactly the same case.
        const std::optional<Expression> parsed = Expression::parse(text, &reason);
        if (!parsed) {
            error = QStringLiteral("%1: espressione non valida (%2)").arg(where, reason);
            valid = false;
            return;
        }
        for (const QString& name : parsed->names()) {
            if (!names_.contains(name)) {
                error = QStringLiteral("%1: \"%2\" non è né una variabile né un campo").arg(where, name);
                valid = false;
                return;
            }
        }
    };
    for (qsizetype i = 0; i < edited.columns.size(); ++i) {
        const QString where = QStringLiteral("Colonna %1").arg(i + 1);
        // A title is checked as well, once titleExpression has turned it into an expression.
        check(titleExpression(edited.columns[i].title), where);
        check(edited.columns[i].expression, where);
    }
    for (qsizetype i = 0; i < edited.texts.size(); ++i)
        check(edited.texts[i].expression, QStringLiteral("Testo %1").arg(i + 1));
    if (!valid) {
        ui::messageBox(error, ui::MessageKind::Error, ui::ButtonOk, this);
        return false;
    }
    // Changes go to a copy, and project_ is replaced only after the file is written, so a failed
    // write leaves the window's project as it was.
    ProjectFile changed = project_;
    applyDesign(changed, edited);
    if (!writeProjectFile(changed, path_, &error)) {
        ui::messageBox(QStringLiteral("Impossibile salvare il progetto %1: %2").arg(path_, error), ui::MessageKind::Error,
                       ui::ButtonOk, this);
        return false;
    }
    project_ = changed;
    return true;
}

} // namespace reportengine
