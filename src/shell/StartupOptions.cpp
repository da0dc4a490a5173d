/*
 * Works out start-up facts from plain inputs: the device model from the executable's name, the
 * windowed switch from the arguments, the version strings from build-time macros, and the service
 * code from the environment.
 */
#include "shell/StartupOptions.h"

#include <QFileInfo>
#include <QtGlobal>

#include <array>

namespace jvane {

QString executableName(const QString &argv0)
{
    // completeBaseName strips only the last suffix: "WJVane.exe" gives "WJVane" and "a.b.exe"
    // gives "a.b".
    return QFileInfo(argv0).completeBaseName();
}

int deviceModelFromName(const QString &exeName)
{
    struct Entry {
        const char *name;
        int model;
    };
    static constexpr std::array<Entry, 16> names{{
        {"J VANE", 1}, {"JVANE", 1}, {"J_VANE", 1}, {"WJ VANE", 1}, {"WJVANE", 1}, {"WJ_VANE", 1},
        {"M VANE", 2}, {"MVANE", 2}, {"M_VANE", 2}, {"WM VANE", 2}, {"WMVANE", 2}, {"WM_VANE", 2},
        {"KIV2", 3}, {"KIV_2", 3}, {"WKIV2", 3}, {"WKIV_2", 3},
    }};
    // Upper-casing makes the match case-insensitive: "mvane" gives 2.
    const QString upper = exeName.toUpper();
    for (const Entry &e : names) {
        if (upper == QLatin1String(e.name))
            return e.model;
    }
    return 0;
}

int windowedSwitchFrom(const QStringList &arguments)
{
    // Joining and then splitting at single blanks makes an argument "x -w" count; double blanks
    // give empty tokens, which never match.
    const QStringList tokens = arguments.join(QLatin1Char(' ')).split(QLatin1Char(' '));
    for (const QString &t : tokens) {
        if (t == QLatin1String("-w") || t == QLatin1String("/w") || t == QLatin1String("w"))
            return 1;
    }
    return 0;
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(JVANE_VERSION_MAJOR)
        .arg(JVANE_VERSION_MINOR)
        .arg(JVANE_VERSION_PATCH);
}

QString commentsText(const QString &versionComments)
{
    return QStringLiteral("     ") + versionComments;
}

QString defaultServiceCode()
{
    const QByteArray configured = qgetenv("JVANE_SERVICE_CODE");
    // An unset or empty variable falls back to the built-in code.
    return configured.isEmpty() ? QStringLiteral("47305816") : QString::fromLocal8Bit(configured);
}

} // namespace jvane
