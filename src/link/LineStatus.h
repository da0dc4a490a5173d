#pragma once

#include <QObject>
#include <QString>

namespace jvane {

class StatusTimer;
struct LinkContext;

// Whether the line to the converter is down: its port was closed by a failure (the line broke,
// or the chosen port would not open) and no port has opened since.
bool lineDown(const LinkContext &context);

// What the status bar says of the line itself. While the line is down the status lamp is red and
// the message panel names the cause, whatever status checking or the mode buttons do meanwhile;
// when a port opens again the lamp follows status checking once more and the panel names the
// step that sends the panel's settings, as the converter may not hold them (a converter restarted
// meanwhile has its power-on settings). The word stands until the reply to a command of the
// operator's takes the panel (the step it names brings one) or the line fails again; the replies
// of the status checks, every few seconds, leave it standing. That step is
// Initialize only under Local Control with status checking on. Under Remote Control Initialize
// would send nothing (and a port chosen before its device was back has left the panel there), and
// with status checking off nothing would watch the line after it; so the panel then names Local
// Control, which sends the settings and turns status checking on itself. The hint follows the
// mode and the status button while it stands. Opening the port sends nothing itself: what goes to
// the converter stays the operator's choice. Without this the panel kept the last reply of the
// dead line ("Message: 200") under a green lamp while every command went nowhere. The panel is
// narrower than these texts: each is also its tool tip, and the panel ends what it cannot show in
// "…".
class LineStatus : public QObject {
    Q_OBJECT
public:
    static inline const QString DownPrefix = QStringLiteral("Message: Line down: ");
    static inline const QString ReconnectHint = QStringLiteral("Choose a port on the Tools page to connect again.");
    // What to do first: the panel is narrower than the text, and its start is what is seen.
    static inline const QString BackText =
        QStringLiteral("Message: Press Initialize (Tools page) to send the panel's settings: the line is back, "
                       "and the converter may not hold them.");
    static inline const QString BackTextLocalFirst =
        QStringLiteral("Message: Press Local Control (Tools page) to send the panel's settings and check the "
                       "status: the line is back, and the converter may not hold them.");

    LineStatus(LinkContext &context, StatusTimer &statusTimer, QObject *parent = nullptr);

    // The chosen port could not be opened; `cause` is the open's own description.
    void portNotOpened(const QString &cause);
    // A port has opened.
    void portOpened();

private:
    // The hint for the line back under the mode and status checking in force.
    QString backText() const;
    void showBack();
    void showDown(const QString &cause);
    void show(const QString &text, const QString &toolTip);

    LinkContext &ctx_;
    StatusTimer &statusTimer_;
    bool downShown_ = false;
    // The text this shows in the panel while it stands; any other text (the reply to a command)
    // takes the tool tip away with it.
    QString shown_;
};

} // namespace jvane
