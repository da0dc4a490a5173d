#pragma once

#include <QString>

namespace jvane {

// What tells the two deliverables apart at start-up: the application title (which also picks
// the network-control service's bus name and identifiers, kept with its interface description).
// Each executable passes its own (see app/).
struct AppIdentity {
    QString applicationTitle;   // "WJVane" / "JVane": the title of boxes given no title
    QString versionComments;    // the executable's version comments
};

} // namespace jvane
