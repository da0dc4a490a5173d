#pragma once

#include "link/CommandLink.h"
#include "link/LinkContext.h"

#include <QObject>

#include <memory>

namespace jvane {

class ControlModes;
class LineStatus;
class PortSelection;
class ReplyActions;
class StatusPoll;
class StatusTimer;

// The line to the converter as the rest of the program uses it: the command link, the status
// poll with its timer and button, the control modes and the port choice. The main window owns
// one, hands it its services, connects display() and places a CommSetupWidget.
class DeviceLink : public QObject {
    Q_OBJECT
public:
    explicit DeviceLink(const LinkServices &services, QObject *parent = nullptr);
    ~DeviceLink() override;

    CommandLink &commandLink() const { return *commandLink_; }
    // The line every part of the program talks to the converter through.
    ConverterLine &line() const { return *commandLink_; }
    StatusTimer &statusTimer() const { return *statusTimer_; }
    StatusPoll &statusPoll() const { return *statusPoll_; }
    ReplyActions &replyActions() const { return *replyActions_; }
    ControlModes &controlModes() const { return *controlModes_; }
    PortSelection &portSelection() const { return *portSelection_; }
    LineStatus &lineStatus() const { return *lineStatus_; }
    LinkDisplay &display() { return context_.display; }
    PanelState &state() const { return context_.state; }
    Clock &clock() const { return context_.clock; }
    // The common error box, for the link's controls.
    ErrorReporter &errors() const { return context_.errors; }

    // The scheme's colours in force; the next painting uses them.
    void setColors(const ColorValues &colors) { context_.colors = colors; }
    const ColorValues &colors() const { return context_.colors; }
    // Paints the link's controls as a scheme change does: Local Control selected, the other mode
    // buttons and the port buttons normal, the status button in the plain button colour.
    void applyColors();

    // The attached network client (nullptr: none); the program keeps it, the link only calls it.
    void setNetworkClient(NetworkClient *client) { context_.networkClient = client; }
    NetworkClient *networkClient() const { return context_.networkClient; }

    // What the link starts in the window and the subsystems built after it; the main window
    // fills these in as they stand.
    LinkCalls &calls() { return context_.calls; }

    // Shorthands for what the rest of the program calls.
    void cmdControl_Click(int index);
    void cmdComPort_Click(int index);
    void cmdTimer7OnOff_Click();

private:
    LinkContext context_;
    std::unique_ptr<StatusTimer> statusTimer_;
    std::unique_ptr<ReplyActions> replyActions_;
    std::unique_ptr<CommandLink> commandLink_;
    std::unique_ptr<ControlModes> controlModes_;
    std::unique_ptr<StatusPoll> statusPoll_;
    std::unique_ptr<LineStatus> lineStatus_;
    std::unique_ptr<PortSelection> portSelection_;
};

} // namespace jvane
