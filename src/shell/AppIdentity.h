#pragma once

#include <QString>

namespace jvane {

// What tells the two deliverables apart: the application title and the identifiers of the
// network-control service. Each executable passes its own (see app/).
struct AppIdentity {
    QString applicationTitle;   // "WJVane" / "JVane": the title of boxes given no title
    QString busName;            // session bus name of the network-control service
    QString objectPath = QStringLiteral("/JVaneNetwork");
    QString interfaceName = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetwork");
    QString clientInterfaceName = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetworkClient");
    QString libraryGuid;        // the type library's identifiers, published with the service
    QString classGuid;
    QString interfaceGuid;
    QString versionComments;    // the executable's version comments
};

} // namespace jvane
