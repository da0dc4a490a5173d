#pragma once

#include "ui/Page.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QPushButton;

namespace jvane {

class ConverterActions;
class ErrorReporter;

// The Presets page (4): "Save Zoom Presets" and "Recall Zoom Presets", which the converter's zoom
// preset buttons fill, and the direct zoom bar beside them.
class PresetsPage : public QWidget, public Page {
    Q_OBJECT
public:
    explicit PresetsPage(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void paint(const ColorValues &colors) override;

    // The zoom preset buttons cmdPreset_8..23, once the converter's actions stand.
    void fillPresets(ConverterActions &actions, ErrorReporter &errors);
    // Beside the preset frames, before the page's closing stretch.
    void placeDirectZoom(QWidget *view);

private:
    QGroupBox *save_;
    QGroupBox *recall_;
    std::vector<QPushButton *> presets_;
};

} // namespace jvane
