#include "shell/PageShots.h"

#include "common/Clock.h"
#include "storage/ExchangeFiles.h"
#include "storage/ImportExportWizard.h"
#include "storage/pages/FilePage.h"
#include "shell/frmInitial.h"
#include "shell/frmJVaneLux.h"
#include "video/pages/VideoInPage.h"
#include "video/pages/VideoSettingsPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <vector>

namespace jvane {

namespace {

// What a page shows besides its first look: a panel, a tab or a selection that the operator
// opens on it. Each is shown, photographed and put back; none sends or stores anything.
struct Extra {
    int page;
    const char *name;
    std::function<void()> show;
    std::function<void()> putBack;
};

std::vector<Extra> extrasOf(frmJVaneLux &w)
{
    const auto filePanel = [&w](int index) { return [&w, index] { w.filePage()->cmdFile_Click(index); }; };
    const auto tab = [](QTabWidget *tabs, int index) { return [tabs, index] { tabs->setCurrentIndex(index); }; };
    ImportExportWizard &wizard = w.exchangeFiles().wizard();
    std::vector<Extra> extras{
        {1, "Save", filePanel(1), {}},
        {1, "Delete", filePanel(2), {}},
        {1, "Options", filePanel(3), {}},
        {1, "Default", filePanel(4), {}},
        // The export's selection lists the setting files; Finish is never pressed.
        {2, "ExportSelection", [&wizard] { wizard.cmdDatabase_Click(1); }, [&wizard] { wizard.hideWizard(); }},
        {2, "CommSetup", tab(w.tabOptions(), 1), tab(w.tabOptions(), 0)},
        {3, "AspectRatio", tab(w.vsTabTools(), 1), tab(w.vsTabTools(), 0)},
        {3, "CommSetup", tab(w.vsTabTools(), 2), tab(w.vsTabTools(), 0)},
        {6, "TechSupport", [&w] { w.cmdTechSupport_Click(); }, [&w] { w.cmdTechSupport_Click(); }},
    };
    // The RGB input panel shows only while the input is RGB: shown here for its picture alone,
    // on the models whose page has the analog frame that holds it.
    VideoInPage *videoIn = w.videoPages().videoInPage();
    if (videoIn && !videoIn->standardFrame(2)->isHidden()) {
        QWidget *rgb = videoIn->rgbFrame();
        const bool wasHidden = rgb->isHidden();
        extras.push_back({8, "RGB", [rgb] { rgb->show(); }, [rgb, wasHidden] { rgb->setHidden(wasHidden); }});
    }
    return extras;
}

} // namespace

void saveSplashShot(frmInitial &splash, const QString &folder)
{
    QDir().mkpath(folder);
    splash.grab().save(QDir(folder).filePath(QStringLiteral("splash.png")));
}

int savePageShots(frmJVaneLux &window, const QString &folder)
{
    int saved = 0;
    QDir().mkpath(folder);
    QFile caption(QDir(folder).filePath(QStringLiteral("window.txt")));
    if (caption.open(QIODevice::WriteOnly | QIODevice::Truncate))
        caption.write(window.windowTitle().toUtf8() + '\n');
    const auto shoot = [&](const QString &file) {
        Clock::serveWaitingInput();
        saved += window.grab().save(QDir(folder).filePath(file)) ? 1 : 0;
    };
    const std::vector<Extra> extras = extrasOf(window);
    for (int i = 0; i < frmJVaneLux::PageCount; ++i) {
        if (i == frmJVaneLux::ExitPage)
            continue;
        window.cmdMain_Click(i);
        QString caption = window.cmdMain(i)->text();
        caption.remove(QLatin1Char(' ')).replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString base = QStringLiteral("page_%1_%2").arg(i, 2, 10, QLatin1Char('0')).arg(caption);
        shoot(base + QStringLiteral(".png"));
        for (const Extra &extra : extras) {
            if (extra.page != i)
                continue;
            extra.show();
            shoot(base + QLatin1Char('-') + QLatin1String(extra.name) + QStringLiteral(".png"));
            if (extra.putBack)
                extra.putBack();
        }
    }
    window.cmdMain_Click(0);
    window.Form_KeyDown(27);
    return saved;
}

} // namespace jvane
