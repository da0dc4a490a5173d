/*
 * Handles the four port buttons: choose repaints the selection, closes any open port, stores the
 * index and reopens the port at fixed settings. cmdComPort_Click traps its errors, records whether
 * the port is still closed, shows the line down and reports once; a missing port also drops to
 * Remote Control, awaiting no replies.
 */
#include "link/PortSelection.h"

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "link/CommPort.h"
#include "link/ControlModes.h"
#include "link/LineStatus.h"
#include "link/LinkContext.h"

namespace jvane {

PortSelection::PortSelection(LinkContext &context, ControlModes &modes, LineStatus &lineStatus, QObject *parent)
    : QObject(parent), ctx_(context), modes_(modes), lineStatus_(lineStatus)
{
}

void PortSelection::cmdComPort_Click(int index)
{
    guarded([&] { choose(index); },
            [&](const AppError &e) {
                // The box below is all the operator hears of this port until one opens.
                ctx_.portFailed = !ctx_.port.portOpen();
                lineStatus_.portNotOpened(e.description());
                ctx_.errors.HandleError(e);
                if (e.number() != errc::PortNotFound)
                    return;
                // Without its port the panel goes on without the converter.
                ctx_.state.AwaitReplies = 0;
                guarded([&] { modes_.cmdControl_Click(1); },
                        [&](const AppError &inner) { ctx_.errors.HandleError(inner); });
            });
}

void PortSelection::choose(int index)
{
    if (index < 1 || index > 4)
        throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index),
                       QStringLiteral("cmdComPort"));
    Q_EMIT ctx_.display.comPortButtonPainted(index, ctx_.colors.ControlSelectedColor);
    // The old button is repainted only when it differs, so choosing the current port again keeps
    // it marked.
    if (selected_ != index)
        Q_EMIT ctx_.display.comPortButtonPainted(selected_, ctx_.colors.ControlColor);
    selected_ = index;

    CommPort &port = ctx_.port;
    // An open port is closed first so that the new number and settings take effect on the reopen.
    if (port.portOpen())
        port.setPortOpen(false);
    ctx_.state.ComPort = index;
    port.setCommPort(index);
    port.setSettings(PortSettings);
    port.setPortOpen(true);
    ctx_.portFailed = false;
    lineStatus_.portOpened();
}

} // namespace jvane
