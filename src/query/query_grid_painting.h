#pragma once
// How the query tool's two grids draw their cells: the condition grid paints
// each definition row in its kind's colour, the answer grid writes grouped
// numbers right-aligned in their grouped form.
#include <QStyledItemDelegate>

#include <functional>

namespace ui { class DBGrid; }

namespace query {

// Rows of kind 0 (a field not shown) are drawn as usual; every other row is
// filled with its kind's colour and its text drawn in black, 2 pixels from
// the cell's left and top edges, the current cell framed in black.
class DisegnoCondizioni : public QStyledItemDelegate {
public:
    explicit DisegnoCondizioni(ui::DBGrid& griglia);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ui::DBGrid& griglia_;
};

// A floating-point field grouped 1 or 2 (the grouping digit of its column
// code, which `raggruppamento` gives by field number) is written in its
// grouped text, right-aligned 2 pixels from the cell's right edge;
// everything else as usual.
class DisegnoRisposta : public QStyledItemDelegate {
public:
    using Raggruppamento = std::function<int(int numeroCampo)>;
    DisegnoRisposta(ui::DBGrid& griglia, Raggruppamento raggruppamento);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ui::DBGrid& griglia_;
    Raggruppamento raggruppamento_;
};

} // namespace query
