/*
 * Item delegates for the two query grids. DisegnoCondizioni colours each condition row by the kind
 * in its "Mostra" field and frames the current cell. DisegnoRisposta draws float answer columns in
 * grouped format when the column's grouping is 1 or 2. Both read the grid's data set at paint time
 * and fall back to the usual drawing whenever the data set, field or colour is missing.
 */
#include "query/query_grid_painting.h"

#include "db/dataset.h"
#include "db/field.h"
#include "query/grouped_format.h"
#include "query/query_tables.h"
#include "ui/db_grid.h"
#include "ui/windows_color.h"

#include <QPainter>
#include <utility>

namespace query {

namespace {

// The cell's own background and selection are kept for the usual drawing;
// these draw the text themselves over a background of their own.
void scriviTesto(QPainter* painter, const QStyleOptionViewItem& option, const QString& testo,
                 Qt::Alignment allineamento)
{
    // Clipping keeps long text inside its cell. The 2-pixel inset on the left, top and right keeps
    // it off the grid lines.
    painter->setClipRect(option.rect);
    painter->drawText(option.rect.adjusted(2, 2, -2, 0),
                      static_cast<int>(allineamento | Qt::AlignTop | Qt::TextSingleLine), testo);
}

} // namespace

DisegnoCondizioni::DisegnoCondizioni(ui::DBGrid& griglia)
    : QStyledItemDelegate(&griglia)
    , griglia_(griglia)
{
}

void DisegnoCondizioni::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const db::DataSet* definizione = griglia_.dataSet();
    const db::Field* mostra = definizione ? definizione->findField(QStringLiteral("Mostra")) : nullptr;
    // The kind is read from the painted row itself, not the cursor row. With no data set or no
    // "Mostra" field, the row counts as hidden and is drawn the usual way.
    const int tipo = mostra ? definizione->valueAt(index.row(), mostra->fieldNo()).toInt() : CampoNascosto;
    const QColor colore = ui::colorFromWindows(ColoreTipoRiga(tipo));
    // Hidden rows, and kinds with no valid colour, keep the style's own background and selection.
    if (tipo == CampoNascosto || !colore.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, colore);
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    scriviTesto(painter, option, index.data(Qt::DisplayRole).toString(), Qt::AlignLeft);
    // The row's colour takes the place of the selection's, so the current
    // cell is framed instead: the user sees which field F5 or F10 acts on.
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        painter->setPen(QPen(Qt::black, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

DisegnoRisposta::DisegnoRisposta(ui::DBGrid& griglia, Raggruppamento raggruppamento)
    : QStyledItemDelegate(&griglia)
    , griglia_(griglia)
    , raggruppamento_(std::move(raggruppamento))
{
}

void DisegnoRisposta::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const db::DataSet* risposta = griglia_.dataSet();
    // The grid column is taken as the data set's field index. A column outside the field range is
    // drawn the usual way.
    const bool colonna = risposta && index.column() >= 0 && index.column() < risposta->fieldCount();
    const db::Field* campo = colonna ? risposta->field(index.column()) : nullptr;
    const int raggruppamento = campo && raggruppamento_ ? raggruppamento_(campo->fieldNo()) : 0;
    // Only Float fields whose grouping function returns 1 or 2 get the grouped text. Every other
    // cell, and every cell when no grouping function was given, is drawn the usual way.
    if (!campo || campo->dataType() != db::FieldType::Float || (raggruppamento != 1 && raggruppamento != 2)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The usual background and selection, then the grouped text.
    QStyleOptionViewItem sfondo = option;
    initStyleOption(&sfondo, index);
    // The text is cleared so the style paints only background, focus and selection, leaving the
    // text to scriviTesto.
    sfondo.text.clear();
    const QWidget* widget = option.widget;
    QStyle* stile = widget ? widget->style() : nullptr;
    if (stile)
        stile->drawControl(QStyle::CE_ItemViewItem, &sfondo, painter, widget);
    const QVariant valore = risposta->valueAt(index.row(), campo->fieldNo());
    // A null or invalid value draws an empty cell rather than a formatted zero.
    const QString testo = valore.isNull() || !valore.isValid() ? QString()
                                                               : TestoRaggruppato(valore.toDouble(), raggruppamento);
    painter->save();
    // The pen follows the palette's selected or normal text colour, so the grouped number stays
    // readable on the selection.
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                          : option.palette.color(QPalette::Text));
    scriviTesto(painter, option, testo, Qt::AlignRight);
    painter->restore();
}

} // namespace query
