#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace jvane {

class ActionControls;
class ConverterActions;
class ErrorReporter;
struct ButtonLook;

// A button that shows `look` (caption, enabled, colour) whenever the actions' controls change;
// a click runs `handler` through guarded(), errors to the common error box. Binds a button the
// window has already laid out.
void bindActionButton(QPushButton *button, ActionControls &controls, const ButtonLook &look,
                      std::function<void()> handler, ErrorReporter &errors);
// The same for a new button named `name`.
QPushButton *actionButton(QWidget *parent, const QString &name, ActionControls &controls, const ButtonLook &look,
                          std::function<void()> handler, ErrorReporter &errors);

// The preset buttons cmdPreset(from..to) in `frame`, four to a row: 0..3 "Save Hardware
// Presets", 4..7 "Recall Hardware Presets", 8..15 "Recall Zoom Presets", 16..23 "Save Zoom
// Presets". Returns the buttons, in index order.
std::vector<QPushButton *> fillPresetFrame(QGroupBox *frame, int from, int to, ConverterActions &actions,
                                           ErrorReporter &errors);

// The controls of the "Source Video" frame on the Tools page's "Video Options" tab: "Test
// Pattern" with the pattern list, "Freeze" and "Reset!".
class SourceVideoControls : public QWidget {
    Q_OBJECT
public:
    SourceVideoControls(ConverterActions &actions, ErrorReporter &errors, QWidget *parent = nullptr);

    QPushButton *cmdPattern() const { return pattern_; }
    QComboBox *cmbPattern() const { return list_; }
    QPushButton *cmdFreeze() const { return freeze_; }
    QPushButton *cmdReset() const { return reset_; }

private:
    void refresh();

    ActionControls &controls_;
    QPushButton *pattern_;
    QComboBox *list_;
    QPushButton *freeze_;
    QPushButton *reset_;
};

} // namespace jvane
