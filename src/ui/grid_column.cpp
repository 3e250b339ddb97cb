/*
 * Each setter stores its value on the column and then asks the owning grid to apply just that
 * aspect, so the change shows at once; setIndex stores nothing itself and leaves the move to the
 * grid.
 */
#include "ui/grid_column.h"

#include "db/field.h"
#include "ui/db_grid.h"

#include <algorithm>

namespace ui {

// The field must be non-null: the starting title and visibility are read from it here.
GridColumn::GridColumn(DBGrid& grid, db::Field* field, int index, int width)
    : grid_(grid)
    , field_(field)
    , index_(index)
    , width_(width)
    , title_(field->displayLabel())
    , visible_(field->visible())
{
}

QString GridColumn::fieldName() const
{
    return field_->fieldName();
}

void GridColumn::setIndex(int index)
{
    grid_.moveFieldTo(field_, index);
}

void GridColumn::setWidth(int width)
{
    // Negative widths clamp to zero, so -5 becomes 0.
    width_ = std::max(width, 0);
    widthAssigned_ = true;
    grid_.applyColumn(*this, DBGrid::Aspect::Width);
}

void GridColumn::setTitle(const QString& title)
{
    title_ = title;
    grid_.applyColumn(*this, DBGrid::Aspect::Title);
}

void GridColumn::setTitleColor(WinColor color)
{
    titleColor_ = color;
    grid_.applyColumn(*this, DBGrid::Aspect::TitleColor);
}

void GridColumn::setColor(WinColor color)
{
    color_ = color;
    grid_.applyColumn(*this, DBGrid::Aspect::Color);
}

void GridColumn::resetColor()
{
    color_.reset();
    grid_.applyColumn(*this, DBGrid::Aspect::Color);
}

void GridColumn::setVisible(bool visible)
{
    visible_ = visible;
    grid_.applyColumn(*this, DBGrid::Aspect::Visible);
}

} // namespace ui
