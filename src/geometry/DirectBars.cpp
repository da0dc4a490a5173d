/*
 * Two bars, zoom111 and Vscale111, both starting at value 50. Each bar's Change and Scroll
 * handlers send the converter a command carrying the value divided by 1000, so 50 sends
 * numberText(0.05). A failed send is reported through the context.
 */
#include "geometry/DirectBars.h"

#include "common/Guarded.h"
#include "common/Numbers.h"

namespace jvane::geometry {

DirectBars::DirectBars(Context &ctx)
    : ctx_(ctx),
      zoom_(QStringLiteral("zoom111"), 1, 4000, 10, 20),
      vscale_(QStringLiteral("Vscale111"), 1, 1000, 1, 20)
{
    zoom_.setValue(50);
    vscale_.setValue(50);
    const auto sender = [this](const QString &word, ScrollBarModel &bar) {
        // The handler captures the bar by reference; both bars are members, so they live as long
        // as this object.
        return [this, word, &bar] { send(word, bar); };
    };
    zoom_.setChangeHandler(sender(QStringLiteral("conv.zoom="), zoom_));
    zoom_.setScrollHandler(sender(QStringLiteral("conv.zoom="), zoom_));
    vscale_.setChangeHandler(sender(QStringLiteral("conv.vscale="), vscale_));
    vscale_.setScrollHandler(sender(QStringLiteral("conv.vscale="), vscale_));
}

void DirectBars::send(const QString &word, const ScrollBarModel &bar)
{
    // A failed send is one error box, never the end of the program.
    guarded([&] { ctx_.send(word + numberText(bar.Value() / 1000.0) + QLatin1Char(';'), 0, ctx_.state.AwaitReplies); },
            [this](const AppError &e) { ctx_.report(e); });
}

} // namespace jvane::geometry
