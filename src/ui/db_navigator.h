#pragma once
// The record buttons under a list: first, prior, next and last record of a
// data set (nbFirst, nbPrior, nbNext, nbLast). They take no focus, so the
// list keeps its keys, and do nothing while the data set is closed.
#include <QPointer>
#include <QWidget>

namespace db { class DataSet; }

namespace ui {

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr, db::DataSet* dataSet = nullptr);

    db::DataSet* dataSet() const { return dataSet_; }
    void setDataSet(db::DataSet* dataSet) { dataSet_ = dataSet; }

private:
    QPointer<db::DataSet> dataSet_;
};

} // namespace ui
