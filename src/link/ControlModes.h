#pragma once

#include "link/LampColors.h"

#include <QObject>
#include <QString>

namespace jvane {

class NetworkControlSwitch;
class StatusTimer;
struct LinkContext;

// The control mode: Local Control (the panel drives the converter), Remote Control (the panel
// sends nothing) and Network Control (a network client drives the panel; its switch is supplied
// by the network-control service).
class ControlModes : public QObject {
    Q_OBJECT
public:
    static inline const QString &LampGreen = lamp::Green;
    static inline const QString &LampRed = lamp::Red;

    ControlModes(LinkContext &context, StatusTimer &statusTimer, QObject *parent = nullptr);

    // The mode switch as the program calls it (index 0 Local, 1 Remote, 2 Network); its errors
    // go to the caller.
    void cmdControl_Click(int index);
    // The same from the operator's button: errors go to the common error box.
    void controlButtonClicked(int index);

    void setNetworkControl(NetworkControlSwitch *networkSwitch);
    bool networkControlAvailable() const { return network_ != nullptr; }

    // Painting of the mode buttons and the lamp, for the network-control switch too.
    void paintControlButton(int index, bool selected);
    void setControlLamp(const QString &colorText);

private:
    // False when a switch made during the push took over.
    bool local();
    void remote();
    void tellLeavingClient(int index);

    LinkContext &ctx_;
    StatusTimer &statusTimer_;
    NetworkControlSwitch *network_ = nullptr;
};

} // namespace jvane
