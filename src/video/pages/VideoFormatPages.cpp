/*
 * Builds the video-format pages and wires their buttons to the VideoFormat model. These are the
 * output standards, framing, presets and options pages, the input standard buttons on a
 * VideoInPage, and four main-page read-out frames. Every view redraws itself from the shared
 * VideoControls when it signals displayChanged, using drawButton to apply each ButtonLook.
 * VideoFormatPages::pages must run before placeActions and hideFramesOfModel, which use the pages
 * it creates. showReadouts works on the frames that mainReadouts makes, and only mainReadouts
 * connects it.
 */
#include "video/pages/VideoFormatPages.h"

#include "common/ColorValues.h"
#include "geometry/pages/ControlViews.h"
#include "ui/PageKit.h"
#include "ui/ReadoutFrame.h"
#include "ui/WidgetColors.h"
#include "video/ConverterActions.h"
#include "video/VideoFormat.h"
#include "video/VideoSettings.h"
#include "wire/VideoStandards.h"
#include "video/pages/ActionViews.h"
#include "video/pages/PresetsPage.h"
#include "video/pages/VideoInPage.h"
#include "video/pages/VideoOptionsTab.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace jvane {

using namespace pagekit;

// A null button is ignored. An empty caption or colour leaves the button's current text or back
// colour in place, while the enabled state is always applied.
void drawButton(QPushButton *button, const ButtonLook &look)
{
    if (!button)
        return;
    if (!look.caption.isEmpty())
        button->setText(look.caption);
    button->setEnabled(look.enabled);
    if (!look.color.isEmpty())
        setBackColor(button, look.color);
}

namespace {

// Entries start at index `from`, so a `from` of 1 leaves look 0 out; each entry's index is its
// position in the looks array.
template <std::size_t N>
std::vector<ButtonArray::Entry> entriesOf(const std::array<ButtonLook, N> &looks, int from)
{
    std::vector<ButtonArray::Entry> entries;
    for (std::size_t i = std::size_t(from); i < N; ++i)
        entries.push_back({int(i), looks[i].caption});
    return entries;
}

// Each button in the array takes the look at its own index, so the array's indices must be below
// N.
template <std::size_t N>
void drawArray(ButtonArray &array, const std::array<ButtonLook, N> &looks)
{
    for (int index : array.indices())
        drawButton(array.button(index), looks[std::size_t(index)]);
}

// Which frame a standard's button sits in: 0 HD, 1 SD, 2 Analog.
int frameOf(int code)
{
    // HD maps to 0 and RGB to 2; every other family falls to 1.
    switch (familyOf(code)) {
    case FormatFamily::HD:
        return 0;
    case FormatFamily::RGB:
        return 2;
    default:
        return 1;
    }
}

// The frame's column; a frame without one gets a column closed by a stretch.
QBoxLayout *columnOf(QGroupBox *frame)
{
    // An existing box layout is reused as it is. A new column gets a stretch, so buttons inserted
    // at the top stay packed above it.
    if (auto *box = qobject_cast<QBoxLayout *>(frame->layout()))
        return box;
    auto *column = new QVBoxLayout(frame);
    column->addStretch();
    return column;
}

} // namespace

StandardButtons::StandardButtons(Side side, VideoFormat &video, ErrorReporter &errors,
                                 const std::array<QGroupBox *, 3> &frames)
    : side_(side), controls_(video.controls())
{
    const bool input = side == Side::Input;
    const auto &looks = input ? controls_.vidIn : controls_.vidOut;
    std::vector<ButtonArray::Entry> entries;
    for (const auto &[code, look] : looks)
        entries.push_back({code, look.caption});
    // The array is first created under frames[0]; the loop below moves each button to its own
    // frame.
    array_ = std::make_unique<ButtonArray>(input ? QStringLiteral("cmdVidIn") : QStringLiteral("cmdVidOut"), entries,
                                           frames[0], errors);
    // Top to bottom as the operator reads them; the analog frame keeps its own panel below.
    int placed[3] = {0, 0, 0};
    // For each format, frameOf picks the frame and placed[i] counts the buttons already inserted
    // there, so buttons keep Formats order within a frame. The first HD format goes to position 0
    // and the next to 1, and anything already in the frame moves below them.
    for (const FormatInfo &f : Formats) {
        QPushButton *b = array_->button(f.code);
        const int i = frameOf(f.code);
        b->setParent(frames[size_t(i)]);
        b->setMinimumSize(160, 30);
        // Tooltips go only on the input side, and only when the format has a non-empty inToolTip.
        if (input && f.inToolTip[0] != '\0')
            b->setToolTip(QString::fromLatin1(f.inToolTip));
        columnOf(frames[size_t(i)])->insertWidget(placed[i]++, b);
    }
    // Clicks go to the StandardSelection held by reference; input and output use separate
    // handlers.
    StandardSelection &standards = video.standards();
    if (input)
        array_->onClick([&standards](int index) { standards.cmdVidIn_Click(index); });
    else
        array_->onClick([&standards](int index) { standards.cmdVidOut_Click(index); });
    // draw runs on each VideoControls display change and once now.
    connect(&controls_, &VideoControls::displayChanged, this, &StandardButtons::draw);
    draw();
}

void StandardButtons::draw()
{
    // Every code in the side's look map is redrawn, whichever frame its button sits in.
    const auto &looks = side_ == Side::Input ? controls_.vidIn : controls_.vidOut;
    for (const auto &[code, look] : looks)
        drawButton(array_->button(code), look);
}

VideoOutPage::VideoOutPage(VideoFormat &video, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), controls_(video.controls())
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title(this, QStringLiteral("lblOutputVideo"), QStringLiteral("Output Video")), 0,
                      Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    const char *captions[] = {"HD Video", "SD Video", "Analog Video"};
    // The three frames take numbers 3, 4 and 5 for HD, SD and Analog. The same order is passed to
    // StandardButtons, whose frameOf indices 0..2 select from it.
    for (int i = 0; i < 3; ++i) {
        frames_[size_t(i)] = frame(this, 3 + i, QLatin1String(captions[i]));
        frames_[size_t(i)]->setMinimumSize(200, 300);
        row->addWidget(frames_[size_t(i)], 0, Qt::AlignTop);
    }
    row->addStretch();
    layout->addLayout(row);
    // Made after the frames exist, since StandardButtons inserts into their layouts.
    buttons_ = std::make_unique<StandardButtons>(StandardButtons::Side::Output, video, errors, frames_);

    auto *clock = new QHBoxLayout;
    clock->addWidget(label(this, QStringLiteral("lblHDClock"), QStringLiteral("HD Clock Divider")));
    hdClock_ = button(this, QStringLiteral("cmdHDClock"), controls_.hdClock.caption);
    hdClock_->setMinimumSize(160, 30);
    StandardSelection &standards = video.standards();
    connect(hdClock_, &QPushButton::clicked, this, [&standards] { standards.cmdHDClock_Click(); });
    clock->addWidget(hdClock_);
    clock->addStretch();
    layout->addLayout(clock);
    layout->addStretch();
    connect(&controls_, &VideoControls::displayChanged, this, &VideoOutPage::draw);
    draw();
}

void VideoOutPage::draw()
{
    // A copy is drawn so the shared hdClock look keeps its colour; with the colour cleared,
    // drawButton skips setBackColor.
    ButtonLook clock = controls_.hdClock;
    clock.color.clear();  // the clock button keeps the scheme's button colour
    drawButton(hdClock_, clock);
}

FramingPage::FramingPage(VideoFormat &video, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), controls_(video.controls())
{
    auto *grid = new QGridLayout(this);
    QGroupBox *in = namedFrame(this, QStringLiteral("fraInFraming"), QStringLiteral("Input Framing"));
    QGroupBox *out = namedFrame(this, QStringLiteral("fraOutFraming"), QStringLiteral("Output Framing"));
    QGroupBox *phase = namedFrame(this, QStringLiteral("fraPulsePhase"), QStringLiteral("Pulse Phase"));
    // In and out framing start their buttons at index 1, so look 0 of those arrays has no button;
    // the phase array starts at 0.
    inFrame_ = std::make_unique<ButtonArray>(QStringLiteral("cmdInFrame"), entriesOf(controls_.inFrame, 1), in, errors);
    outFrame_ =
        std::make_unique<ButtonArray>(QStringLiteral("cmdOutFrame"), entriesOf(controls_.outFrame, 1), out, errors);
    phase_ = std::make_unique<ButtonArray>(QStringLiteral("cmdPhase"), entriesOf(controls_.phase, 0), phase, errors);
    for (auto [array, box] : {std::pair{inFrame_.get(), in}, {outFrame_.get(), out}, {phase_.get(), phase}}) {
        auto *r = new QHBoxLayout(box);
        for (QPushButton *b : array->buttons()) {
            // Phase buttons get a narrower minimum width, 36 against 64.
            b->setMinimumSize(array == phase_.get() ? 36 : 64, 30);
            r->addWidget(b);
        }
    }
    Framing &framing = video.framing();
    inFrame_->onClick([&framing](int i) { framing.cmdInFrame_Click(i); });
    outFrame_->onClick([&framing](int i) { framing.cmdOutFrame_Click(i); });
    phase_->onClick([&framing](int i) { framing.cmdPhase_Click(i); });
    ok_ = button(this, QStringLiteral("cmdOk"), QStringLiteral("Ok"));
    QPushButton *autoFraming = button(this, QStringLiteral("cmdAutoFraming"), QStringLiteral("Auto Framing"));
    connect(ok_, &QPushButton::clicked, this, [&framing] { framing.cmdOk_Click(); });
    connect(autoFraming, &QPushButton::clicked, this, [&framing] { framing.cmdAutoFraming_Click(); });
    grid->addWidget(in, 0, 0);
    grid->addWidget(out, 0, 1);
    grid->addWidget(phase, 1, 0, 1, 2);
    // The page's Cancel is the main window's (it shows the Main page).
    cancel_ = button(this, indexed(QStringLiteral("cmdCancel"), 0), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(autoFraming);
    buttons->addWidget(ok_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Row 3 takes the spare height and is where placeActions later adds the Bump button; column 2
    // takes the spare width so the frames keep their size.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    connect(&controls_, &VideoControls::displayChanged, this, &FramingPage::draw);
    draw();
}

void FramingPage::paint(const ColorValues &colors)
{
    // Only Ok is recoloured here; the framing arrays take their colours from their looks in draw.
    setBackColor(ok_, colors.ButtonColor);
}

void FramingPage::draw()
{
    drawArray(*inFrame_, controls_.inFrame);
    drawArray(*outFrame_, controls_.outFrame);
    drawArray(*phase_, controls_.phase);
}

VideoOptionsPanel::VideoOptionsPanel(VideoFormat &video, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), controls_(video.controls())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *genlock = namedFrame(this, QStringLiteral("fraGenlock"), QStringLiteral("Output Video Genlock"));
    QGroupBox *sync =
        namedFrame(this, QStringLiteral("fraRGBHDSync"), QStringLiteral("RGB HD Input Video Sync Type"));
    genlock_ =
        std::make_unique<ButtonArray>(QStringLiteral("cmdGenlock"), entriesOf(controls_.genlock, 0), genlock, errors);
    sync_ = std::make_unique<ButtonArray>(QStringLiteral("cmdRGBHDSync"), entriesOf(controls_.rgbHdSync, 0), sync,
                                          errors);
    for (auto [array, box] : {std::pair{genlock_.get(), genlock}, {sync_.get(), sync}}) {
        auto *r = new QHBoxLayout(box);
        for (QPushButton *b : array->buttons()) {
            b->setMinimumSize(90, 30);
            r->addWidget(b);
        }
    }
    // Genlock and sync use all their looks from index 0, and both route their clicks to the same
    // Genlock object.
    Genlock &g = video.genlock();
    genlock_->onClick([&g](int i) { g.cmdGenlock_Click(i); });
    sync_->onClick([&g](int i) { g.cmdRGBHDSync_Click(i); });
    initialize_ = button(this, QStringLiteral("cmdInitialize"), controls_.initialize.caption);
    initialize_->setMinimumSize(120, 30);
    Push &push = video.push();
    connect(initialize_, &QPushButton::clicked, this, [&push] { push.cmdInitialize_Click(); });
    layout->addWidget(genlock);
    layout->addWidget(sync);
    layout->addWidget(initialize_, 0, Qt::AlignLeft);
    layout->addStretch();
    // Unlike the output page's clock button, Initialize takes its look's colour as given.
    connect(&controls_, &VideoControls::displayChanged, this, &VideoOptionsPanel::draw);
    draw();
}

void VideoOptionsPanel::draw()
{
    drawArray(*genlock_, controls_.genlock);
    drawArray(*sync_, controls_.rgbHdSync);
    drawButton(initialize_, controls_.initialize);
}

VideoFormatPages::VideoFormatPages(VideoFormat &video, GeometryControls &geometryControls, ErrorReporter &errors)
    : video_(video), geometryControls_(geometryControls), errors_(errors)
{
}

VideoFormatPages::~VideoFormatPages() = default;

// Creates the four pages under `area` and keeps pointers to them for the later placement calls;
// the direct zoom view is parented to the presets page. Each entry names a host and a place in it,
// with a caption only for the Tools tab.
std::vector<PageEntry> VideoFormatPages::pages(QWidget *area)
{
    out_ = new VideoOutPage(video_, errors_, area);
    framing_ = new FramingPage(video_, errors_, area);
    presets_ = new PresetsPage(area);
    presets_->placeDirectZoom(new DirectZoomView(geometryControls_, errors_, presets_));
    options_ = new VideoOptionsTab(video_, errors_, area);
    return {{{PagePlace::Host::Main, 4, {}}, presets_},
            {{PagePlace::Host::Main, 9, {}}, out_},
            {{PagePlace::Host::Main, 12, {}}, framing_},
            {{PagePlace::Host::Tools, 0, QStringLiteral("Video Options")}, options_}};
}

std::vector<MainReadout> VideoFormatPages::mainReadouts(QWidget *mainPage)
{
    using Boxes = ReadoutFrame::Boxes;
    // readouts_ is replaced on each call; the boxes of each frame line up with the values
    // showReadouts passes.
    readouts_ = {
        std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainVideo"), QStringLiteral("Video Standard"),
                                       Boxes{{"In", "lblVidIn"}, {"Out", "lblVidOut"}}),
        std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainFraming"), QStringLiteral("Framing"),
                                       Boxes{{"In", "txtFrameIn"}, {"Out", "txtFrameOut"}, {"Phase", "txtPhase"}}),
        std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainVFilter"), QStringLiteral("Vertical Filter"),
                                       Boxes{{"Strength", "lblVFilter"}, {"Type", "lblVFType"}}),
        std::make_unique<ReadoutFrame>(mainPage, QStringLiteral("fraMainHFilter"), QStringLiteral("Horizontal Filter"),
                                       Boxes{{"Strength", "lblHFilter"}, {"Type", "lblHFType"}}),
    };
    // The first frame is the context of every connection, so the read-outs stop updating once that
    // frame is destroyed.
    QWidget *context = readouts_[0]->frame();
    QObject::connect(&video_.controls(), &VideoControls::displayChanged, context, [this] { showReadouts(); });
    // Filter read-outs also refresh when either filter axis changes, not only on VideoControls
    // changes.
    for (FilterAxis *axis : {&video_.settings().vFilter(), &video_.settings().hFilter()})
        QObject::connect(axis, &FilterAxis::displayChanged, context, [this] { showReadouts(); });
    return {{readouts_[0].get(), 0, 0, 1, 2},
            {readouts_[1].get(), 0, 2, 1, 2},
            {readouts_[2].get(), 1, 0, 1, 2},
            {readouts_[3].get(), 1, 2, 1, 2}};
}

void VideoFormatPages::showReadouts() const
{
    // Values go in box order: Video Standard In and Out, Framing In, Out and Phase, then strength
    // and type for the vertical and horizontal filters.
    const VideoControls &c = video_.controls();
    VideoSettings &v = video_.settings();
    readouts_[0]->show({c.lblVidIn, c.lblVidOut});
    readouts_[1]->show({c.txtFrameIn, c.txtFrameOut, c.txtPhase});
    readouts_[2]->show({v.vFilter().strengthReadout(), v.vFilter().typeReadout()});
    readouts_[3]->show({v.hFilter().strengthReadout(), v.hFilter().typeReadout()});
}

void VideoFormatPages::placeActions(ConverterActions &a)
{
    // Needs pages() to have run, since it uses options_, presets_ and framing_.
    options_->placeSourceVideo(a, errors_);
    presets_->fillPresets(a, errors_);
    QPushButton *bump = actionButton(framing_, QStringLiteral("cmdBump"), a.controls(), a.controls().cmdBump,
                                     [&a] { a.tools().cmdBump_Click(); }, errors_);
    bump->setMinimumSize(120, 30);
    // The bump button goes to row 3, which the framing page's constructor gave the spare height;
    // the cast relies on that page's grid layout.
    qobject_cast<QGridLayout *>(framing_->layout())->addWidget(bump, 3, 0, Qt::AlignLeft | Qt::AlignTop);
}

void VideoFormatPages::placeInputButtons(VideoInPage &page)
{
    // Frames 0..2 of the page feed StandardButtons in HD, SD, Analog order, matching frameOf.
    inFrames_ = {page.standardFrame(0), page.standardFrame(1), page.standardFrame(2)};
    in_ = std::make_unique<StandardButtons>(StandardButtons::Side::Input, video_, errors_, inFrames_);
    // Choosing RGB keeps the page up with its RGB panel; any other input hides the panel.
    QGroupBox *rgb = page.rgbFrame();
    const VideoControls &controls = video_.controls();
    // The connection's context is the RGB frame, so the connection ends with that frame.
    QObject::connect(&video_.controls(), &VideoControls::displayChanged, rgb,
                     [rgb, &controls] { rgb->setVisible(controls.rgbPanelShown); });
}

void VideoFormatPages::hideFramesOfModel(int model)
{
    // The layouts close the gap: the frame that stays moves to the first place of its page.
    std::vector<QGroupBox *> hidden;
    // Model 2 leaves only the input SD frame and the output HD frame shown; model 3 leaves only
    // the input Analog frame; any other model hides nothing. Null frames are skipped.
    if (model == 2 && out_)
        hidden = {inFrames_[0], inFrames_[2], out_->standardFrame(1), out_->standardFrame(2)};
    else if (model == 3)
        hidden = {inFrames_[0], inFrames_[1]};
    for (QGroupBox *frame : hidden)
        if (frame)
            frame->hide();
}

VideoOptionsPanel *VideoFormatPages::optionsPanel(QWidget *parent)
{
    // Each call makes a new panel, parented to `parent`.
    return new VideoOptionsPanel(video_, errors_, parent);
}

} // namespace jvane
