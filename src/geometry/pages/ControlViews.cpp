/*
 * Builds the operator control widgets for the geometry pages: press-and-hold step buttons, the
 * Zoom page's fit-mode list, zoom step bar, arrows and scale bar, the pan/scan and matte step
 * strips, and the direct zoom bar. Each widget passes operator input to an object reached through
 * GeometryControls and shows values that object or the Geometry display reports back. HoldButton
 * turns each press and release into mouseDown and mouseUp signals, and holdButton wires those to
 * step handlers run under guarded. The views keep references into the controls and geometry
 * objects, so those must outlive them. The fit-mode list has no rows until bindFitModeList fills
 * it.
 */
#include "geometry/pages/ControlViews.h"

#include "common/ColorValues.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/VariantTable.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/pages/ScrollBarView.h"
#include "ui/WidgetColors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace jvane {

namespace {

QLabel *named(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

// The handlers are copied into the lambdas, so they live as long as the connections. The
// connections use parent as context, so they end when parent is destroyed.
HoldButton *holdButton(QWidget *parent, const QString &name, const QString &caption, std::function<void()> down,
                       std::function<void()> up)
{
    auto *b = new HoldButton(name, caption, parent);
    // The step handlers report their own errors; nothing may cross the event loop.
    QObject::connect(b, &HoldButton::mouseDown, parent, [down] { guarded(down, {}); });
    QObject::connect(b, &HoldButton::mouseUp, parent, [up] { guarded(up, {}); });
    return b;
}

ErrorPath reportTo(Geometry &geometry)
{
    // The path holds geometry by reference, so the Geometry must outlive every widget given this
    // path.
    return [&geometry](const AppError &e) { geometry.reportError(e); };
}

} // namespace

HoldButton::HoldButton(const QString &name, const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setObjectName(name);
    // No auto-default, so Enter in an enclosing dialog never fires a step button. No focus, so a
    // click does not take keyboard focus.
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(40);
}

void HoldButton::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first for its normal left-button handling. setDown(true) then gives the
    // pressed look for any mouse button.
    QPushButton::mousePressEvent(event);
    // The button takes every mouse button, not only the left one its base class handles.
    event->accept();
    setDown(true);
    Q_EMIT mouseDown();
}

void HoldButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even when the pointer has left it. So
    // every mouseDown is followed by a mouseUp here.
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    setDown(false);
    Q_EMIT mouseUp();
}

bool anyMouseButtonHeld()
{
    // Reads the live button state from Qt, so it sees a release before the button's own release
    // event arrives.
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

ZoomControlsView::ZoomControlsView(Geometry &geometry, GeometryControls &controls, QWidget *parent)
    : QWidget(parent), geometry_(geometry)
{
    setObjectName(QStringLiteral("ZoomControls"));

    // The fit-mode list shows both columns of its rows; choosing one runs the change with the
    // row's first column as the list's text. The program's own changes of the text run nothing.
    auto *fitFrame = frame(this, QStringLiteral("fraFitMode"), QStringLiteral("Fit Mode"));
    fitMode_ = new QComboBox(fitFrame);
    fitMode_->setObjectName(QStringLiteral("TDB601ConvType"));
    fitMode_->setEditable(false);
    // A table view as the popup lets both model columns show on each row. Hidden headers and
    // whole-row selection make each row read as one item.
    auto *popup = new QTableView(fitMode_);
    popup->horizontalHeader()->hide();
    popup->verticalHeader()->hide();
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setShowGrid(false);
    // The model starts with no rows. itemText reads column 0 by default, so a choice passes the
    // row's first column.
    fitMode_->setModel(new QStandardItemModel(0, 2, fitMode_));
    fitMode_->setView(popup);
    fitMode_->setMinimumContentsLength(10);
    geometry::FitModeChange &fit = controls.fitMode();
    // fit is held by reference and outlives this connection only while the controls object lives.
    connect(fitMode_, &QComboBox::activated, this, [this, &fit](int row) {
        guarded([&] { fit.TDB601ConvType_Click(fitMode_->itemText(row)); }, reportTo(geometry_));
    });
    (new QHBoxLayout(fitFrame))->addWidget(fitMode_);

    // Zoom step: the bar, its read-out and the six step buttons, smaller steps nearer the middle.
    geometry::ZoomStepValue &step = controls.zoomStep();
    auto *stepFrame = frame(this, QStringLiteral("fraZoomStep"), QStringLiteral("Zoom Step"));
    auto *stepLayout = new QGridLayout(stepFrame);
    stepLayout->addWidget(new ScrollBarView(step.ZoomVal(), Qt::Horizontal, reportTo(geometry), stepFrame), 0, 0, 1, 6);
    auto *lblZoomVal = named(stepFrame, QStringLiteral("lblZoomVal"), step.lblZoomVal());
    lblZoomVal->setAlignment(Qt::AlignCenter);
    stepLayout->addWidget(lblZoomVal, 1, 0, 1, 6);
    connect(&step, &geometry::ZoomStepValue::lblZoomValChanged, lblZoomVal, &QLabel::setText);
    // Maps a grid column to a step code. For example, column 2 gets code 3 ("-") and column 3 gets
    // code 0 ("+"). steps_ is indexed by code, not by column, so steps_[0] is the button in column
    // 3.
    const int order[6] = {5, 4, 3, 0, 1, 2}; // "<<" "<" "-" "+" ">" ">>"
    for (int column = 0; column < 6; ++column) {
        const int code = order[column];
        steps_[size_t(code)] = holdButton(stepFrame, QLatin1String(geometry::ZoomStepNames[code]),
                                         QLatin1String(geometry::ZoomStepCaptions[code]),
                                         [&step, code] { step.MouseDown(code); }, [&step] { step.MouseUp(); });
        stepLayout->addWidget(steps_[size_t(code)], 2, column);
    }

    // The arrows: vertical factor above, horizontal below.
    auto *arrowFrame = frame(this, QStringLiteral("fraZoomArrows"), QStringLiteral("Zoom"));
    auto *arrowLayout = new QGridLayout(arrowFrame);
    geometry::ZoomArrows &arrows = controls.arrows();
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QLatin1String(geometry::ZoomArrowCaptions[i]), arrowFrame);
        b->setObjectName(QLatin1String(geometry::ZoomArrowNames[i]));
        arrows_[size_t(i)] = b;
        b->setAutoDefault(false);
        b->setFixedWidth(56);
        const auto arrow = geometry::ZoomArrows::Arrow(i);
        connect(b, &QPushButton::clicked, this, [&arrows, arrow] { arrows.Click(arrow); });
        // Even i go to column 1 and odd i to column 2, and i/2 picks the row. So i=0 and i=1 share
        // row 0 (V), and i=2 and i=3 share row 1 (H). Column 0 holds the V and H labels added
        // below.
        arrowLayout->addWidget(b, i / 2, i % 2 == 0 ? 1 : 2);
    }
    arrowLayout->addWidget(named(arrowFrame, QStringLiteral("lblArrowV"), QStringLiteral("V")), 0, 0);
    arrowLayout->addWidget(named(arrowFrame, QStringLiteral("lblArrowH"), QStringLiteral("H")), 1, 0);
    // The stretch in column 3 keeps the arrows packed at the left.
    arrowLayout->setColumnStretch(3, 1);

    auto *scaleFrame = frame(this, QStringLiteral("fraVScale"), QStringLiteral("V Scale"));
    auto *scale = new ScrollBarView(controls.directBars().Vscale111(), Qt::Horizontal, reportTo(geometry), scaleFrame);
    scale->setMinimumWidth(180);
    (new QHBoxLayout(scaleFrame))->addWidget(scale);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fitFrame);
    layout->addWidget(stepFrame);
    layout->addWidget(arrowFrame);
    layout->addWidget(scaleFrame);
    layout->addStretch();

    setMaximumWidth(380);

    // Each zoom change re-selects the list entry. The call right after it shows the current state
    // at once.
    connect(&geometry.display(), &GeometryDisplay::zoomChanged, this, &ZoomControlsView::showFitMode);
    showFitMode();
}

void ZoomControlsView::bindFitModeList(const VariantTable &convTypeList)
{
    // Both casts rely on the model and view installed in the constructor.
    auto *model = static_cast<QStandardItemModel *>(fitMode_->model());
    const int first = convTypeList.lowerBound(0);
    // The bounds of dimension 0 are inclusive. For example, bounds 0..4 give 5 rows, and rows are
    // read from index first+row.
    const int rows = convTypeList.upperBound(0) - first + 1;
    model->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2; ++column)
            model->setItem(row, column, new QStandardItem(convTypeList.GetValue({first + row, column}).toString()));
    }
    auto *popup = static_cast<QTableView *>(fitMode_->view());
    popup->resizeColumnsToContents();
    // The popup is at least as wide as all its columns together, plus 4 pixels.
    popup->setMinimumWidth(popup->horizontalHeader()->length() + 4);
    // Replacing the rows drops the selection, so the fit mode held by the geometry is selected
    // again.
    showFitMode();
}

void ZoomControlsView::paint(const ColorValues &colors)
{
    for (QWidget *arrow : arrows_)
        setBackColor(arrow, colors.ControlColor);
    for (QWidget *step : steps_)
        setBackColor(step, colors.ButtonColor);
}

void ZoomControlsView::showFitMode()
{
    // The list shows the text the geometry holds: a fit mode, or none after the zoom reset.
    fitMode_->setCurrentIndex(fitMode_->findText(geometry_.display().zoom.fitModeText));
}

PanStepsView::PanStepsView(GeometryControls &controls, Axis axis, QWidget *parent) : QWidget(parent)
{
    geometry::PanStepButtons &steps = controls.panSteps();
    const bool pan = axis == Axis::Pan;
    setObjectName(pan ? QStringLiteral("PanSteps") : QStringLiteral("ScanSteps"));
    // Pan buttons lie in a row and scan buttons in a column. The top margin goes to the row and
    // the left margin to the column.
    QBoxLayout *layout = pan ? static_cast<QBoxLayout *>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout->setContentsMargins(pan ? 0 : 4, pan ? 4 : 0, 0, 0);
    // These are indexes into PanStepFaces. The code sent to the handler comes from each face, not
    // from the index.
    static constexpr int panOrder[6] = {5, 4, 3, 0, 1, 2};   // "<<<" .. "<", ">" .. ">>>"
    static constexpr int scanOrder[6] = {11, 10, 9, 6, 7, 8}; // "+++" .. "+", "-" .. "---"
    for (int i : pan ? panOrder : scanOrder) {
        const geometry::StepButtonFace &face = geometry::PanStepFaces[i];
        const int code = face.code;
        HoldButton *b = holdButton(this, QLatin1String(face.name), QLatin1String(face.caption),
                                   [&steps, code] { steps.MouseDown(code); }, [&steps] { steps.MouseUp(); });
        b->setFixedWidth(52);
        layout->addWidget(b);
    }
    layout->addStretch();
}

MatteStepsView::MatteStepsView(GeometryControls &controls, Axis axis, QWidget *parent) : QWidget(parent)
{
    using repeat::MatteArray;
    geometry::MatteStepButtons &steps = controls.matteSteps();
    // Builds a button named from the array and index, for example "MatL_3". It sends
    // MouseDown(array, index) on press and MouseUp on release.
    const auto add = [this, &steps](MatteArray array, const char *name, int index) {
        HoldButton *b = holdButton(this, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index),
                                   QLatin1String(geometry::MatteStepCaptions[index]),
                                   [&steps, array, index] { steps.MouseDown(array, index); },
                                   [&steps] { steps.MouseUp(); });
        b->setFixedWidth(52);
        return b;
    };
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 4, 4);
    if (axis == Axis::LeftRight) {
        setObjectName(QStringLiteral("MatteStepsAcross"));
        // For i=1..3, indexes 1..3 fill row 0 and indexes 4..6 fill row 1. Left buttons go to
        // columns 2..0 (3-i) and right buttons to columns 4..6 (3+i). Column 3 stays empty as a
        // 16-pixel gap.
        for (int i = 1; i <= 3; ++i) {
            grid->addWidget(add(MatteArray::MatL, "MatL", i), 0, 3 - i);
            grid->addWidget(add(MatteArray::MatL, "MatL", i + 3), 1, 3 - i);
            grid->addWidget(add(MatteArray::MatR, "MatR", i), 0, 3 + i);
            grid->addWidget(add(MatteArray::MatR, "MatR", i + 3), 1, 3 + i);
        }
        grid->setColumnMinimumWidth(3, 16);
        return;
    }
    setObjectName(QStringLiteral("MatteStepsDown"));
    // This replaces the margins set above for the top/bottom layout.
    grid->setContentsMargins(4, 0, 0, 0);
    // Top indexes go to rows 2..0 (3-i) and bottom indexes to rows 4..6 (3+i). Indexes 1..3 sit in
    // column 0 and 4..6 in column 1. Row 3 is a 12-pixel gap.
    for (int i = 1; i <= 3; ++i) {
        grid->addWidget(add(MatteArray::MatT, "MatT", i), 3 - i, 0);
        grid->addWidget(add(MatteArray::MatT, "MatT", i + 3), 3 - i, 1);
        grid->addWidget(add(MatteArray::MatB, "MatB", i), 3 + i, 0);
        grid->addWidget(add(MatteArray::MatB, "MatB", i + 3), 3 + i, 1);
    }
    grid->setRowMinimumHeight(3, 12);
}

DirectZoomView::DirectZoomView(GeometryControls &controls, ErrorReporter &errors, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DirectZoom"));
    auto *box = frame(this, QStringLiteral("fraDirectZoom"), QStringLiteral("Zoom"));
    auto *bar = new ScrollBarView(controls.directBars().zoom111(), Qt::Horizontal, errorBox(errors), box);
    bar->setMinimumWidth(240);
    (new QHBoxLayout(box))->addWidget(bar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
}

} // namespace jvane
