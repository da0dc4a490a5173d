#include "shell/ConverterActionsBridge.h"

#include "geometry/Geometry.h"
#include "link/StatusTimer.h"
#include "shell/frmJVaneLux.h"
#include "storage/SettingFiles.h"
#include "video/VideoFormat.h"

namespace jvane {

void ConverterActionsBridge::SetJvane()
{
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
    return w_.link().statusTimer().statusOn();
}

void ConverterActionsBridge::cmdTimer7OnOff_Click()
{
    w_.link().cmdTimer7OnOff_Click();
}

QString ConverterActionsBridge::inputReadout() const
{
    return w_.video().controls().lblVidIn;
}

void ConverterActionsBridge::setInputReadout(const QString &text)
{
    VideoControls &c = w_.video().controls();
    c.lblVidIn = text;
    c.changed();
}

void ConverterActionsBridge::setControlEnabled(const QString &objectName, bool enabled)
{
    // The video facade's own buttons keep their state in its controls, which redraw them.
    VideoControls &c = w_.video().controls();
    if (objectName == QLatin1String("cmdInitialize")) {
        c.initialize.enabled = enabled;
        c.changed();
    } else if (objectName == QLatin1String("cmdRGBHDSync_0") || objectName == QLatin1String("cmdRGBHDSync_1")) {
        c.rgbHdSync[objectName.endsWith(QLatin1Char('1')) ? 1 : 0].enabled = enabled;
        c.changed();
    } else if (QWidget *control = w_.findChild<QWidget *>(objectName)) {
        control->setEnabled(enabled);
    }
}

} // namespace jvane
