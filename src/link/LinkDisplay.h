#pragma once

#include <QObject>
#include <QString>

namespace jvane {

// What the link shows: the status-bar texts and lamps and the state of the "Comm. Setup"
// controls. The main window connects the status bar; CommSetupWidget connects the rest.
// Colours are the scheme's "&H" texts.
class LinkDisplay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Stat(1): the reply panel ("Message: ...") and its tool tip.
    void statusText(const QString &caption);
    void statusToolTip(const QString &toolTip);
    // A reply for Stat(1) (or what a status reply means), with a tool tip of its own or none.
    // LineStatus passes it on as statusText and statusToolTip, except a status check's while the
    // panel's word on the line stands: a status check is no step of the operator's.
    void replyShown(const QString &caption, const QString &toolTip, bool statusCheck);
    // Stat(2): the file-name panel gets its normal fore colour back after an exchange.
    void fileNameColorRestored(const QString &colorText);
    // RunBar(1), the control-mode lamp, and RunBar(2), the status lamp.
    void controlLampChanged(const QString &colorText);
    void statusLampChanged(const QString &colorText);
    // cmdTimer7OnOff: "Status On" or "Status Off", and whether it can be pressed.
    void statusCaptionChanged(const QString &caption);
    void statusButtonEnabledChanged(bool enabled);
    // Back colours of cmdControl(index) and cmdComPort(index).
    void controlButtonPainted(int index, const QString &colorText);
    void comPortButtonPainted(int index, const QString &colorText);
    void statusButtonPainted(const QString &colorText);
    // Whether the Network Control switch is installed (cmdControl(2) can be used).
    void networkControlAvailableChanged(bool available);
};

} // namespace jvane
