// How the main window is put together: its pages, the subsystems' own and the shell's, the tabs
// handed to the Tools and Options pages, and the status bar. The window's behaviour is in
// frmJVaneLux.cpp, how the facades are wired to one another in frmJVaneLuxWiring.cpp.

#include "shell/frmJVaneLux.h"

#include "common/Guarded.h"
#include "link/pages/StatusLamp.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/PageSkeletons.h"
#include "shell/TerminalPage.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/StoragePages.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace jvane {

using pagekit::indexed;

std::unique_ptr<Page> frmJVaneLux::shellPage(int index, QWidget *pic)
{
    SkeletonPage::Behaviour b;
    switch (index) {
    case 0: {
        std::vector<MainReadout> readouts;
        for (PageSource *source : pageSources())
            for (const MainReadout &r : source->mainReadouts(pic))
                readouts.push_back(r);
        b = buildMainPage(pic, std::move(readouts));
        break;
    }
    case 2:
        b = buildOptionsPage(pic, commSetupPane_, shellControls_);
        break;
    case 3:
        b = buildToolsPage(pic, commSetupPane_, shellControls_);
        break;
    case 6:
        b = buildHelpPage(pic, shellControls_);
        break;
    default: // Exit, and the empty place of a page no subsystem hands
        new QVBoxLayout(pic);
        if (index == ExitPage)
            b.shown = [this] { ExitSequence(exitSteps_, services_.terminator).run(); };
        break;
    }
    return std::make_unique<SkeletonPage>(pic, std::move(b));
}

void frmJVaneLux::placeTab(const PageEntry &entry)
{
    QTabWidget *tabs = entry.place.host == PagePlace::Host::Tools ? vsTabTools() : tabOptions();
    // Into the tab of that place and caption when the shell has one, else a tab of its own.
    if (QWidget *tab = tabs->widget(entry.place.index);
        tab && (entry.place.caption.isEmpty() || tabs->tabText(entry.place.index) == entry.place.caption))
        tab->layout()->addWidget(entry.page->widget());
    else
        tabs->insertTab(entry.place.index, entry.page->widget(), entry.place.caption);
    tabPages_.push_back(entry.page);
    Page *page = entry.page;
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, page](int) {
        QWidget *tab = tabs->currentWidget();
        if (tab && (tab == page->widget() || tab->isAncestorOf(page->widget())))
            guarded([page] { page->shown(); }, errorBox(*this));
    });
}

void frmJVaneLux::buildPages(QWidget *area)
{
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    // The subsystems' own pages first; the shell lays out every page no subsystem hands.
    for (PageSource *source : pageSources()) {
        for (const PageEntry &entry : source->pages(area)) {
            const int index = entry.place.index;
            if (entry.place.host == PagePlace::Host::Main) {
                if (index < 0 || index >= PageCount || pageObjects_[index])
                    throw AppError(errc::Internal, QStringLiteral("Page %1 handed twice").arg(index),
                                   QStringLiteral("buildPages"));
                pageObjects_[index] = entry.page;
            }
            sourcePages_.push_back(entry);
        }
    }
    filePage_ = storagePages_->filePage();
    connect(filePage_, &FilePage::optColorsClicked, this, &frmJVaneLux::optColors_Click);

    pageObjects_[5] = terminal_ = makeTerminal(area);

    for (int i = 0; i < PageCount; ++i) {
        if (!pageObjects_[i]) {
            shellPages_.push_back(shellPage(i, new QWidget(area)));
            pageObjects_[i] = shellPages_.back().get();
        }
        // A page widget of its own name ("PanPage") sits in the shell's pic_<i>; one without a
        // name is pic_<i> itself.
        QWidget *page = pageObjects_[i]->widget();
        if (!page->objectName().isEmpty()) {
            auto *pic = new QWidget(area);
            auto *l = new QVBoxLayout(pic);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(page);
            page = pic;
        }
        page->setObjectName(indexed(QStringLiteral("pic"), i));
        page->hide();
        pages_[i] = page;
        stack->addWidget(page, 0, 0);
    }
    for (const PageEntry &entry : sourcePages_)
        if (entry.place.host != PagePlace::Host::Main)
            placeTab(entry);
    placeCommSetup();
    placeServiceFunctions();
    placeImportExport();
    placeVideoPages();
    connect(shellControls_.cmdTechSupport, &QPushButton::clicked, this, &frmJVaneLux::cmdTechSupport_Click);

    // Over every page, the keyboard comes last in the stack.
    keyboard_ = new OnScreenKeyboard(state_, *this, area);
    keyboard_->hide();
    stack->addWidget(keyboard_, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    placeKeyboardTargets();
    placeFilePanels();
    placeConverterActions();
    trackKeyboardLook();
}

void frmJVaneLux::buildStatusBar(QWidget *bar)
{
    const StatusPanels panels = buildStatusPanels(bar, [this, bar] { return new StatusLamp(*link_, bar); });
    std::copy(std::begin(panels.Stat), std::end(panels.Stat), std::begin(stat_));
    softName_ = panels.SoftName;
    for (QLabel *l : stat_)
        l->installEventFilter(this);
    // Each panel keeps the text colours it is given (the file name marked in AltForeColor, put
    // back in TabColor by the next exchange) and fills its ground with the window's background,
    // darkened or lightened just far enough for that colour to read.
    for (QLabel *l : {stat_[0], stat_[1], softName_})
        keepGroundReadable(l);
}

} // namespace jvane
