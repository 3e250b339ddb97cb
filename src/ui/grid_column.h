#pragma once
#include "ui/windows_color.h"

#include <QString>
#include <optional>

namespace db { class Field; }

namespace ui {

class DBGrid;

// One column of a DBGrid: the column of one data-set field. Columns follow
// the field order, so column i shows field(i) of the data set; a column
// keeps its settings when its field moves. Every setter shows at once.
//
// Colours are system colour values (see windows_color.h) and are kept
// exactly as given, so what was loaded is what is saved.
class GridColumn {
public:
    GridColumn(const GridColumn&) = delete;
    GridColumn& operator=(const GridColumn&) = delete;

    db::Field* field() const { return field_; }
    QString fieldName() const;

    // Position among the columns (that of the field).
    int index() const { return index_; }
    // Moves the column and its field.
    void setIndex(int index);

    // Width in pixels; the default comes from the field's display width.
    int width() const { return width_; }
    void setWidth(int width);

    // Title caption; the default is the field's display label.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    // Background of the title; clBtnFace by default.
    WinColor titleColor() const { return titleColor_; }
    void setTitleColor(WinColor color);

    // Background of the cells; clWindow (the grid's colour) until one is
    // assigned.
    WinColor color() const { return color_.value_or(clWindow); }
    bool colorAssigned() const { return color_.has_value(); }
    void setColor(WinColor color);
    void resetColor();

    // A hidden column keeps its position.
    bool visible() const { return visible_; }
    void setVisible(bool visible);

private:
    friend class DBGrid;
    GridColumn(DBGrid& grid, db::Field* field, int index, int width);

    DBGrid& grid_;
    db::Field* field_;
    int index_;
    int width_;
    bool widthAssigned_ = false; // a font change keeps widths set on purpose
    QString title_;
    WinColor titleColor_ = clBtnFace;
    std::optional<WinColor> color_;
    bool visible_;
};

} // namespace ui
