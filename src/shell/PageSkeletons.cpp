#include "shell/PageSkeletons.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "ui/PagePainter.h"
#include "ui/WidgetColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jvane {

using namespace pagekit;

namespace {

QGroupBox *readoutFrame(QWidget *parent, const QString &name, const QString &caption,
                        std::initializer_list<std::pair<const char *, const char *>> boxes)
{
    QGroupBox *f = namedFrame(parent, name, caption);
    auto *grid = new QGridLayout(f);
    int column = 0;
    for (const auto &[text, box] : boxes) {
        QLabel *l = label(f, QStringLiteral("lblCaption_") + QLatin1String(box), QLatin1String(text));
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, column);
        grid->addWidget(readout(f, QLatin1String(box)), 1, column);
        ++column;
    }
    return f;
}

QWidget *tabPage(QTabWidget *tabs, int index, const QString &caption)
{
    auto *w = new QWidget(tabs);
    w->setObjectName(indexed(QStringLiteral("TabPic1"), index));
    tabs->addTab(w, caption);
    return w;
}

QGroupBox *sized(QGroupBox *frame, int width, int height)
{
    frame->setMinimumSize(width, height);
    return frame;
}

} // namespace

void SharedPane::showIn(QWidget *tab)
{
    if (!pane_ || pane_->parentWidget() == tab)
        return;
    pane_->parentWidget()->layout()->removeWidget(pane_);
    tab->layout()->addWidget(pane_);
    pane_->show();
}

SkeletonPage::Behaviour buildMainPage(QWidget *pic)
{
    auto *grid = new QGridLayout(pic);
    grid->setSpacing(10);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainVideo"), QStringLiteral("Video Standard"),
                                 {{"In", "lblVidIn"}, {"Out", "lblVidOut"}}),
                    0, 0, 1, 2);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainFraming"), QStringLiteral("Framing"),
                                 {{"In", "txtFrameIn"}, {"Out", "txtFrameOut"}, {"Phase", "txtPhase"}}),
                    0, 2, 1, 2);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainVFilter"), QStringLiteral("Vertical Filter"),
                                 {{"Strength", "lblVFilter"}, {"Type", "lblVFType"}}),
                    1, 0, 1, 2);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainHFilter"), QStringLiteral("Horizontal Filter"),
                                 {{"Strength", "lblHFilter"}, {"Type", "lblHFType"}}),
                    1, 2, 1, 2);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainPan"), QStringLiteral("Pan / Scroll"),
                                 {{"In H", "lblPanHin"}, {"In V", "lblPanVin"}, {"Out H", "lblPanHout"},
                                  {"Out V", "lblPanVout"}}),
                    2, 0, 1, 3);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainZoom"), QStringLiteral("Zoom"),
                                 {{"H", "lblHZoom"}, {"V", "lblVZoom"}}),
                    2, 3, 1, 1);
    grid->addWidget(readoutFrame(pic, QStringLiteral("fraMainMattes"), QStringLiteral("Mattes"),
                                 {{"Left", "lblMatLeft"}, {"Right", "lblMatRight"}, {"Top", "lblMatTop"},
                                  {"Bottom", "lblMatBottom"}, {"Mat On/Off", "lblMatOnOff"}}),
                    3, 0, 1, 4);
    QLabel *product = title(pic, QStringLiteral("Label1_0"), QStringLiteral("J Vane Control Software"));
    grid->addWidget(product, 4, 0, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(label(pic, QStringLiteral("Label_35"), QStringLiteral(".700")), 4, 3,
                    Qt::AlignRight | Qt::AlignBottom);
    grid->setRowStretch(5, 1);
    SkeletonPage::Behaviour b;
    // Shown while the window is up, the Main page leaves a press-and-hold repeat alone.
    b.rules = [pic] { return Page::Rules{false, false, !pic->window()->isVisible()}; };
    b.paint = [pic](const ColorValues &c) {
        PagePainter(pic).readouts({"lblVidIn", "lblVidOut", "lblVFilter", "lblVFType", "lblHFilter", "lblHFType",
                                   "txtFrameIn", "txtFrameOut", "txtPhase", "lblPanHin", "lblPanHout", "lblPanVin",
                                   "lblPanVout", "lblHZoom", "lblVZoom", "lblMatOnOff", "lblMatLeft", "lblMatRight",
                                   "lblMatTop", "lblMatBottom"},
                                  c);
    };
    return b;
}

SkeletonPage::Behaviour buildOptionsPage(QWidget *pic, SharedPane &commSetup)
{
    auto *layout = new QVBoxLayout(pic);
    auto *tabs = new QTabWidget(pic);
    tabs->setObjectName(QStringLiteral("tabOptions"));
    layout->addWidget(tabs);

    // The settings storage places its import and export page here.
    QWidget *database = tabPage(tabs, 4, QStringLiteral("Database"));
    new QVBoxLayout(database);

    // The Tools page's "Comm. Setup" pane comes here while the Options page is shown, filling
    // the tab as it fills the Tools page's.
    QWidget *comm = tabPage(tabs, 5, QStringLiteral("Comm. Setup"));
    (new QVBoxLayout(comm))->setContentsMargins(0, 0, 0, 0);
    SkeletonPage::Behaviour b;
    b.shown = [&commSetup, comm] { commSetup.showIn(comm); };
    b.paint = [tabs](const ColorValues &c) { paintTabs(tabs, c); };
    return b;
}

SkeletonPage::Behaviour buildToolsPage(QWidget *pic, SharedPane &commSetup)
{
    auto *layout = new QVBoxLayout(pic);
    auto *tabs = new QTabWidget(pic);
    tabs->setObjectName(QStringLiteral("vsTabTools"));
    layout->addWidget(tabs);

    QWidget *video = tabPage(tabs, 0, QStringLiteral("Video Options"));
    auto *v = new QGridLayout(video);
    v->addWidget(sized(namedFrame(video, QStringLiteral("fraSourceVideo"), QStringLiteral("Source Video")), 300, 200),
                 0, 0, 2, 1);
    // Column 1 holds the video controls (genlock, RGB HD sync, Initialize), placed by the window.
    v->setRowStretch(2, 1);

    // The video settings place their aspect-ratio panels here.
    QWidget *aspect = tabPage(tabs, 1, QStringLiteral("Aspect Ratio"));
    new QVBoxLayout(aspect);

    // One pane holds the tab's controls, so the Options page's "Comm. Setup" tab can show the
    // same ones. The link's controls take its first row (the main window places them).
    QWidget *comm = tabPage(tabs, 2, QStringLiteral("Comm. Setup"));
    auto *tab = new QVBoxLayout(comm);
    tab->setContentsMargins(0, 0, 0, 0);
    auto *pane = new QWidget(comm);
    pane->setObjectName(QStringLiteral("CommSetupPane"));
    tab->addWidget(pane);
    commSetup.setPane(pane);
    auto *c = new QGridLayout(pane);
    c->addWidget(sized(frame(pane, 24, QStringLiteral("Upgrade Control Module Flash")), 300, 90), 1, 0);
    c->setRowStretch(2, 1);
    c->setColumnStretch(1, 1);
    SkeletonPage::Behaviour b;
    b.shown = [&commSetup, comm] { commSetup.showIn(comm); };
    b.paint = [pic, tabs, pane](const ColorValues &c) {
        const PagePainter p(pic);
        p.backRange("TabPic1", 0, 2, c.BackgroundColor);
        // The pane carries its own background: on the Options page's tab it looks as it does here.
        setBackColor(pane, c.BackgroundColor);
        // Genlock, RGB HD sync and Initialize are the video's, painted by its controls.
        p.backEach({"cmdFreeze", "cmdPattern", "cmdReset_1"}, c.OptionColor);
        for (const char *label : {"Label2", "Label3", "lblAspect", "lblx", "lblx2", "lbly", "lbly2"})
            p.surface(QLatin1String(label), c, c.LabelForeColor);
        p.back(QStringLiteral("cmdFlashUpgrade"), c.ButtonColor);
        paintTabs(tabs, c);
    };
    return b;
}

SkeletonPage::Behaviour buildPresetsPage(QWidget *pic)
{
    auto *layout = new QHBoxLayout(pic);
    layout->addWidget(sized(namedFrame(pic, QStringLiteral("fraSaveZoomPresets"), QStringLiteral("Save Zoom Presets")),
                            260, 320),
                      0, Qt::AlignTop);
    layout->addWidget(sized(namedFrame(pic, QStringLiteral("fraRecallZoomPresets"),
                                       QStringLiteral("Recall Zoom Presets")),
                            260, 320),
                      0, Qt::AlignTop);
    layout->addStretch();
    SkeletonPage::Behaviour b;
    b.paint = [pic](const ColorValues &c) { PagePainter(pic).backRange("cmdPreset", 0, 23, c.ControlColor); };
    return b;
}

SkeletonPage::Behaviour buildHelpPage(QWidget *pic)
{
    auto *layout = new QGridLayout(pic);
    auto *image = new QLabel(pic);
    image->setObjectName(QStringLiteral("Image1"));
    image->setFixedSize(320, 200);
    image->setScaledContents(true);
    layout->addWidget(image, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    auto *side = new QVBoxLayout;
    side->addWidget(label(pic, QStringLiteral("Label_36"), QStringLiteral(".700")));
    QLabel *comments = label(pic, QStringLiteral("Label_27"), QString());
    comments->setWordWrap(true);
    side->addWidget(comments);
    side->addStretch();
    side->addWidget(button(pic, QStringLiteral("cmdTechSupport"), QStringLiteral("Tech. Support")), 0,
                    Qt::AlignLeft);
    layout->addLayout(side, 0, 1);

    auto *panel = new QWidget(pic);
    panel->setObjectName(QStringLiteral("picTechSupport"));
    auto *p = new QGridLayout(panel);
    p->addWidget(title(panel, QStringLiteral("Label40"), QStringLiteral("J Vane Control Software")), 0, 0, 1, 2);
    p->addWidget(label(panel, QStringLiteral("Label17_1"), QStringLiteral(".700")), 1, 0, 1, 2);
    p->addWidget(label(panel, QStringLiteral("lblTechnicalSupport"), QStringLiteral("Technical Support:")), 2, 0);
    p->addWidget(label(panel, QStringLiteral("lblSupportMaker"), QStringLiteral("Orrery Labs")), 2, 1);
    p->addWidget(label(panel, QStringLiteral("lblSupportNotice"), QStringLiteral("(c) Orrery Labs")), 3, 0, 1, 2);
    p->addWidget(button(panel, QStringLiteral("cmdVersion"), QStringLiteral("&Version")), 4, 0, Qt::AlignLeft);
    panel->hide();
    layout->addWidget(panel, 1, 0, 1, 2, Qt::AlignTop | Qt::AlignLeft);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    SkeletonPage::Behaviour b;
    b.paint = [pic](const ColorValues &c) { PagePainter(pic).backEach({"cmdTechSupport", "cmdVersion"}, c.ButtonColor); };
    return b;
}

} // namespace jvane
