#pragma once
// One report page on screen: its lines in the report's monospaced font, on
// white, as large as the page's text needs (the window scrolls it).
#include <QStringList>
#include <QWidget>

namespace printengine {

class TextPageView : public QWidget {
    Q_OBJECT
public:
    explicit TextPageView(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return lines_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
};

} // namespace printengine
