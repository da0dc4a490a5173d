#pragma once

#include "ui/Page.h"

#include <QGroupBox>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QPushButton;

namespace jvane {

class ActionControls;
class ConverterActions;
class ErrorReporter;
struct ButtonLook;

// A button drawn from its look (caption, enabled, colour) whenever the actions' controls
// change; a click runs `handler` through guarded(), errors to the common error box.
QPushButton *actionButton(QWidget *parent, const QString &name, ActionControls &controls, const ButtonLook &look,
                          std::function<void()> handler, ErrorReporter &errors);

// The "Source Video" frame of the Tools page's "Video Options" tab: "Test Pattern", the pattern
// list, "Freeze", "Initialize" (placed here by its owner) and "Reset!".
class SourceVideoFrame : public QGroupBox {
    Q_OBJECT
public:
    SourceVideoFrame(ConverterActions &actions, ErrorReporter &errors, QWidget *parent = nullptr);

    // The standards' "Initialize" button, laid out between "Freeze" and "Reset!".
    void placeInitialize(QWidget *cmdInitialize);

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
    QGridLayout *grid_;
};

// The Presets page (4): the zoom presets, "Save Zoom Presets" (cmdPreset 16..23) over
// "Recall Zoom Presets" (8..15).
class ZoomPresetsPage : public QWidget, public Page {
    Q_OBJECT
public:
    ZoomPresetsPage(ConverterActions &actions, ErrorReporter &errors, QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
};

// The hardware preset buttons for the File page's Default panel: "Save Hardware Presets"
// (cmdPreset 0..3) and "Recall Hardware Presets" (4..7).
class HardwarePresetPanel : public QWidget {
    Q_OBJECT
public:
    HardwarePresetPanel(ConverterActions &actions, ErrorReporter &errors, QWidget *parent = nullptr);
};

} // namespace jvane
