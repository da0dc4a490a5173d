/*
 * Turns the converter's report of its plug-in modules into a bit set, then works out what that set
 * does to the video-standard buttons and to the chosen input and output standards.
 * parseSystemConfig cuts the reply into items and ORs each item's bit. usableSystemConfig drops
 * sets without an output module, and ReadSystemConfig keeps what is left in PanelState.
 * moduleConfigEffect joins the button states with the moved standards, and ApplyModuleConfig
 * writes those standards back into the mirror.
 */
#include "link/ModuleConfig.h"

#include "common/Numbers.h"
#include "common/PanelState.h"
#include "link/ConverterLine.h"
#include "wire/VideoStandards.h"

#include <array>

namespace jvane {

namespace {

// A matching reply must start with exactly this text. Its ';' is therefore the first one in the
// reply, which is why the parser's first ';' only marks the header as passed.
const QString Header = QStringLiteral("201;system.config=");
constexpr int MaxItems = 8;

int moduleBit(const QString &word)
{
    static const std::pair<const char *, int> words[] = {
        {"RGBIN", module::RGBIN}, {"HDIN", module::HDIN}, {"SDIN", module::SDIN},
        {"HDOUT", module::HDOUT}, {"SDOUT", module::SDOUT},
    };
    for (const auto &[name, bit] : words) {
        if (word == QLatin1String(name))
            return bit;
    }
    // An unknown word gives bit 0, so it adds nothing to the set instead of failing the parse.
    return 0;
}

enum class FormatClass { None, SD, HD, RGB };

// Codes 0 to 9 are SD, 10 to 19 HD, and 20 and up RGB. A negative code, or one between 9 and 10
// such as 9.5, falls in no class, and both forcing functions leave it as it is.
FormatClass formatClass(const QString &code)
{
    const double v = toDouble(QVariant(code));
    if (v >= 0 && v <= 9)
        return FormatClass::SD;
    if (v >= 10 && v <= 19)
        return FormatClass::HD;
    if (v >= 20)
        return FormatClass::RGB;
    return FormatClass::None;
}

// The input standard moved into the range of the installed input modules.
QString forcedInput(int config, const QString &code)
{
    const bool sd = config & module::SDIN;
    const bool hd = config & module::HDIN;
    const bool rgb = config & module::RGBIN;
    const FormatClass cls = formatClass(code);
    if (cls == FormatClass::None)
        return code;
    const QString sdCode = QStringLiteral("0"), hdCode = QStringLiteral("10"), rgbCode = QString::number(RgbFormatCode);
    // Each class falls back in a fixed order to the first installed input. An SD code goes to HD
    // "10", then to RGB; an HD code to SD "0", then to RGB; an RGB code to SD, then to HD. With no
    // input module at all the code stays. Example: config 8 (HDIN only) with code "2" gives "10".
    switch (cls) {
    case FormatClass::SD:
        if (sd)
            return code;
        return hd ? hdCode : rgb ? rgbCode : code;
    case FormatClass::HD:
        if (hd)
            return code;
        return sd ? sdCode : rgb ? rgbCode : code;
    case FormatClass::RGB:
        if (rgb)
            return code;
        return sd ? sdCode : hd ? hdCode : code;
    default:
        return code;
    }
}

// The output standard moved into the range of the installed output modules.
QString forcedOutput(int config, const QString &code)
{
    const bool sd = config & module::SDOUT;
    const bool hd = config & module::HDOUT;
    const FormatClass cls = formatClass(code);
    if (cls == FormatClass::None)
        return code;
    // With both output modules installed, SD and HD codes stay. An RGB code moves to "10" only
    // when the set is exactly the two outputs (3), and to "0" otherwise; config 11 with code "20"
    // gives "0".
    if (sd && hd) {
        if (cls != FormatClass::RGB)
            return code;
        return config == (module::SDOUT | module::HDOUT) ? QStringLiteral("10") : QStringLiteral("0");
    }
    if (sd)
        return cls == FormatClass::SD ? code : QStringLiteral("0");
    if (hd)
        return cls == FormatClass::HD ? code : QStringLiteral("10");
    // Reached only with no output module, and moduleConfigEffect, its only caller here, never
    // passes such a set.
    return code;
}

// Inclusive at both ends, so 10 to 16 sets seven codes.
void setRange(QMap<int, bool> &buttons, int from, int to, bool enabled)
{
    for (int code = from; code <= to; ++code)
        buttons[code] = enabled;
}

} // namespace

std::optional<int> parseSystemConfig(const QString &reply)
{
    if (!reply.startsWith(Header))
        return std::nullopt;
    // Positions counted from 1; an unset delimiter stays 0. The character after "=" and the one
    // before the closing ";" frame the list and never belong to an item.
    std::array<qsizetype, MaxItems + 1> delimiter{};
    int items = 1;
    bool headerPassed = false;
    // Walks the whole reply by 1-based position. '=' sets the first item's start to pos + 1, which
    // as a 0-based index skips the opening quote. Each ',' ends an item at its own position, and a
    // ';' after the header ends the last item one earlier, leaving out the closing quote. For
    // 201;system.config="HDIN,SDOUT"; the items are cut at indices 19 to 22 and 24 to 28, giving
    // HDIN and SDOUT and the set 9.
    for (qsizetype pos = 1; pos <= reply.size(); ++pos) {
        const QChar c = reply.at(pos - 1);
        if (c == QLatin1Char(';')) {
            if (headerPassed)
                delimiter[items] = pos - 1;
            headerPassed = true;
        } else if (c == QLatin1Char(',')) {
            delimiter[items] = pos;
            // The eighth ',' would open a ninth item, and that rejects the whole reply instead of
            // dropping the extra item.
            if (++items > MaxItems)
                return std::nullopt;
        } else if (c == QLatin1Char('=')) {
            delimiter[0] = pos + 1;
        }
    }
    int config = 0;
    for (int k = 1; k <= items; ++k) {
        const qsizetype length = delimiter[k] - delimiter[k - 1] - 1;
        // A delimiter left at 0, as when no closing ';' follows the list, makes the length
        // negative and rejects the reply. An empty list gives length 0 and so the set 0.
        if (length < 0)
            return std::nullopt;
        config |= moduleBit(reply.mid(delimiter[k - 1], length));
    }
    return config;
}

bool isUsableModuleConfig(int config)
{
    // Example: 12 (HDIN and SDIN) is within the range but has no output bit, so it is refused, as
    // are 0 and anything from 32 up.
    return config >= 1 && config <= 31 && (config & (module::HDOUT | module::SDOUT)) != 0;
}

std::optional<int> usableSystemConfig(const QString &reply)
{
    const std::optional<int> config = parseSystemConfig(reply);
    if (config && isUsableModuleConfig(*config))
        return config;
    return std::nullopt;
}

void ReadSystemConfig(ConverterLine &line, PanelState &state)
{
    // Always awaited, whatever the panel's await flag, and never checked: the reply is cut here.
    const ExchangeResult reply = line.exchange(QStringLiteral("system.config?"), 0.5, 1, 0);
    if (!reply)
        return;
    if (const std::optional<int> config = usableSystemConfig(reply->message)) {
        state.ModuleConfig = *config;
        state.ModuleConfigKnown = true;
    }
}

FormatButtonStates EnableFormatButtons(int hdInput, int sdInput, int rgbInput, int hdOutput, int sdOutput)
{
    FormatButtonStates b;
    // A group is set only for flag 1 or 0. The HD and SD groups cover codes 10 to 16 and 0 to 3,
    // RGB covers only code 20, and only the HD output flag also sets hdClock.
    if (hdInput == 1) {
        setRange(b.vidIn, 10, 16, true);
        b.vidIn[11] = false;
    } else if (hdInput == 0) {
        setRange(b.vidIn, 10, 16, false);
    }
    if (sdInput == 1) {
        setRange(b.vidIn, 0, 3, true);
        b.vidIn[3] = false;
    } else if (sdInput == 0) {
        setRange(b.vidIn, 0, 3, false);
    }
    if (rgbInput == 1 || rgbInput == 0)
        b.vidIn[20] = rgbInput == 1;
    if (hdOutput == 1) {
        setRange(b.vidOut, 10, 16, true);
        b.vidOut[11] = false;
        b.hdClock = true;
    } else if (hdOutput == 0) {
        setRange(b.vidOut, 10, 16, false);
        b.hdClock = false;
    }
    if (sdOutput == 1) {
        setRange(b.vidOut, 0, 3, true);
        b.vidOut[3] = false;
    } else if (sdOutput == 0) {
        setRange(b.vidOut, 0, 3, false);
    }
    return b;
}

ModuleConfigEffect moduleConfigEffect(int config, const QString &inFormat, const QString &outFormat)
{
    ModuleConfigEffect effect;
    effect.InFormat = inFormat;
    effect.OutFormat = outFormat;
    // An unusable set returns the given standards unchanged, empty button maps and changes left
    // false.
    if (!isUsableModuleConfig(config))
        return effect;
    // Each bit is cut to 0 or 1, so every group is set one way or the other and none is left as it
    // was.
    const auto bit = [config](int b) { return (config & b) ? 1 : 0; };
    effect.buttons = EnableFormatButtons(bit(module::HDIN), bit(module::SDIN), bit(module::RGBIN),
                                         bit(module::HDOUT), bit(module::SDOUT));
    effect.InFormat = forcedInput(config, inFormat);
    effect.OutFormat = forcedOutput(config, outFormat);
    effect.changes = true;
    return effect;
}

ModuleConfigEffect ApplyModuleConfig(int config, SettingsMirror &mirror)
{
    // The effect is worked out before either field is written, so an error raised while working it
    // out leaves the mirror as it was.
    const ModuleConfigEffect effect = moduleConfigEffect(config, mirror.InFormat, mirror.OutFormat);
    mirror.InFormat = effect.InFormat;
    mirror.OutFormat = effect.OutFormat;
    return effect;
}

} // namespace jvane
