#pragma once

#include "video/ActionServices.h"

namespace jvane {

class frmJVaneLux;

// The main window's parts as the converter actions reach them: the push and Auto Convert of the
// video facade, the screen state, the setting files' RGB match, the network lock-out, the status
// button and the Main page's input read-out. The window's members are reached when used, so the
// actions can be made before the link.
class ConverterActionsBridge : public ActionPeers {
public:
    explicit ConverterActionsBridge(frmJVaneLux &window) : w_(window) {}

    void SetJvane() override;
    void cmdInitialize_Click() override;
    void cmdAutoConvert_Click() override;
    void Save_Screen() override;
    std::optional<QString> recallByRgbTotals(double totalH, double totalV, const QVariant &outFormat) override;
    void showFileStatus(const QString &name) override;
    void applyNetworkLockout() override;
    bool statusOn() const override;
    void cmdTimer7OnOff_Click() override;
    QString inputReadout() const override;
    void setInputReadout(const QString &text) override;

private:
    frmJVaneLux &w_;
};

} // namespace jvane
