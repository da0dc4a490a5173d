/*
 * Builds the widget skeletons of the Main, Options, Tools and Help pages and the status bar. It
 * stores the widgets other code needs in ShellControls and returns, for each page, a Behaviour of
 * hooks (rules, shown, paint). The Tools page creates the single "Comm. Setup" pane and hands it
 * to SharedPane. The shown hooks of the Options and Tools pages each call showIn, so the pane
 * moves into whichever page's tab is being shown. Several hooks capture ShellControls and
 * SharedPane by reference, so both must outlive the returned Behaviours.
 */
#include "shell/PageSkeletons.h"

#include "common/ColorValues.h"
#include "ui/PageKit.h"
#include "ui/PagePainter.h"
#include "ui/ReadoutFrame.h"
#include "ui/StatusPanel.h"
#include "ui/WidgetColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace jvane {

using namespace pagekit;

namespace {

// The tab is appended, so the index only suffixes the TabPic1 object name and does not give the
// tab's position. On the Options page, indexes 4 and 5 become its tabs 0 and 1.
QWidget *tabPage(QTabWidget *tabs, int index, const QString &caption)
{
    auto *w = new QWidget(tabs);
    w->setObjectName(indexed(QStringLiteral("TabPic1"), index));
    tabs->addTab(w, caption);
    return w;
}

// Only the minimum size is set, so the layout can still enlarge the frame.
QGroupBox *sized(QGroupBox *frame, int width, int height)
{
    frame->setMinimumSize(width, height);
    return frame;
}

} // namespace

void SharedPane::showIn(QWidget *tab)
{
    // Does nothing before a pane is set, or when the pane already sits in this tab.
    if (!pane_ || pane_->parentWidget() == tab)
        return;
    // The pane leaves its current parent's layout before the target tab's layout adds it, which
    // reparents it to the tab. Both tabs need a layout, which the page builders create.
    pane_->parentWidget()->layout()->removeWidget(pane_);
    tab->layout()->addWidget(pane_);
    // Reparenting leaves a widget hidden, so it is shown again.
    pane_->show();
}

SkeletonPage::Behaviour buildMainPage(QWidget *pic, std::vector<MainReadout> readouts)
{
    auto *grid = new QGridLayout(pic);
    grid->setSpacing(10);
    // In reading order: the grid shares the width among the spanned columns in the order their
    // frames come.
    std::sort(readouts.begin(), readouts.end(), [](const MainReadout &a, const MainReadout &b) {
        // Sorts by row first and then by column, so (0,2) comes before (1,0).
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    for (const MainReadout &r : readouts)
        grid->addWidget(r.readouts->frame(), r.row, r.column, r.rowSpan, r.columnSpan);
    QLabel *product = title(pic, QStringLiteral("Label1_0"), QStringLiteral("J Vane Control Software"));
    markSurface(product, Surface::Title);
    // The title spans columns 0..2 of row 4, and the version takes column 3 of the same row.
    grid->addWidget(product, 4, 0, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    QLabel *version = label(pic, QStringLiteral("Label_35"), QStringLiteral(".700"));
    markSurface(version, Surface::Label);
    grid->addWidget(version, 4, 3, Qt::AlignRight | Qt::AlignBottom);
    // The empty row 5 takes all spare height and keeps rows 0..4 packed at the top.
    grid->setRowStretch(5, 1);
    SkeletonPage::Behaviour b;
    // Shown while the window is up, the Main page leaves a press-and-hold repeat alone.
    b.rules = [pic] { return Page::Rules{false, false, !pic->window()->isVisible()}; };
    // The readouts are moved into the paint hook only after the grid loop above has used them.
    b.paint = [readouts = std::move(readouts)](const ColorValues &c) {
        for (const MainReadout &r : readouts)
            r.readouts->paint(c);
    };
    return b;
}

SkeletonPage::Behaviour buildOptionsPage(QWidget *pic, SharedPane &commSetup, ShellControls &controls)
{
    auto *layout = new QVBoxLayout(pic);
    // The tab widget is kept in controls so that other code can switch its tabs.
    auto *tabs = controls.tabOptions = new QTabWidget(pic);
    tabs->setObjectName(QStringLiteral("tabOptions"));
    layout->addWidget(tabs);

    // The settings storage places its import and export page here.
    controls.databaseTab = tabPage(tabs, 4, QStringLiteral("Database"));
    // An empty layout, so the storage can add its page into the tab.
    new QVBoxLayout(controls.databaseTab);

    // The Tools page's "Comm. Setup" pane comes here while the Options page is shown, filling
    // the tab as it fills the Tools page's.
    QWidget *comm = tabPage(tabs, 5, QStringLiteral("Comm. Setup"));
    (new QVBoxLayout(comm))->setContentsMargins(0, 0, 0, 0);
    SkeletonPage::Behaviour b;
    // Each time the Options page is shown, it pulls the shared pane into its own tab.
    b.shown = [&commSetup, comm] { commSetup.showIn(comm); };
    b.paint = [tabs](const ColorValues &c) { paintTabs(tabs, c); };
    return b;
}

SkeletonPage::Behaviour buildToolsPage(QWidget *pic, SharedPane &commSetup, ShellControls &controls)
{
    auto *layout = new QVBoxLayout(pic);
    auto *tabs = controls.vsTabTools = new QTabWidget(pic);
    tabs->setObjectName(QStringLiteral("vsTabTools"));
    layout->addWidget(tabs);

    // The video places its source video and option controls here.
    QWidget *video = tabPage(tabs, 0, QStringLiteral("Video Options"));
    new QVBoxLayout(video);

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
    // The pane is registered with SharedPane and exposed through controls. Either page's showIn
    // then moves this same widget.
    commSetup.setPane(pane);
    controls.commSetupPane = pane;
    auto *c = new QGridLayout(pane);
    // The upgrade frame takes row 1, column 0, and row 0 stays free for the link's controls. Row 2
    // and column 1 stretch, which holds the frame at the top left at no less than 300 by 90.
    controls.upgradeFrame = sized(frame(pane, 24, QStringLiteral("Upgrade Control Module Flash")), 300, 90);
    c->addWidget(controls.upgradeFrame, 1, 0);
    c->setRowStretch(2, 1);
    c->setColumnStretch(1, 1);
    SkeletonPage::Behaviour b;
    // Showing the Tools page moves the pane back here after the Options page has taken it.
    b.shown = [&commSetup, comm] { commSetup.showIn(comm); };
    // own lists the three tab pages. The pane is painted on its own, because it may be parented on
    // the Options page at the time.
    b.paint = [tabs, own = std::array<QWidget *, 3>{video, aspect, comm}, comm, pane, &controls](const ColorValues &c) {
        for (QWidget *tab : own)
            setBackColor(tab, c.BackgroundColor);
        // The pane carries its own background: on the Options page's tab it looks as it does here.
        setBackColor(pane, c.BackgroundColor);
        // The video and aspect tabs paint their own controls. The shared pane's button is
        // painted while the pane sits on this page.
        if (controls.cmdFlashUpgrade && comm->isAncestorOf(controls.cmdFlashUpgrade))
            setBackColor(controls.cmdFlashUpgrade, c.ButtonColor);
        paintTabs(tabs, c);
    };
    return b;
}

SkeletonPage::Behaviour buildHelpPage(QWidget *pic, ShellControls &controls)
{
    auto *layout = new QGridLayout(pic);
    auto *image = new QLabel(pic);
    image->setObjectName(QStringLiteral("Image1"));
    // The image label is fixed at 320 by 200 and scales its pixmap to fit.
    image->setFixedSize(320, 200);
    image->setScaledContents(true);
    layout->addWidget(image, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    auto *side = new QVBoxLayout;
    QLabel *version = label(pic, QStringLiteral("Label_36"), QStringLiteral(".700"));
    markSurface(version, Surface::Label);
    side->addWidget(version);
    QLabel *comments = label(pic, QStringLiteral("Label_27"), QString());
    markSurface(comments, Surface::Label);
    comments->setWordWrap(true);
    side->addWidget(comments);
    side->addStretch();
    controls.cmdTechSupport = button(pic, QStringLiteral("cmdTechSupport"), QStringLiteral("Tech. Support"));
    side->addWidget(controls.cmdTechSupport, 0, Qt::AlignLeft);
    layout->addLayout(side, 0, 1);

    // The tech-support panel starts hidden and sits in row 1, spanning both columns under the
    // image and the side column.
    auto *panel = controls.picTechSupport = new QWidget(pic);
    panel->setObjectName(QStringLiteral("picTechSupport"));
    auto *p = new QGridLayout(panel);
    p->addWidget(title(panel, QStringLiteral("Label40"), QStringLiteral("J Vane Control Software")), 0, 0, 1, 2);
    p->addWidget(label(panel, QStringLiteral("Label17_1"), QStringLiteral(".700")), 1, 0, 1, 2);
    p->addWidget(label(panel, QStringLiteral("lblTechnicalSupport"), QStringLiteral("Technical Support:")), 2, 0);
    p->addWidget(label(panel, QStringLiteral("lblSupportMaker"), QStringLiteral("Orrery Labs")), 2, 1);
    p->addWidget(label(panel, QStringLiteral("lblSupportNotice"), QStringLiteral("(c) Orrery Labs")), 3, 0, 1, 2);
    controls.cmdVersion = button(panel, QStringLiteral("cmdVersion"), QStringLiteral("&Version"));
    p->addWidget(controls.cmdVersion, 4, 0, Qt::AlignLeft);
    panel->hide();
    layout->addWidget(panel, 1, 0, 1, 2, Qt::AlignTop | Qt::AlignLeft);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    SkeletonPage::Behaviour b;
    b.paint = [&controls](const ColorValues &c) {
        // Only the two buttons take the button colour here.
        for (QWidget *w : {static_cast<QWidget *>(controls.cmdTechSupport), static_cast<QWidget *>(controls.cmdVersion)})
            setBackColor(w, c.ButtonColor);
    };
    return b;
}

StatusPanels buildStatusPanels(QWidget *bar, const std::function<QWidget *()> &makeLamp)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each panel is a sunken StatusPanel with mouse tracking on, so it receives moves even with no
    // button held.
    auto panel = [bar](const QString &name, const QString &text, int width) {
        QLabel *l = new StatusPanel(text, bar);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
        l->setMouseTracking(true);
        return l;
    };
    StatusPanels p;
    p.Stat[0] = panel(indexed(QStringLiteral("Stat"), 1), QStringLiteral("Message: "), 380);
    p.Stat[1] = panel(indexed(QStringLiteral("Stat"), 2), QStringLiteral("File: "), 300);
    p.SoftName = panel(QStringLiteral("SoftName"), QStringLiteral("J-Vane"), 90);
    p.SoftName->setAlignment(Qt::AlignCenter);
    // Stat1 and Stat2 each have stretch 1 and share the spare width equally, while the lamp and
    // SoftName keep their own width.
    row->addWidget(p.Stat[0], 1);
    row->addWidget(p.Stat[1], 1);
    // makeLamp is called once, here. Its widget sits between the file panel and SoftName.
    row->addWidget(makeLamp());
    row->addWidget(p.SoftName);
    return p;
}

} // namespace jvane
