/*
 * A warning form: a hand-painted picture on top, a bold red message under it, and an OK/Annulla
 * pair centred in a panel at the bottom, all stacked in one vertical layout. The picture widget
 * redraws everything from its current size on each paint, so it scales when the form is resized.
 * OK sets Scelta to 1 and closes the form with mrOk. Annulla closes it with mrCancel and leaves
 * Scelta at the header's initial 2, so the caller can read either Scelta or the modal result.
 */
#include "grid/avkvxgr_form.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid {

namespace {

// The picture across the top of the warning: a small grid whose coloured
// titles and columns are being wiped back to plain, under a warning sign.
class ImmagineAvviso : public QWidget {
public:
    explicit ImmagineAvviso(QWidget* parent)
        : QWidget(parent)
    {
        // The layout gives this widget all spare height, and this floor keeps the picture readable
        // when the form is small.
        setMinimumHeight(180);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Everything is drawn inside a 12 px margin. For example, a 400x180 widget gives a 376x156
        // area starting at (12,12).
        const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
        p.fillRect(rect(), QColor(0xF4, 0xF1, 0xE8));

        // A grid of five columns and five rows: on the left half the columns
        // keep their personal colours, on the right they are plain again.
        const QRectF griglia(area.left(), area.top() + 10, area.width() * 0.62, area.height() - 20);
        const int colonne = 5;
        const int righe = 5;
        const qreal w = griglia.width() / colonne;
        // The height is split into righe + 1 bands, one title row plus five data rows, so the grid
        // is filled exactly. For a grid 136 px high, h is about 22.67.
        const qreal h = griglia.height() / (righe + 1);
        const QColor personali[colonne] = {QColor(0xFF, 0xE0, 0x80), QColor(0xB4, 0xD8, 0xF3), QColor(0xC8, 0xF0, 0xC0),
                                           QColor(0xF3, 0xB4, 0xB4), QColor(0xE0, 0xC8, 0xF0)};
        for (int c = 0; c < colonne; ++c) {
            // Columns 0 to 2 keep their colour, with a title 15% darker. Columns 3 and 4 get the
            // grey title and white body of a cleared column.
            const bool azzerata = c >= 3;
            const QRectF titolo(griglia.left() + c * w, griglia.top(), w, h);
            p.fillRect(titolo, azzerata ? QColor(0xD4, 0xD0, 0xC8) : personali[c].darker(115));
            // The body starts at the title's bottom edge and is five rows tall.
            p.fillRect(QRectF(titolo.left(), titolo.bottom(), w, h * righe), azzerata ? Qt::white : personali[c]);
        }
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        // The <= gives colonne + 1 vertical lines, so both outer edges are drawn. The row loop
        // likewise draws righe + 2 horizontal lines.
        for (int c = 0; c <= colonne; ++c)
            p.drawLine(QPointF(griglia.left() + c * w, griglia.top()), QPointF(griglia.left() + c * w, griglia.bottom()));
        for (int r = 0; r <= righe + 1; ++r)
            p.drawLine(QPointF(griglia.left(), griglia.top() + r * h), QPointF(griglia.right(), griglia.top() + r * h));

        // The sweep from the coloured to the plain columns.
        QPen freccia(QColor(0xC0, 0x20, 0x20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(freccia);
        // 3.5 bands down is the middle of the third data row.
        const qreal y = griglia.top() + h * 3.5;
        const QPointF da(griglia.left() + w * 1.5, y);
        const QPointF a(griglia.left() + w * 4.4, y);
        p.drawLine(da, a);
        // The arrowhead is two short strokes running back from the tip, 12 px left and 9 px up or
        // down.
        p.drawLine(a, a + QPointF(-12, -9));
        p.drawLine(a, a + QPointF(-12, 9));

        // The warning sign on the right.
        const qreal lato = qMin(area.height() * 0.95, area.right() - griglia.right() - 16);
        // The centre lies midway between the grid's right edge and the area's right edge, at the
        // area's vertical middle.
        const QPointF centro(griglia.right() + (area.right() - griglia.right()) / 2, area.center().y());
        QPainterPath triangolo;
        // The apex is half a side above the centre and the base 0.38 below it, so the triangle is
        // one side wide and 0.88 of a side tall.
        triangolo.moveTo(centro.x(), centro.y() - lato * 0.5);
        triangolo.lineTo(centro.x() + lato * 0.5, centro.y() + lato * 0.38);
        triangolo.lineTo(centro.x() - lato * 0.5, centro.y() + lato * 0.38);
        triangolo.closeSubpath();
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawPath(triangolo);
        // The pen width follows the side, so the exclamation mark keeps its proportions at any
        // size.
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), lato * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centro.x(), centro.y() - lato * 0.22), QPointF(centro.x(), centro.y() + lato * 0.1));
        p.drawPoint(QPointF(centro.x(), centro.y() + lato * 0.24));
    }
};

} // namespace

TAvKVXGrForm::TAvKVXGrForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("AvKVXGrForm"));
    setCaption(QStringLiteral("Avviso"));
    // The client size is fixed here; the vertical layout below then shares that height among
    // picture, message and buttons.
    setClientSize(435, 401);
    setPosition(ui::Position::ScreenCenter);

    Image1 = new ImmagineAvviso(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    Label1 = new QLabel(QStringLiteral("ATTENZIONE CON QUESTA OPERAZIONE SI PERDONO TUTTE LE PERSONALIZZAZIONI DELL'ASPETTO DELLA GRIGLIA.\n"
                                       "PREMERE CANCEL SE NON SI STA CAPENDO COSA SI STA FACENDO"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    // Only WindowText is changed in a copy of the label's palette, so the message turns red while
    // the rest keeps the form's colours.
    QPalette rosso = Label1->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(rosso);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ButtonOk = new QPushButton(QStringLiteral("OK"), Panel1);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Annulla"), Panel1);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // A stretch on each side keeps the two buttons centred whatever the panel's width.
    auto* pulsanti = new QHBoxLayout(Panel1);
    pulsanti->addStretch();
    pulsanti->addWidget(ButtonOk);
    pulsanti->addWidget(ButtonCancel);
    pulsanti->addStretch();
    setDefaultButton(ButtonOk);
    setCancelButton(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 sends all extra height to the picture; the message and the button panel
    // keep their natural height.
    layout->addWidget(Image1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Panel1);

    ui::connect(ButtonOk, &QPushButton::clicked, this, &TAvKVXGrForm::ButtonOkClick);
    ui::connect(ButtonCancel, &QPushButton::clicked, this, &TAvKVXGrForm::ButtonCancelClick);
}

TAvKVXGrForm::~TAvKVXGrForm() = default;

void TAvKVXGrForm::ButtonOkClick()
{
    // Scelta is set before the form is closed, so a caller reading it after the modal run sees 1.
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TAvKVXGrForm::ButtonCancelClick()
{
    // Scelta is not touched here, so it keeps its initial value.
    setModalResult(ui::mrCancel);
}

} // namespace grid
