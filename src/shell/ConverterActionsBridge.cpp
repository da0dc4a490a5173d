/*
 * Forwards each converter action to the part of the main window that handles it. The part is
 * looked up on every call, so the bridge holds nothing but the window reference.
 */
#include "shell/ConverterActionsBridge.h"

#include "geometry/Geometry.h"
#include "link/StatusTimer.h"
#include "shell/frmJVaneLux.h"
#include "storage/SettingFiles.h"
#include "video/VideoFormat.h"

namespace jvane {

void ConverterActionsBridge::SetJvane()
{
    // Handled by the video facade's SetJvane.
    w_.video().SetJvane();
}

void ConverterActionsBridge::cmdInitialize_Click()
{
    w_.video().push().cmdInitialize_Click();
}

void ConverterActionsBridge::cmdAutoConvert_Click()
{
    w_.video().settings().cmdAutoConvert_Click();
}

void ConverterActionsBridge::Save_Screen()
{
    w_.screenState().Save_Screen();
}

std::optional<QString> ConverterActionsBridge::recallByRgbTotals(double totalH, double totalV,
                                                                 const QVariant &outFormat)
{
    return w_.settingFiles().recallByRgbTotals(totalH, totalV, outFormat);
}

void ConverterActionsBridge::showFileStatus(const QString &name)
{
    w_.showFileStatus(name);
}

void ConverterActionsBridge::applyNetworkLockout()
{
    w_.NetworkLockOut();
}

bool ConverterActionsBridge::statusOn() const
{
    // Asks the link's status timer on each call rather than keeping a flag, so the answer follows
    // the current polling state.
    return w_.link().statusTimer().statusOn();
}

void ConverterActionsBridge::cmdTimer7OnOff_Click()
{
    // The toggle is the link's own Click handler.
    w_.link().cmdTimer7OnOff_Click();
}

QString ConverterActionsBridge::inputReadout() const
{
    // Read from the lblVidIn text of the video controls.
    return w_.video().controls().lblVidIn;
}

void ConverterActionsBridge::setInputReadout(const QString &text)
{
    VideoControls &c = w_.video().controls();
    c.lblVidIn = text;
    // changed() is called after the text is set, so anything following the controls' change notice
    // sees the new read-out.
    c.changed();
}

} // namespace jvane
