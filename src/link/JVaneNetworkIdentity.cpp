/*
 * Maps a deliverable title to the title, bus name and introspection resource that network control
 * publishes.
 */
#include "link/JVaneNetworkIdentity.h"

namespace jvane {

JVaneNetworkIdentity JVaneNetworkIdentity::forDeliverable(const QString &title)
{
    if (title == QLatin1String("JVane"))
        return {QStringLiteral("JVane"), QStringLiteral("com.orrerylabs.JVane"),
                QStringLiteral(":/link/com.orrerylabs.J_VANE_LUX.JVaneNetwork.JVane.xml")};
    // Any title other than exactly "JVane" falls through to WJVane's names, so no title yields
    // empty identifiers.
    return {QStringLiteral("WJVane"), QStringLiteral("com.orrerylabs.WJVane"),
            QStringLiteral(":/link/com.orrerylabs.J_VANE_LUX.JVaneNetwork.WJVane.xml")};
}

} // namespace jvane
