#include "video/RgbInput.h"

#include "common/Guarded.h"
#include "common/ErrorReporter.h"
#include "common/FlagScopes.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "common/MendedValues.h"
#include "link/CommandLink.h"
#include "link/ReplyActions.h"
#include "link/ReplyReader.h"
#include "video/AspectControl.h"
#include "video/Filters.h"
#include "link/InputSettingsSend.h"
#include "wire/CommandBlocks.h"
#include "wire/RgbInputWindow.h"
#include "wire/StandardFrames.h"
#include "wire/VideoStandards.h"

namespace jvane {

namespace {

constexpr const char *RateCaptions[RgbInput::RateCount] = {"High", "Med", "Low"};
// The converter's own form, with the blank after the first item.
constexpr const char *RateBlocks[RgbInput::RateCount] = {"Do/{rgbin.lrate=0; rgbin.hrate=1;}!",
                                                         "Do/{rgbin.lrate=0; rgbin.hrate=0;}!",
                                                         "Do/{rgbin.lrate=1; rgbin.hrate=0;}!"};
constexpr int MedRate = 1;

// What this very query brought under the name asked for: the link takes a value under the
// name the reply gives, which need not be the one asked for. A value reply the link could not
// cut (it comes back without a value to a caller that checks the reply itself) is none.
bool answered(const std::optional<Reply> &answer, const QString &name)
{
    return answer && answer->isValue() && (answer->value.isValid() || CommandLink::canSplit(answer->message))
           && CommandLink::splitValueReply(answer->message).name == name;
}

// The input format the converter reports is RGB only when it says 20 in so many words; an
// answer that is no number counts as another format.
bool reportsRgb(const std::optional<Reply> &answer)
{
    return answered(answer, QStringLiteral("in.format")) && RgbInput::isRgbCode(answer->value.toString());
}

// A rate button's index, as the control array would refuse one it does not have.
size_t rateIndex(int index)
{
    if (index < 0 || index >= RgbInput::RateCount)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdConvRate"));
    return size_t(index);
}

} // namespace

RgbInput::RgbInput(const VideoServices &services, AspectControl &inAspect, AspectControl &outAspect,
                   QObject *parent)
    : QObject(parent), services_(services), inAspect_(inAspect), outAspect_(outAspect)
{
    rateColors_.fill(services_.state.colors.FormatColor);
}

bool RgbInput::isRgbCode(const QString &formatText)
{
    return namesStandard(formatText, RgbFormatCode);
}

QString RgbInput::rateCaption(int index)
{
    return QString::fromLatin1(RateCaptions[rateIndex(index)]);
}

QString RgbInput::rateBlock(int index)
{
    return QString::fromLatin1(RateBlocks[rateIndex(index)]);
}

QString RgbInput::rateColor(int index) const
{
    return index >= 0 && index < RateCount ? rateColors_[size_t(index)] : QString();
}

bool RgbInput::rateEnabled(int index) const
{
    return index >= 0 && index < RateCount && rateEnabled_[size_t(index)];
}

void RgbInput::onError(const AppError &e)
{
    services_.errors.HandleError(e);
}

void RgbInput::ResetRGBrate()
{
    const ColorValues &c = services_.state.colors;
    for (int i = 0; i < RateCount; ++i) {
        rateColors_[size_t(i)] = i == MedRate ? c.FormatSelectedColor : c.FormatColor;
        rateEnabled_[size_t(i)] = i != MedRate;
    }
    selectedRate_ = MedRate;
    rateShown_ = true;
    Q_EMIT displayChanged();
}

void RgbInput::paint()
{
    const ColorValues &c = services_.state.colors;
    for (int i = 0; i < RateCount; ++i)
        rateColors_[size_t(i)] = rateShown_ && i == selectedRate_ ? c.FormatSelectedColor : c.FormatColor;
    Q_EMIT displayChanged();
}

void RgbInput::showOffsets()
{
    txtRGBH_ = wholeText(services_.state.mirror.RGBHOffset);
    txtRGBV_ = wholeText(services_.state.mirror.RGBVOffset);
    Q_EMIT displayChanged();
}

QStringList RgbInput::mendStored()
{
    SettingsMirror &m = services_.state.mirror;
    QStringList lines;
    if (m.RGBHOffset < 0 || m.RGBHOffset > MaxHOffset) {
        lines += QStringLiteral("The RGB horizontal offset %1 is outside 0 to %2: %3 is used.")
                     .arg(m.RGBHOffset)
                     .arg(MaxHOffset)
                     .arg(DefaultHOffset);
        m.RGBHOffset = DefaultHOffset;
    }
    if (m.RGBVOffset < 0 || m.RGBVOffset > MaxVOffset) {
        lines += QStringLiteral("The RGB vertical offset %1 is outside 0 to %2: %3 is used.")
                     .arg(m.RGBVOffset)
                     .arg(MaxVOffset)
                     .arg(DefaultVOffset);
        m.RGBVOffset = DefaultVOffset;
    }
    return lines;
}

void RgbInput::cmdRGBIn_Do()
{
    PanelState &s = services_.state;
    ConverterLine &line = services_.line;
    const std::optional<Reply> format = line.query(QStringLiteral("in.format?"), 0.1, s.AwaitReplies);
    // Only this query's own answer decides: without one, or with one that is no number at all,
    // the format is sent rather than trusted.
    if (!reportsRgb(format) && s.DeviceModel != 3)
        line.exchange(QStringLiteral("in.format=") + formatCodeText(s.mirror.InFormat) + QLatin1Char(';'), 5.0,
                      s.AwaitReplies, 0);
    totalUnusable_ = false;
    const bool freshH = askTotal(QStringLiteral("in.toth?"), s.InTotalH, s.InTotalHAnswer);
    const bool freshV = askTotal(QStringLiteral("in.totv?"), s.InTotalV, s.InTotalVAnswer);

    // Named in the box of the operation that asked, with whatever else it had to mend.
    for (const QString &line : mendStored())
        s.mended.add(line);
    showOffsets();
    const SettingsMirror &m = s.mirror;
    RasterGeometry &r = s.raster;
    // Totals from an earlier input are no measure of this one: without fresh answers the raster
    // falls back to the RGB frame as it does before the first answer. A value answered but
    // unusable (0, beyond 16 bits) left the total in force, and the window sent is built on it:
    // so is the raster.
    const RgbInputWindow window = rgbInputWindow(s.InTotalH, s.InTotalV, m);
    r.InWidth = freshH && s.InTotalH > 0 ? window.pixelWidth() : RgbFrame.width;
    r.InHeight = freshV && s.InTotalV > 0 ? window.activeLines : RgbFrame.height;
    const double out = toDouble(m.OutFormat);
    if (out >= 0 && out <= 9)
        r.InNativeAspect = 1.33333;
    else if (out >= 10 && out <= 19)
        r.InNativeAspect = 1.77778;
    else if (out >= 20)
        r.InNativeAspect = 1.33333;
}

bool RgbInput::askTotal(const QString &query, double total, QString &said)
{
    PanelState &s = services_.state;
    // The control mode may keep the query from the converter; one that went out may still end
    // in Remote Control (the time-out box's No), and then it gave no answer.
    const bool asked = s.commandsGoOut();
    // Checked as usual (the reply actions store a total they can use and keep the one in force
    // for one they cannot), but an answer that cannot be read comes back here to be named with
    // the others, instead of ending the operation.
    const ExchangeResult reply = services_.line.exchange(query, 0.1, s.AwaitReplies, ConverterLine::CheckedByCaller);
    if (answered(reply, query.chopped(1))) {
        said = QStringLiteral("answered ") + MendedValues::shownText(reply->value.toString());
        return true;
    }
    if (!reply && !reply.overlong) {
        said = asked ? QStringLiteral("gave no answer") : TotalNotAsked;
        return false;
    }
    const QString shown = reply ? MendedValues::shownText(reply->message)
                                : QStringLiteral("a line of more than %1 characters").arg(ReplyReader::MaxLineLength);
    said = QStringLiteral("answered ") + shown;
    totalUnusable_ = true;
    // The total last reported stays in force; without one the sender names the query when it
    // finds no window to send.
    if (total > 0)
        s.mended.add(QStringLiteral("The converter answered \"%1\" with %2, which cannot be used: %3.")
                         .arg(query, shown, ReplyActions::keptTotalText(total)));
    return false;
}

void RgbInput::cmdRGBHM_Click()
{
    step(Stepper::HMinus);
}

void RgbInput::cmdRGBHP_Click()
{
    step(Stepper::HPlus);
}

void RgbInput::cmdRGBVM_Click()
{
    step(Stepper::VMinus);
}

void RgbInput::cmdRGBVP_Click()
{
    step(Stepper::VPlus);
}

void RgbInput::step(Stepper which)
{
    guarded(
        [&] {
            WindowBusy::Hold busy(services_.window);
            PanelState &s = services_.state;
            int &h = s.mirror.RGBHOffset;
            int &v = s.mirror.RGBVOffset;
            switch (which) {
            case Stepper::HMinus:
                if (h <= 0 || h > MaxHOffset)
                    return;
                --h;
                break;
            case Stepper::HPlus:
                if (h < 0 || h >= MaxHOffset)
                    return;
                ++h;
                break;
            case Stepper::VMinus:
                if (v <= 0 || v > MaxVOffset)
                    return;
                --v;
                break;
            case Stepper::VPlus:
                if (v < 0 || v >= MaxVOffset)
                    return;
                ++v;
                break;
            }
            showOffsets();
            sendRgbInputBlock(services_, 0.1);
        },
        [this](const AppError &e) { onError(e); });
}

void RgbInput::cmdConvRate_Click(int index)
{
    guarded([&] { convRate(index); }, [this](const AppError &e) { onError(e); });
}

void RgbInput::convRate(int index)
{
    // The rate in force is shown by a disabled button.
    if (!rateEnabled_[rateIndex(index)])
        return;
    // The window stays disabled until the refresh below has ended.
    WindowBusy::Hold busy(services_.window);
    PanelState &s = services_.state;
    const ColorValues &c = s.colors;
    totalUnusable_ = false;
    // The old button first, so a rate chosen again (only possible before the first reset of the
    // rate) ends selected and disabled.
    rateColors_[size_t(selectedRate_)] = c.FormatColor;
    rateEnabled_[size_t(selectedRate_)] = true;
    rateColors_[size_t(index)] = c.FormatSelectedColor;
    rateEnabled_[size_t(index)] = false;
    selectedRate_ = index;
    rateShown_ = true;
    Q_EMIT displayChanged();
    services_.line.exchange(rateBlock(index), 0.3, s.AwaitReplies, 0);

    services_.standards.cmdVidIn_Do();
    inAspect_.bringTo(s.mirror.InAspect);
    services_.standards.cmdVidOut_Do();
    outAspect_.bringTo(s.mirror.OutAspect);
    services_.geometry.ReapplyForNewSampling();
    // The rate sends no input window of its own; a total it could not use is named as every
    // sender of the window names it.
    if (totalUnusable_ && RgbInput::isRgbCode(s.mirror.InFormat) && !hasRgbInputWindow(s))
        s.mended.add(rgbInputNotSentText(s));
    reportMendedValues(services_.dialogs, s);
}

void RgbInput::cmdAutoConvert_Click()
{
    guarded([&] { autoConvert(); }, [this](const AppError &e) { onError(e); });
}

void RgbInput::autoConvert()
{
    WindowBusy::Hold busy(services_.window);
    PanelState &s = services_.state;
    s.mirror.RGBHOffset = DefaultHOffset;
    s.mirror.RGBVOffset = DefaultVOffset;
    cmdRGBIn_Do();
    // The batch is given back as found on every way out, the error path included.
    BatchScope batch(s);
    inAspect_.bringTo(s.raster.InNativeAspect);
    outAspect_.bringTo(s.raster.OutNativeAspect);
    services_.geometry.ReapplyFullFrame();
    sendRgbInputBlock(services_, 0.1);
}

} // namespace jvane
