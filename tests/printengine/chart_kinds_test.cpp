/*
 * Checks that each chart template makes the print engine build the expected kind of Qt chart from
 * one shared work table, and that its 3D depth faces are really painted where they lie. Each case
 * opens a template through runChart and reads the window's chart series, category range and depth
 * item from parts(). It then compares them with one row of a table of expectations. The helpers
 * render the chart's scene to an image at one pixel per scene unit and compare colours within a
 * small tolerance, so the second test can sample the centre of every depth face. Each case closes
 * its window when it ends.
 */
#include "print_fixture.h"

#include "printengine/category_range.h"
#include "printengine/depth_item.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <cmath>

namespace {

using namespace printengine;
using namespace print_test;
using Type = QAbstractSeries::SeriesType;

// None expects no depth item, Faces a top and a side for each bar, and Rows a front, a top and a
// side for each bar, as the face counts below check.
enum class Expected3d { None, Faces, Rows };

// Two series over three categories; the negative value counts by its size
// in percent bars and pies.
const QList<ChartRow> kTwoSeries = {
    {"01.Roma", "Entrate", 10}, {"02.Milano", "Entrate", 20}, {"03.Napoli", "Entrate", 30},
    {"01.Roma", "Uscite", 5},   {"02.Milano", "Uscite", 15},  {"03.Napoli", "Uscite", -4},
};

// Only horizontal bar kinds put a QCategoryAxis on the vertical side, so finding one means the
// categories run down the chart; with no vertical category axis the answer is false.
bool categoriesDownwards(QChart* chart)
{
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
        if (qobject_cast<QCategoryAxis*>(axis))
            return true;
    }
    return false;
}

// The chart as the window shows it, one image pixel per chart unit.
QImage rendered(QChart* chart)
{
    // The image has the same size as the chart's scene rectangle, and render maps that rectangle
    // onto the whole image, so one scene unit becomes one pixel.
    const QRectF area = chart->sceneBoundingRect();
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    // The image starts white, so any part the scene leaves unpainted reads as white paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    chart->scene()->render(&painter, QRectF(image.rect()), area);
    return image;
}

bool near(QColor a, QColor b)
{
    // Each channel may differ by at most 11. For example 200 against 211 passes and 200 against
    // 212 fails, which leaves room for antialiased edges.
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

QPointF centre(const QPolygonF& polygon)
{
    // Averages the vertices; for a convex face such as a bar's top or side, the mean lies inside
    // the face.
    QPointF sum;
    for (const QPointF& p : polygon)
        sum += p;
    return sum / polygon.size();
}

TEST_F(PrintEngineTest, EachTemplateDrawsItsKindOfChart)
{
    // The table stays alive through every case, and true writes it as held, so every template
    // reads the same six rows.
    worktables::WorkTable table;
    writeChartTable(table, kTwoSeries, true);

    const struct {
        const char* file;
        Type type;
        int seriesCount;
        bool horizontal;
        Expected3d depth;
    } cases[] = {
        {"QGr01N.RPT", Type::SeriesTypeHorizontalBar, 1, true, Expected3d::None},
        {"QGr01VN.RPT", Type::SeriesTypeBar, 1, false, Expected3d::None},
        {"QGr02N3.RPT", Type::SeriesTypeHorizontalBar, 1, true, Expected3d::Faces},
        {"QGr02VN3.RPT", Type::SeriesTypeBar, 1, false, Expected3d::Faces},
        {"QGr03L.RPT", Type::SeriesTypeLine, 2, true, Expected3d::None},
        {"QGr03VL.RPT", Type::SeriesTypeLine, 2, false, Expected3d::None},
        {"QGr04B3.RPT", Type::SeriesTypeBar, 1, false, Expected3d::Rows},
        {"QGr05T.RPT", Type::SeriesTypePie, 2, false, Expected3d::None},
        {"QGr11N.RPT", Type::SeriesTypeHorizontalBar, 1, true, Expected3d::None},
        {"QGr11VN.RPT", Type::SeriesTypeBar, 1, false, Expected3d::None},
        {"QGr12N3.RPT", Type::SeriesTypeHorizontalBar, 1, true, Expected3d::Faces},
        {"QGr12VN3.RPT", Type::SeriesTypeBar, 1, false, Expected3d::Faces},
        {"QGr13P.RPT", Type::SeriesTypeHorizontalStackedBar, 1, true, Expected3d::None},
        {"QGr13VP.RPT", Type::SeriesTypeStackedBar, 1, false, Expected3d::None},
        {"QGr14P3.RPT", Type::SeriesTypeHorizontalStackedBar, 1, true, Expected3d::Faces},
        {"QGr14VP3.RPT", Type::SeriesTypeStackedBar, 1, false, Expected3d::Faces},
        {"QGr15P.RPT", Type::SeriesTypeHorizontalPercentBar, 1, true, Expected3d::None},
        {"QGr15VP.RPT", Type::SeriesTypePercentBar, 1, false, Expected3d::None},
        {"QGr16P3.RPT", Type::SeriesTypeHorizontalPercentBar, 1, true, Expected3d::Faces},
        {"QGr16VP3.RPT", Type::SeriesTypePercentBar, 1, false, Expected3d::Faces},
        {"QGr17L.RPT", Type::SeriesTypeLine, 2, true, Expected3d::None},
        {"QGr17VL.RPT", Type::SeriesTypeLine, 2, false, Expected3d::None},
        {"QGr18A.RPT", Type::SeriesTypeArea, 2, true, Expected3d::None},
        {"QGr18VA.RPT", Type::SeriesTypeArea, 2, false, Expected3d::None},
        {"QGr19B.RPT", Type::SeriesTypeBar, 1, false, Expected3d::Rows},
        {"QGr20TF.RPT", Type::SeriesTypePie, 2, false, Expected3d::None},
        {"QGr21TP.RPT", Type::SeriesTypePie, 2, false, Expected3d::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ChartWindow* window = runChart(QString::fromLatin1(c.file));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->errorText().isEmpty()) << window->errorText().toStdString();
        QChart* chart = window->chart();
        const QList<QAbstractSeries*> series = chart->series();
        ASSERT_EQ(series.size(), c.seriesCount);
        for (QAbstractSeries* s : series)
            EXPECT_EQ(s->type(), c.type);

        // Bar kinds hold one series with two sets, Entrate and Uscite. Uscite at Napoli is -4, and
        // percent kinds report it as 4 because there the negative value counts by its size.
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series[0])) {
            ASSERT_EQ(bars->count(), 2);
            EXPECT_EQ(bars->barSets()[0]->at(0), 10);
            EXPECT_EQ(bars->barSets()[1]->at(2), c.type == Type::SeriesTypePercentBar || c.type == Type::SeriesTypeHorizontalPercentBar ? 4 : -4);
        } else if (auto* line = qobject_cast<QLineSeries*>(series[1])) {
            // series[1] is Uscite and point 1 is Milano with 15. A horizontal chart puts the value
            // on x and the category index on y.
            EXPECT_EQ(line->at(1), c.horizontal ? QPointF(15, 1) : QPointF(1, 15));
        } else if (auto* area = qobject_cast<QAreaSeries*>(series[1])) {
            // Stacked: the second area lies on the first.
            EXPECT_EQ(area->upperSeries()->at(1), c.horizontal ? QPointF(35, 1) : QPointF(1, 35));
            // The lower edge is the first area's Milano value, 20, and the upper edge adds
            // Uscite's 15, giving 35.
            EXPECT_EQ(area->lowerSeries()->at(1), c.horizontal ? QPointF(20, 1) : QPointF(1, 20));
        }

        // Pies have no category range. Their sums are 10+20+30 = 60 and 5+15+|-4| = 24. QGr21TP
        // scales the radius by the square root of the sum ratio, sqrt(0.4) ≈ 0.632, so the areas
        // follow the sums. The other pie templates draw both pies the same size.
        if (c.type == Type::SeriesTypePie) {
            EXPECT_EQ(window->parts().categories, nullptr);
            auto* first = static_cast<QPieSeries*>(series[0]);
            auto* second = static_cast<QPieSeries*>(series[1]);
            EXPECT_EQ(first->sum(), 60);
            EXPECT_EQ(second->sum(), 24);
            EXPECT_GT(second->pieSize(), 0);
            const double ratio = second->pieSize() / first->pieSize();
            if (QLatin1String(c.file) == QLatin1String("QGr21TP.RPT"))
                EXPECT_NEAR(ratio, std::sqrt(24.0 / 60.0), 1e-6);
            else
                EXPECT_NEAR(ratio, 1.0, 1e-6);
        } else {
            EXPECT_EQ(categoriesDownwards(chart), c.horizontal);
            ASSERT_NE(window->parts().categories, nullptr);
            EXPECT_EQ(window->parts().categories->labels(), (QStringList{"01.Roma", "02.Milano", "03.Napoli"}));
        }

        const DepthItem* depth = window->parts().depth;
        switch (c.depth) {
        case Expected3d::None:
            EXPECT_EQ(depth, nullptr);
            break;
        case Expected3d::Faces:
            ASSERT_NE(depth, nullptr);
            EXPECT_EQ(depth->mode(), DepthItem::Mode::Faces);
            // 3 categories by 2 series make 6 bars, hence 12 faces.
            EXPECT_EQ(depth->faces().size(), 12u); // a top and a side for each of 6 bars
            break;
        case Expected3d::Rows:
            ASSERT_NE(depth, nullptr);
            EXPECT_EQ(depth->mode(), DepthItem::Mode::Rows);
            EXPECT_EQ(depth->faces().size(), 18u); // front, top and side
            break;
        }
        window->close();
    }
}

TEST_F(PrintEngineTest, DepthIsPaintedWhereTheFacesLie)
{
    worktables::WorkTable table;
    // A single row gives a single bar, so no other bar can cover its faces.
    writeChartTable(table, {{"Roma", "Entrate", 10}}, true);
    for (const char* name : {"QGr02VN3.RPT", "QGr02N3.RPT", "QGr04B3.RPT"}) {
        SCOPED_TRACE(name);
        ChartWindow* window = runChart(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr);
        const DepthItem* depth = window->parts().depth;
        ASSERT_NE(depth, nullptr);
        const std::vector<DepthItem::Face> faces = depth->faces();
        ASSERT_FALSE(faces.empty());
        const QImage image = rendered(window->chart());
        for (const DepthItem::Face& face : faces) {
            // The pixel at the centre of each face must show that face's colour, which shows the
            // depth item paints its faces at the polygons it reports.
            const QPoint at = centre(face.polygon).toPoint();
            EXPECT_TRUE(near(image.pixelColor(at), face.color))
                << "at " << at.x() << "," << at.y() << " " << image.pixelColor(at).name().toStdString() << " instead of "
                << face.color.name().toStdString();
        }
        window->close();
    }
}

} // namespace
