#pragma once

#include <QObject>
#include <QString>

namespace jvane {

class ControlModes;
class LineStatus;
struct LinkContext;

// The four port buttons "Com 1" .. "Com 4": choosing one (re)opens the serial port on it at
// "38400, n,8,1". A port that does not exist leaves the panel in Remote Control, not waiting
// for replies; any port that cannot be opened is told in one box, after which the link sends
// nothing and the status bar shows the line down until a port opens.
class PortSelection : public QObject {
    Q_OBJECT
public:
    static inline const QString PortSettings = QStringLiteral("38400, n,8,1");

    PortSelection(LinkContext &context, ControlModes &modes, LineStatus &lineStatus, QObject *parent = nullptr);

    // The Click handler (also run by the window's load with the stored port); traps its errors.
    void cmdComPort_Click(int index);

    int SelectedComPort() const { return selected_; }

private:
    void choose(int index);

    LinkContext &ctx_;
    ControlModes &modes_;
    LineStatus &lineStatus_;
    int selected_ = 1;
};

} // namespace jvane
