/*
 * Builds the Pan / Scroll, Mattes and Zoom pages and the Main page's geometry read-out frames.
 * Each page's show method copies text from geometry.display(). It runs once at construction and
 * again on the display's panChanged, matteChanged or zoomChanged signal. Operator clicks go to the
 * Geometry's pans, mattes or zoom objects. GeometryPages::pages builds each page first and then
 * calls placeSteps or placeControls, because these add to layouts the constructors store.
 * mainReadouts creates the ReadoutFrames that showReadouts refills, and it connects the signals
 * only after all three exist.
 */
#include "geometry/pages/GeometryPages.h"

#include "common/ColorValues.h"
#include "common/Guarded.h"
#include "ui/PageKit.h"
#include "ui/ReadoutFrame.h"
#include "ui/WidgetColors.h"
#include "geometry/Geometry.h"
#include "geometry/pages/ControlViews.h"
#include "geometry/pages/PictureViews.h"
#include "geometry/pages/ScrollBarView.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jvane {

using pagekit::button;
using pagekit::label;

namespace {

// A colour text of the scheme onto a label; none painted yet leaves the label as it is.
void paintFore(QLabel *label, const QString &colorText)
{
    // An empty text skips painting. The colour conversion runs under guarded with an empty error
    // path.
    if (!colorText.isEmpty())
        guarded([&] { setForeColor(label, colorText); }, {});
}

} // namespace

PanPage::PanPage(Geometry &geometry, QWidget *parent) : QWidget(parent), geometry_(geometry)
{
    setObjectName(QStringLiteral("PanPage"));
    // The path holds geometry by reference, so the Geometry must outlive the page's bars.
    const ErrorPath report = [&geometry](const AppError &e) { geometry.reportError(e); };
    geometry::PanScan &pans = geometry.pans();

    picZoom_ = new PicZoomView(geometry.display().pan, pans, this);
    auto *hBar = new ScrollBarView(pans.HScroll2(), Qt::Horizontal, report, this);
    auto *vBar = new ScrollBarView(pans.VScroll2(), Qt::Vertical, report, this);
    // The bars match the picture's size, so they line up with its edges.
    hBar->setFixedWidth(PicZoomView::PictureSize.width());
    vBar->setFixedHeight(PicZoomView::PictureSize.height());
    // The caption starts empty, and showPan sets it from the display.
    cmdOutInPan_ = button(this, QStringLiteral("cmdOutInPan"), QString());
    cmdReset_ = button(this, QStringLiteral("cmdReset_0"), QStringLiteral("Rese&t"));
    connect(cmdOutInPan_, &QPushButton::clicked, this, [&pans] { pans.cmdOutInPan_Click(); });
    connect(cmdReset_, &QPushButton::clicked, this, [&pans] { pans.cmdResetCentre_Click(); });

    auto *readoutsBox = new QGroupBox(this);
    readoutsBox->setObjectName(QStringLiteral("fraPanReadouts"));
    auto *grid = new QGridLayout(readoutsBox);
    // Returns the group's heading, H and V labels, in that order. The grid below uses the indexes
    // 0, 1 and 2.
    const auto group = [readoutsBox](const char *heading, const char *h, const char *v, const QString &caption) {
        return QList<QLabel *>{label(readoutsBox, QLatin1String(heading), caption),
                               label(readoutsBox, QLatin1String(h), QStringLiteral("H")),
                               label(readoutsBox, QLatin1String(v), QStringLiteral("V"))};
    };
    inputGroup_ = group("lbl20", "lbl19", "lbl18", QStringLiteral("Input"));
    outputGroup_ = group("lbl17", "lbl16", "lbl15", QStringLiteral("Output"));
    const char *names[4] = {"lblxi", "lblyi", "lblxo", "lblyo"};
    for (int i = 0; i < 4; ++i) {
        readouts_[i] = label(readoutsBox, QLatin1String(names[i]), QStringLiteral("0"));
        readouts_[i]->setMinimumWidth(48);
        readouts_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The two read-outs join their group, so showPan paints the heading, both captions and both
    // values in the group colour.
    inputGroup_ << readouts_[0] << readouts_[1];
    outputGroup_ << readouts_[2] << readouts_[3];
    grid->addWidget(inputGroup_[0], 0, 0, 1, 4);
    grid->addWidget(inputGroup_[1], 1, 0);
    grid->addWidget(readouts_[0], 1, 1);
    grid->addWidget(inputGroup_[2], 1, 2);
    grid->addWidget(readouts_[1], 1, 3);
    grid->addWidget(outputGroup_[0], 2, 0, 1, 4);
    grid->addWidget(outputGroup_[1], 3, 0);
    grid->addWidget(readouts_[2], 3, 1);
    grid->addWidget(outputGroup_[2], 3, 2);
    grid->addWidget(readouts_[3], 3, 3);

    // The picture grid holds the picture at (0,0), the vertical bar at (0,1) and the horizontal
    // bar at (1,0). placeSteps later fills (2,0) and (0,2).
    auto *picture = new QGridLayout;
    picture->setSpacing(0);
    picture->addWidget(picZoom_, 0, 0);
    picture->addWidget(vBar, 0, 1);
    picture->addWidget(hBar, 1, 0);
    picture_ = picture;
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addLayout(picture);
    pictureColumn->addStretch();
    auto *side = new QVBoxLayout;
    side->addWidget(cmdOutInPan_);
    side->addWidget(readoutsBox);
    side->addWidget(cmdReset_);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(pictureColumn);
    layout->addLayout(side);
    layout->addStretch();

    connect(&geometry.display(), &GeometryDisplay::panChanged, this, &PanPage::showPan);
    showPan();
}

void PanPage::placeSteps(QWidget *pan, QWidget *scan)
{
    picture_->addWidget(pan, 2, 0, Qt::AlignLeft);
    picture_->addWidget(scan, 0, 2, Qt::AlignTop);
}

void PanPage::paint(const ColorValues &colors)
{
    for (QWidget *b : {cmdOutInPan_, cmdReset_})
        setBackColor(b, colors.ButtonColor);
    // showPan runs after the scheme painting, so the display's group colours win over the general
    // colours.
    showPan();
}

void PanPage::showPan()
{
    const PanDisplay &d = geometry_.display().pan;
    cmdOutInPan_->setText(d.cmdOutInPanCaption);
    const QString texts[4] = {d.lblxi, d.lblyi, d.lblxo, d.lblyo};
    for (int i = 0; i < 4; ++i)
        readouts_[i]->setText(texts[i]);
    for (QLabel *l : outputGroup_)
        paintFore(l, d.outputGroupColor);
    for (QLabel *l : inputGroup_)
        paintFore(l, d.inputGroupColor);
    // Repaints the picture from the same pan display values.
    picZoom_->update();
}

MattesPage::MattesPage(Geometry &geometry, QWidget *parent) : QWidget(parent), geometry_(geometry)
{
    setObjectName(QStringLiteral("MattesPage"));
    const ErrorPath report = [&geometry](const AppError &e) { geometry.reportError(e); };
    geometry::Mattes &mattes = geometry.mattes();

    preview_ = new MattePreview(geometry.display().matte, this);
    auto *left = new ScrollBarView(mattes.HMatLeft(), Qt::Horizontal, report, this);
    auto *right = new ScrollBarView(mattes.HMatRight(), Qt::Horizontal, report, this);
    auto *up = new ScrollBarView(mattes.VMatUp(), Qt::Vertical, report, this);
    auto *down = new ScrollBarView(mattes.VMatDown(), Qt::Vertical, report, this);
    // Each bar takes half the picture's size. So the left and right bars together span its width,
    // and the up and down bars its height.
    left->setFixedWidth(MattePreview::PictureSize.width() / 2);
    right->setFixedWidth(MattePreview::PictureSize.width() / 2);
    up->setFixedHeight(MattePreview::PictureSize.height() / 2);
    down->setFixedHeight(MattePreview::PictureSize.height() / 2);

    // The top and bottom bars one above the other at the preview's right, the left and right
    // bars side by side under it.
    auto *upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(up);
    upDown->addWidget(down);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(preview_);
    top->addLayout(upDown);
    top->addStretch();
    // Kept for placeSteps. The stretch added last must stay last, so the steps are inserted before
    // it.
    besidePicture_ = top;
    auto *leftRight = new QHBoxLayout;
    leftRight->setSpacing(0);
    leftRight->addWidget(left);
    leftRight->addWidget(right);
    leftRight->addStretch();
    auto *picture = new QVBoxLayout;
    picture->setSpacing(0);
    picture->addLayout(top);
    picture->addLayout(leftRight);
    picture_ = picture;

    auto *values = new QGridLayout;
    values->addWidget(
        label(this, QStringLiteral("lblMatCaption"), QStringLiteral("   Left     Right        Top       Bottom")), 0, 0, 1,
        4);
    const char *names[4] = {"lblx", "lblx2", "lbly", "lbly2"};
    for (int i = 0; i < 4; ++i) {
        readouts_[i] = label(this, QLatin1String(names[i]), QStringLiteral("0"));
        readouts_[i]->setAlignment(Qt::AlignCenter);
        readouts_[i]->setFixedWidth(56);
        values->addWidget(readouts_[i], 1, i);
    }
    values->addWidget(label(this, QStringLiteral("lblAspectCaption"), QStringLiteral("Aspect Ratio")), 2, 0, 1, 2);
    lblAspect_ = label(this, QStringLiteral("lblAspect"), QString());
    values->addWidget(lblAspect_, 2, 2, 1, 2);
    values->setColumnStretch(4, 1);

    cmdMatReset_ = button(this, QStringLiteral("cmdMatReset"), QStringLiteral("&Reset"));
    cmdSymmetric_ = button(this, QStringLiteral("cmdSymmetric"), QString());
    connect(cmdMatReset_, &QPushButton::clicked, this, [&mattes] { mattes.cmdMatReset_Click(); });
    connect(cmdSymmetric_, &QPushButton::clicked, this, [&mattes] { mattes.cmdSymmetric_Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdMatReset_);
    buttons->addWidget(cmdSymmetric_);
    buttons->addStretch();

    auto *column = new QVBoxLayout;
    column->addLayout(picture);
    column->addLayout(values);
    column->addLayout(buttons);
    column->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addStretch();

    connect(&geometry.display(), &GeometryDisplay::matteChanged, this, &MattesPage::showMattes);
    showMattes();
}

void MattesPage::placeSteps(QWidget *leftRight, QWidget *topBottom)
{
    // picture_ is vertical, so the left/right steps go under the bar row.
    picture_->addWidget(leftRight, 0, Qt::AlignLeft);
    // For example, with preview, bars and stretch (count 3), inserting at index 2 places the steps
    // after the bars.
    besidePicture_->insertWidget(besidePicture_->count() - 1, topBottom, 0, Qt::AlignTop);
}

void MattesPage::setMatteColor(const QString &colorText)
{
    // Errors from the colour text conversion are handled by guarded with an empty error path.
    guarded([&] { preview_->setMatteColor(colorFromText(colorText)); }, {});
}

void MattesPage::paint(const ColorValues &colors)
{
    for (QWidget *b : {cmdMatReset_, cmdSymmetric_})
        setBackColor(b, colors.ButtonColor);
    setMatteColor(colors.MatteColor);
}

void MattesPage::showMattes()
{
    const MatteDisplay &d = geometry_.display().matte;
    const QString texts[4] = {d.lblx, d.lblx2, d.lbly, d.lbly2};
    for (int i = 0; i < 4; ++i)
        readouts_[i]->setText(texts[i]);
    lblAspect_->setText(d.lblAspect);
    // The button's caption comes from the display, like all the read-outs.
    cmdSymmetric_->setText(d.cmdSymmetricCaption);
    preview_->update();
}

ZoomPage::ZoomPage(Geometry &geometry, QWidget *parent) : QWidget(parent), geometry_(geometry)
{
    setObjectName(QStringLiteral("ZoomPage"));
    auto *grid = new QGridLayout(this);

    vsHVCheck_ = new QGroupBox(QStringLiteral("H/V Lock"), this);
    vsHVCheck_->setObjectName(QStringLiteral("vsHVCheck"));
    txtHVCheck_ = new QLineEdit(vsHVCheck_);
    txtHVCheck_->setObjectName(QStringLiteral("txtHVCheck"));
    // The box only shows the lock state. Read-only with no focus, it cannot be typed into.
    txtHVCheck_->setReadOnly(true);
    txtHVCheck_->setFocusPolicy(Qt::NoFocus);
    txtHVCheck_->setAlignment(Qt::AlignCenter);
    txtHVCheck_->setFixedWidth(28);
    auto *lockLayout = new QHBoxLayout(vsHVCheck_);
    lockLayout->addWidget(txtHVCheck_);
    // A click anywhere on the lock box toggles it.
    vsHVCheck_->installEventFilter(this);
    txtHVCheck_->installEventFilter(this);
    grid->addWidget(vsHVCheck_, 0, 0, 1, 2, Qt::AlignLeft);

    auto *readouts = new QGroupBox(QStringLiteral("Zoom"), this);
    readouts->setObjectName(QStringLiteral("fraZoomReadouts"));
    auto *r = new QGridLayout(readouts);
    r->addWidget(label(readouts, QStringLiteral("lblZoomH"), QStringLiteral("H")), 0, 0);
    lblzx_ = label(readouts, QStringLiteral("lblzx"), QString());
    r->addWidget(lblzx_, 0, 1);
    r->addWidget(label(readouts, QStringLiteral("lblZoomV"), QStringLiteral("V")), 1, 0);
    lblzy_ = label(readouts, QStringLiteral("lblzy"), QString());
    r->addWidget(lblzy_, 1, 1);
    grid->addWidget(readouts, 1, 0, 1, 2, Qt::AlignLeft);

    cmdZoomReset_ = button(this, QStringLiteral("cmdZoomReset"), QStringLiteral("Rese&t"));
    geometry::ZoomFactors &zoom = geometry.zoom();
    connect(cmdZoomReset_, &QPushButton::clicked, this, [&zoom] { zoom.cmdZoomReset_Click(); });
    grid->addWidget(cmdZoomReset_, 2, 0, Qt::AlignLeft);

    controls_ = new QWidget(this);
    controls_->setObjectName(QStringLiteral("fraZoomControls"));
    // The frame spans rows 0 to 3 of column 2. Row 3 and column 2 take the spare space, so the
    // left-hand items stay packed at the top.
    grid->addWidget(controls_, 0, 2, 4, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    connect(&geometry.display(), &GeometryDisplay::zoomChanged, this, &ZoomPage::showZoom);
    showZoom();
}

bool ZoomPage::eventFilter(QObject *watched, QEvent *event)
{
    // The line edit is watched as well as the box, because a press on the line edit is delivered
    // to it and not to the box.
    if ((watched == vsHVCheck_ || watched == txtHVCheck_) && event->type() == QEvent::MouseButtonPress) {
        guarded([this] { geometry_.zoom().vsHVCheck_Click(); },
                [this](const AppError &e) { geometry_.reportError(e); });
        // Returning true consumes the press, so the line edit never handles it. A double click's
        // second press arrives as MouseButtonDblClick and is not counted here.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZoomPage::paint(const ColorValues &colors)
{
    // The zoom controls sit in this page's frame.
    if (zoomControls_)
        zoomControls_->paint(colors);
    setBackColor(cmdZoomReset_, colors.ButtonColor);
}

void ZoomPage::placeControls(ZoomControlsView *controls)
{
    zoomControls_ = controls;
    (new QVBoxLayout(controls_))->addWidget(controls);
}

void ZoomPage::shown()
{
    geometry_.showZoomLock();
}

void ZoomPage::showZoom()
{
    const ZoomDisplay &d = geometry_.display().zoom;
    txtHVCheck_->setText(d.txtHVCheck);
    lblzx_->setText(d.lblzx);
    lblzy_->setText(d.lblzy);
}

GeometryPages::GeometryPages(Geometry &geometry, GeometryControls &controls) : geometry_(geometry), controls_(controls)
{
}

GeometryPages::~GeometryPages() = default;

std::vector<PageEntry> GeometryPages::pages(QWidget *area)
{
    // The Pan / Scroll and Mattes pages place their step buttons around their pictures, the Zoom
    // page keeps a frame.
    auto *pan = new PanPage(geometry_, area);
    // The step views are parented to their page, so they are destroyed with it.
    pan->placeSteps(new PanStepsView(controls_, PanStepsView::Axis::Pan, pan),
                    new PanStepsView(controls_, PanStepsView::Axis::Scan, pan));
    auto *mattes = new MattesPage(geometry_, area);
    mattes->placeSteps(new MatteStepsView(controls_, MatteStepsView::Axis::LeftRight, mattes),
                       new MatteStepsView(controls_, MatteStepsView::Axis::TopBottom, mattes));
    auto *zoom = new ZoomPage(geometry_, area);
    // The view is kept so zoomControls() can return it after the pages are built.
    zoomControls_ = new ZoomControlsView(geometry_, controls_, zoom);
    zoom->placeControls(zoomControls_);
    // The three pages go to the main host as pages 13, 14 and 15.
    return {{{PagePlace::Host::Main, 13, {}}, pan},
            {{PagePlace::Host::Main, 14, {}}, mattes},
            {{PagePlace::Host::Main, 15, {}}, zoom}};
}

std::vector<MainReadout> GeometryPages::mainReadouts(QWidget *mainPage)
{
    using Boxes = ReadoutFrame::Boxes;
    // The frames are owned here and are destroyed with this object.
    pan_ = std::make_unique<ReadoutFrame>(
        mainPage, QStringLiteral("fraMainPan"), QStringLiteral("Pan / Scroll"),
        Boxes{{"In H", "lblPanHin"}, {"In V", "lblPanVin"}, {"Out H", "lblPanHout"}, {"Out V", "lblPanVout"}});
    zoom_ = std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainZoom"), QStringLiteral("Zoom"),
                                           Boxes{{"H", "lblHZoom"}, {"V", "lblVZoom"}});
    mattes_ = std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainMattes"), QStringLiteral("Mattes"),
                                             Boxes{{"Left", "lblMatLeft"},
                                                   {"Right", "lblMatRight"},
                                                   {"Top", "lblMatTop"},
                                                   {"Bottom", "lblMatBottom"},
                                                   {"Mat On/Off", "lblMatOnOff"}});
    const GeometryDisplay &display = geometry_.display();
    // Any of the three changes refreshes all three frames. pan_'s frame is the connection context,
    // so the connections end when that frame is destroyed.
    for (auto changed : {&GeometryDisplay::panChanged, &GeometryDisplay::zoomChanged, &GeometryDisplay::matteChanged})
        QObject::connect(&display, changed, pan_->frame(), [this] { showReadouts(); });
    return {{pan_.get(), 2, 0, 1, 3}, {zoom_.get(), 2, 3, 1, 1}, {mattes_.get(), 3, 0, 1, 4}};
}

void GeometryPages::showReadouts() const
{
    const GeometryDisplay &d = geometry_.display();
    // The value order in each call must match the Boxes order given to its frame in mainReadouts.
    pan_->show({d.pan.lblPanHin, d.pan.lblPanVin, d.pan.lblPanHout, d.pan.lblPanVout});
    zoom_->show({d.zoom.lblHZoom, d.zoom.lblVZoom});
    mattes_->show({d.matte.lblMatLeft, d.matte.lblMatRight, d.matte.lblMatTop, d.matte.lblMatBottom,
                   d.matte.lblMatOnOff});
}

} // namespace jvane
