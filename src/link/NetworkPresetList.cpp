/*
 * Builds the list text handed to a network client, each name followed by the separator, and checks
 * whether a text holds a NUL or an unpaired surrogate.
 */
#include "link/NetworkPresetList.h"

namespace jvane {

QString presetListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names) {
        text += name;
        text += PresetSeparator;
    }
    return text;
}

bool isBusText(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            return false;
        // A high surrogate passes only with a low one right after it, and both are skipped
        // together.
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace jvane
