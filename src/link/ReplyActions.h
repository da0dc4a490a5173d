#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace jvane {

struct LinkContext;

// What the program does with a value reply, by the value's name: the input status (sync loss,
// reset) and the totals of an RGB input. A status that is not a number, or too large for the
// 16-bit conversion, raises an error to the handler that started the exchange; a total that
// cannot be used (no number, 0, negative, beyond 16 bits) leaves the total in force and is
// noted in the panel's mended values.
class ReplyActions {
public:
    explicit ReplyActions(LinkContext &context) : ctx_(context) {}

    void ActOnReply(int code, const QVariant &value, const QString &name, const QString &reply);

    // How many "in.status" values have been acted on: lets the status poll tell whether a query
    // brought a status at all.
    int statusRepliesSeen() const { return statusReplies_; }
    // How many times the operator has been asked about a lost sync.
    int syncLossBoxesShown() const { return syncLossBoxes_; }

    // The largest total the stored settings can hold.
    static constexpr int MaxTotal = 32767;
    // How a box says that an unusable answer left a total in force: "the total last reported,
    // 1344, is kept".
    static QString keptTotalText(double total);

private:
    void actOnStatus(const QVariant &value);
    void actOnTotal(double &total, int &stored, const QString &what, const QVariant &value);
    // The converter reset, run from the event loop once the exchange in progress has ended.
    void queueReset();

    LinkContext &ctx_;
    int statusReplies_ = 0;
    int syncLossBoxes_ = 0;
    // Context of the queued reset: a reset still pending when the link goes is dropped with it.
    QObject queue_;
};

} // namespace jvane
