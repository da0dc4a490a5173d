#pragma once

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "link/CommandLink.h"
#include "video/VideoServices.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace jvane {

class DataConnection;

// What the converter's one-shot actions (patterns, freeze, presets, read-back, reset) run outside
// their own classes: the video facade's push, the link's status button, the network lock-out, and
// the setting files, the screen state and the status panel above this folder. The main window
// fills these in with the real operations; tests record the calls.
struct ActionCalls {
    // The push of the whole settings mirror, and the Tools page's "Initialize" (the push with
    // the Main page after it). Both report their own errors.
    std::function<void()> SetJvane;
    std::function<void()> cmdInitialize_Click;
    // The RGB input's Auto Convert; reports its own errors.
    std::function<void()> cmdAutoConvert_Click;
    // The stored screen state.
    std::function<void()> Save_Screen;
    // The first setting file (name order, no case) saved for an RGB source of these totals
    // (within 10) and this output standard, loaded into the mirror and made the current file;
    // its name, or nothing when no file matches. Pushes nothing.
    std::function<std::optional<QString>(double totalH, double totalV, const QVariant &outFormat)> recallByRgbTotals;
    // The status panel's "File: " and the name, marked in the alternative fore colour until the
    // next exchange puts the panel's colour back.
    std::function<void(const QString &name)> showFileStatus;
    // The window locked to the three control-mode buttons and Exit, "Comm. Setup" shown.
    std::function<void()> applyNetworkLockout;
    // Status polling: whether it is on (the button reads "Status On"), and its button's Click.
    std::function<bool()> statusOn;
    std::function<void()> cmdTimer7OnOff_Click;
    // The Main page's input read-out (the push writes it back).
    std::function<QString()> inputReadout;
    std::function<void(const QString &text)> setInputReadout;
};

// The converter actions' services, owned by the main window.
struct ActionServices {
    PanelState &state;
    ConverterLine &line;
    WindowBusy &window;
    Dialogs &dialogs;
    ErrorReporter &errors;
    PictureGeometry &geometry;
    ActionCalls calls;
    DataConnection &data;

    // One exchange with the await flag in force; this exchange's own answer.
    ExchangeResult send(const QString &command, double delay, int check) const
    {
        return line.exchange(command, delay, state.AwaitReplies, check);
    }
    // This query's own answer, checked (check 1): its value when it is a value reply that names
    // the setting asked for (the converter's capitals need not be ours); `told` when the link has
    // already shown the operator why no value came.
    struct Answer {
        std::optional<QString> value;
        bool told = false;
    };
    Answer answerTo(const QString &query, double delay) const
    {
        const auto reply = send(query, delay, 1);
        if (!reply || !reply->isValue())
            return {std::nullopt, reply.told};
        const QString name = CommandLink::splitValueReply(reply->message).name;
        if (name.compare(query.chopped(1), Qt::CaseInsensitive) != 0)
            return {};
        return {reply->value.toString(), false};
    }
    std::optional<QString> valueOf(const QString &query, double delay, bool *told = nullptr) const
    {
        const Answer answer = answerTo(query, delay);
        if (told)
            *told = answer.told;
        return answer.value;
    }
    // Sent, the delay waited, no reply read.
    void sendNoWait(const QString &command, double delay) const { line.exchange(command, delay, 0, 0); }
    void report(const AppError &e) const { errors.HandleError(e); }
};

} // namespace jvane
