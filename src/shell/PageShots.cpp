#include "shell/PageShots.h"

#include "storage/pages/FilePage.h"
#include "shell/frmInitial.h"
#include "shell/frmJVaneLux.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace jvane {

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
    for (int i = 0; i < frmJVaneLux::PageCount; ++i) {
        if (i == frmJVaneLux::ExitPage)
            continue;
        window.cmdMain_Click(i);
        QCoreApplication::processEvents();
        QString caption = window.cmdMain(i)->text();
        caption.remove(QLatin1Char(' ')).replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString file = QDir(folder).filePath(
            QStringLiteral("page_%1_%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(caption));
        saved += window.grab().save(file) ? 1 : 0;
        // What a second click opens: the File page's options, the Options and the Tools page's
        // "Comm. Setup" tab, the support panel.
        if (i == 1 || i == 2 || i == 3 || i == 6) {
            if (i == 1)
                window.filePage()->cmdFile_Click(3);
            else if (i == 2)
                window.tabOptions()->setCurrentIndex(1);
            else if (i == 3)
                window.vsTabTools()->setCurrentIndex(2);
            else
                window.cmdTechSupport_Click();
            QCoreApplication::processEvents();
            saved += window.grab().save(QString(file).replace(QLatin1String(".png"), QLatin1String("-more.png"))) ? 1 : 0;
            if (i == 6)
                window.cmdTechSupport_Click();
            if (i == 2)
                window.tabOptions()->setCurrentIndex(0);
            if (i == 3)
                window.vsTabTools()->setCurrentIndex(0);
        }
    }
    window.cmdMain_Click(0);
    window.Form_KeyDown(27);
    return saved;
}

} // namespace jvane
