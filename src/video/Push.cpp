/*
 * Pushes the whole settings mirror to the converter. It mends out-of-range values, reads the
 * system configuration and applies the module configuration, mends again and reports everything
 * mended in one box. It then clamps to the standard's limits and replays the page setters inside a
 * batch, so the controls show the mirror. Format commands go out only for sides the converter
 * reports differently, followed by the input settings block; the genlock rule runs after the batch
 * ends.
 */
#include "video/Push.h"

#include "common/FlagScopes.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "geometry/GeometryControls.h"
#include "link/CommandLink.h"
#include "link/ModuleConfig.h"
#include "wire/CommandBlocks.h"
#include "video/FormatLimits.h"
#include "video/Framing.h"
#include "video/Genlock.h"
#include "link/InputSettingsSend.h"
#include "video/StandardSelection.h"
#include "video/VideoSettings.h"
#include "wire/VideoStandards.h"

#include <cmath>

namespace jvane {

QStringList Push::mendMirror(SettingsMirror &m)
{
    QStringList lines;
    // A text standardOf accepts is rewritten to its plain number; any other text is reported and
    // replaced by "0".
    const auto format = [&](QString &member, const QString &what) {
        if (const auto code = standardOf(member)) {
            // " 10" or "10.0" name a standard too, but go out on the wire and into the
            // converter's comparison only in the plain form.
            member = QString::number(*code);
            return;
        }
        lines += QStringLiteral("The %1 \"%2\" names no video standard: 525-NTSC is used.").arg(what, member);
        member = QStringLiteral("0");
    };
    format(m.InFormat, QStringLiteral("input standard"));
    format(m.OutFormat, QStringLiteral("output standard"));
    // A value inside low..high is kept; otherwise it is reported and replaced. For example, an
    // input framing of 5 gives "lies outside 1 to 3: 3 is used" and becomes 3.
    const auto whole = [&](int &member, int low, int high, int fallback, const QString &what) {
        if (member >= low && member <= high)
            return;
        lines += QStringLiteral("The %1 %2 lies outside %3 to %4: %5 is used.")
                     .arg(what)
                     .arg(member)
                     .arg(low)
                     .arg(high)
                     .arg(fallback);
        member = fallback;
    };
    whole(m.InFraming, 1, 3, 3, QStringLiteral("input framing"));
    whole(m.OutFraming, 1, 3, 1, QStringLiteral("output framing"));
    whole(m.PulsePhase, 0, 9, 0, QStringLiteral("pulse phase"));
    whole(m.GenlockMode, 0, 2, 0, QStringLiteral("genlock mode"));
    // Written as "inside" so that NaN also falls back to 100.
    if (!(m.ZoomStep >= 1 && m.ZoomStep <= 1000)) {
        lines += QStringLiteral("The zoom step %1 lies outside 1 to 1000: 100 is used.").arg(numberText(m.ZoomStep));
        m.ZoomStep = 100;
    }
    return lines;
}

void Push::SetJvane()
{
    guarded([&] { push(); }, [this](const AppError &e) { s_.report(e); });
}

bool Push::sideMatches(const QString &query, const QString &code)
{
    // Only this exchange's own value answer, under the name asked for, counts; without one
    // (silence, a refusal, a value that is no number at all) the side differs and its format
    // command goes out.
    const auto reply = s_.line.query(query, 0.1, s_.state.AwaitReplies);
    // The reply's name must be the query without its "?" ("in.format"), and its value text must
    // equal the mirror's code text; this works because mendMirror left that code in plain form.
    return reply && reply->isValue() && CommandLink::splitValueReply(reply->message).name == query.chopped(1)
           && reply->value.toString() == code;
}

void Push::push()
{
    PanelState &state = s_.state;
    SettingsMirror &m = state.mirror;
    VideoControls &c = s_.controls;
    // Held to the end: the setters inside give the window back only to an operator who could
    // then change a setting the batch would not send.
    WindowBusy::LongHold busy(s_.window);
    {
        BatchScope batch(state);

        // The module configuration can bring values back out of range, so the mirror is mended
        // again; a line repeated word for word by both passes is shown once.
        QStringList mended = mendMirror(m);
        ReadSystemConfig(s_.line, state);
        const ModuleConfigEffect effect = ApplyModuleConfig(state.ModuleConfig, m);
        if (effect.changes)
            standards_.applyButtonStates(effect.buttons);
        mended += mendMirror(m);
        mended += s_.settings.mendStored();
        mended.removeDuplicates();
        // Reported before the limit checks, whose changes are not reported.
        reportMendedValues(s_.dialogs, state, mended);

        CheckInValues(m);
        CheckOutValues(m);

        // Rounded half to even: 2.5 gives 2, 3.5 gives 4.
        s_.geometryControls.zoomStep().ZoomVal().setValue(int(roundHalfEven(m.ZoomStep)));

        standards_.highlightInput(formatCodeOf(m.InFormat));
        standards_.highlightOutput(formatCodeOf(m.OutFormat));

        // HdOutSlow 1 shows the regular caption and any other value the slow one; ToggleHDClock
        // then runs with that caption in place.
        c.hdClock.caption = QString::fromLatin1(m.HdOutSlow == 1 ? HdClockRegularCaption : HdClockSlowCaption);
        standards_.ToggleHDClock();

        s_.settings.ResetRGBrate();
        framing_.cmdPhase_Click(m.PulsePhase);
        // An RGB input forces input framing 2 whatever the mirror holds, and the setter stores
        // that 2 in the mirror.
        const bool rgbInput = formatCodeOf(m.InFormat) == RgbFormatCode;
        c.rgbPanelShown = rgbInput;
        framing_.SetInputFraming(rgbInput ? 2 : m.InFraming);
        framing_.SetOutputFraming(m.OutFraming);

        standards_.cmdVidIn_Do();
        s_.settings.bringInAspect(m.InAspect);
        standards_.cmdVidOut_Do();
        s_.settings.bringOutAspect(m.OutAspect);

        s_.geometry.ReapplyGeometry();

        s_.settings.applyFilters();

        // Neither side matching sends one format block; one side differing sends only its own
        // command with check 1; both matching sends no format command.
        const bool inMatches = sideMatches(QStringLiteral("in.format?"), m.InFormat) || state.DeviceModel == 3;
        const bool outMatches = sideMatches(QStringLiteral("out.format?"), m.OutFormat);
        // A model 3 converter never takes the input code from the push: its input always matches.
        if (!inMatches && !outMatches) {
            s_.send(BuildFormatBlock(m), 5.0, 0);
        } else if (!outMatches) {
            s_.send(QStringLiteral("out.format=%1;").arg(formatCodeText(m.OutFormat)), 5.0, 1);
        } else if (!inMatches) {
            s_.send(QStringLiteral("in.format=%1;").arg(formatCodeText(m.InFormat)), 5.0, 1);
        }

        // The last send inside the batch.
        sendInputSettingsBlock(s_, 0.8);
    }
    // After the batch has closed, so the genlock mode is sent outside it.
    genlock_.SetGenlock();
}

void Push::cmdInitialize_Click()
{
    guarded(
        [&] {
            WindowBusy::LongHold busy(s_.window);
            VideoControls &c = s_.controls;
            c.initialize.color = s_.colors().OptionSelectedColor;
            c.changed();
            // SetJvane reports its own errors, so the button colour is reset and the Main page
            // shown even when the push fails.
            SetJvane();
            c.initialize.color = s_.colors().OptionColor;
            c.changed();
            s_.pages.cmdMain_Click(0);
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
