#include "shell/ChangeVersionScreenHost.h"

#include "storage/ScreenState.h"

namespace jvane {

ChangeVersionScreenHost::ChangeVersionScreenHost(ScreenState &screen,
                                                 std::function<void(bool)> setMainWindowEnabled,
                                                 std::function<void(bool)> setBusyPointer)
    : screen_(screen), setMainWindowEnabled_(std::move(setMainWindowEnabled)),
      setBusyPointer_(std::move(setBusyPointer))
{
}

void ChangeVersionScreenHost::setMainWindowEnabled(bool enabled)
{
    if (setMainWindowEnabled_)
        setMainWindowEnabled_(enabled);
}

void ChangeVersionScreenHost::setBusyPointer(bool busy)
{
    if (setBusyPointer_)
        setBusyPointer_(busy);
}

void ChangeVersionScreenHost::storeJvaneVersion(int value)
{
    screen_.InitialRecordset().setValue(QStringLiteral("Jvane_version"), value);
}

} // namespace jvane
