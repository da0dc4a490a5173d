#pragma once

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"

#include <functional>
#include <utility>

namespace jvane::test {

// The common error box as the operator sees it, shown through the (scripted) dialogs; `onBox`
// runs first, for a rig that records when the box came.
class BoxErrors : public ErrorReporter {
public:
    explicit BoxErrors(Dialogs &dialogs, std::function<void()> onBox = {})
        : dialogs_(dialogs), onBox_(std::move(onBox))
    {
    }
    void HandleError(const AppError &e) override
    {
        if (onBox_)
            onBox_();
        dialogs_.message(QStringLiteral("Error: ") + e.description() + QLatin1Char('\r') + QStringLiteral("Source:")
                             + e.source(),
                         QStringLiteral("WJVANE"));
    }

private:
    Dialogs &dialogs_;
    std::function<void()> onBox_;
};

} // namespace jvane::test
