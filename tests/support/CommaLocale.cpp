/*
 * Compiles a German locale with localedef into a temporary folder once per process, then points
 * the C library at it through LOCPATH and makes German Qt's default locale. The destructor sets
 * the C library back to "C", clears LOCPATH and restores the Qt default captured at construction.
 */
#include "support/CommaLocale.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

namespace jvane::test {

namespace {

// The folder holding the compiled locale, or an empty string when it could not be made.
QString compiledLocaleFolder()
{
    // Static, so the folder and its compiled locale last for the whole program and localedef runs
    // at most once.
    static QTemporaryDir dir;
    static const bool made = [] {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        // Gives up after 60 seconds or on a non-zero exit, printing localedef's error output.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
            std::fprintf(stderr, "localedef failed: %s\n", localedef.readAllStandardError().constData());
            return false;
        }
        return true;
    }();
    return made ? dir.path() : QString();
}

} // namespace

CommaLocale::CommaLocale()
{
    const QString folder = compiledLocaleFolder();
    // Without a compiled locale nothing is switched and active() stays false.
    if (folder.isEmpty())
        return;
    qputenv("LOCPATH", folder.toLocal8Bit());
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
    QLocale::setDefault(previous_);
}

} // namespace jvane::test
