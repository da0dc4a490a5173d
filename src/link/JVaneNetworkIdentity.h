#pragma once

#include <QString>

namespace jvane {

// The names under which network control is reached on the session bus. The two deliverables
// differ only in their bus name, their title and the identifiers published in their
// introspection data; the object, the interfaces and the error names are shared.
struct JVaneNetworkIdentity {
    QString title;             // "WJVane" or "JVane": the application title of the deliverable
    QString busName;           // "com.orrerylabs.WJVane" or "com.orrerylabs.JVane"
    QString introspection;     // resource holding the interface description with its identifiers

    // The identity of a deliverable by its title; any other title gets WJVane's names.
    static JVaneNetworkIdentity forDeliverable(const QString &title);
};

namespace network {
inline const QString ObjectPath = QStringLiteral("/JVaneNetwork");
inline const QString Interface = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetwork");
inline const QString ClientInterface = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetworkClient");
inline const QString ClientIntrospection =
    QStringLiteral(":/link/com.orrerylabs.J_VANE_LUX.JVaneNetworkClient.xml");

// A client's answer that it cannot take the call now (it will be asked again).
inline const QString BusyError = QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy");
// Our answer when a method ran into a run-time error (number and description in the text).
inline const QString FailedError = QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed");
// Our answer when the part of the panel a method needs is not in this build.
inline const QString NotAvailableError = QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.NotAvailable");
// Our answer when a text cannot travel on the bus (a NUL, a broken surrogate pair).
inline const QString InvalidTextError = QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.InvalidText");
} // namespace network

} // namespace jvane
