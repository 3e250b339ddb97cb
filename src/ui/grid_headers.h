#pragma once
#include <QHeaderView>

namespace ui {

// The title row of a grid. Each section is painted here, flat, in the
// colour the model gives as the section's BackgroundRole (the button face
// otherwise), because several Qt styles ignore a header's background role.
class GridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridTitleHeader(QWidget* parent = nullptr);

    // The colour a section is painted in.
    QColor sectionColor(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The indicator column: a narrow vertical header with no text, marking the
// current row with a triangle.
class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kWidth = 12;

    explicit GridIndicator(QWidget* parent = nullptr);

    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int currentRow_ = -1;
};

} // namespace ui
