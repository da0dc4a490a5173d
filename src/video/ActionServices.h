#pragma once

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "link/CommandLink.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace jvane {

class DataConnection;
class PictureGeometry;
class StatusTimer;
class VideoFormat;

// What the converter's one-shot actions start in the rooms above this one: the setting files,
// the stored screen state and the status panel. The main window fills these in; tests record
// the calls.
struct ActionCalls {
    // The stored screen state.
    std::function<void()> Save_Screen;
    // The first setting file (name order, no case) saved for an RGB source of these totals
    // (within 10) and this output standard, loaded into the mirror and made the current file;
    // its name, or nothing when no file matches. Pushes nothing.
    std::function<std::optional<QString>(double totalH, double totalV, const QVariant &outFormat)> recallByRgbTotals;
    // The status panel's "File: " and the name, marked in the alternative fore colour until the
    // next exchange puts the panel's colour back.
    std::function<void(const QString &name)> showFileStatus;
};

// What the converter actions (patterns, freeze, presets, read-back, reset) work with: the panel's
// context and the facades they drive.
struct ActionServices : PanelContext {
    // The push, Initialize, Auto Convert and the Main page's input read-out.
    VideoFormat &video;
    PictureGeometry &geometry;
    // The status button: the patterns pause status polling while they are on.
    StatusTimer &status;
    // The window locked to the three control-mode buttons and Exit, "Comm. Setup" shown.
    NetworkLockout &lockout;
    ActionCalls calls;
    DataConnection &data;

    // One exchange with the await flag in force; this exchange's own answer.
    ExchangeResult send(const QString &command, double delay, int check) const
    {
        return line.exchange(command, delay, state.AwaitReplies, check);
    }
    // This query's own answer, the bad ones named by the caller (the link shows no box of its
    // own for them): its value when it is a value reply that names the setting asked for (the
    // converter's capitals need not be ours); otherwise what came instead, in words that follow
    // "The converter " ("refused \"in.aspect?\" (reply \"420\")"), and `told` when the link has
    // already told the operator that nothing more will come (its time-out box answered, the line
    // broken).
    struct Answer {
        std::optional<QString> value;
        QString problem;
        bool told = false;
    };
    Answer answerTo(const QString &query, double delay) const;
    // An answer's value the caller cannot use, in the same words: "answered \"<query>\" with
    // \"<value>\", which <reason>".
    static QString unusableValue(const QString &query, const QString &value, const QString &reason);
    // The value of a query the link checks (its own box for a bad answer), or nothing.
    std::optional<QString> valueOf(const QString &query, double delay) const;
    // Sent, the delay waited, no reply read.
    void sendNoWait(const QString &command, double delay) const { line.exchange(command, delay, 0, 0); }
    void report(const AppError &e) const { errors.HandleError(e); }
};

} // namespace jvane
