/*
 * Builds the splash window on a grey background with coloured labels, a 240×150 picture label and
 * a wait message. A 700 ms timer blinks the wait message by toggling its visibility. setBordered
 * switches between a frameless window and a fixed window with a title bar, re-showing the window
 * if the switch hid it. showDatabaseWait trades the blinking loading text for a steady
 * database-wait text and back, growing and recentring the window to fit. SplashDatabaseWait hooks
 * the splash into a SharedConnection's lock-wait callback for its own lifetime, chaining and later
 * restoring the callback that was there before.
 */
#include "shell/frmInitial.h"

#include "common/Clock.h"
#include "data/SharedConnection.h"
#include "ui/WidgetColors.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace jvane {

namespace {

// Starts from the label's current font and changes only its point size and boldness, then sets the
// text colour.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int pointSize,
                  const QColor &color, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    setForeColor(l, color);
    return l;
}

} // namespace

frmInitial::frmInitial(Clock &clock, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmInitial"));
    setWindowTitle(QStringLiteral("  J Vane"));
    setBackColor(this, QColor(0x80, 0x80, 0x80));

    const QColor yellow(0xFF, 0xFF, 0x00);
    const QColor white(0xFF, 0xFF, 0xFF);
    labels_[0] = makeLabel(this, QStringLiteral("Label_0"), QStringLiteral("Orrery Labs"), 30, yellow, true);
    labels_[1] = makeLabel(this, QStringLiteral("Label_1"), QStringLiteral("(c) Orrery Labs"), 9, white);
    labels_[2] = makeLabel(this, QStringLiteral("Label_2"), QStringLiteral("J Vane Control Software"), 15,
                           white, true);
    labels_[3] = makeLabel(this, QStringLiteral("Label_3"), QStringLiteral(".700"), 11, white);
    lblWaitMsg_ = makeLabel(this, QStringLiteral("lblWaitMsg"), LoadingText, 12, yellow, true);
    lblWaitMsg_->setAlignment(Qt::AlignCenter);
    // Blinking must not make the window jump.
    QSizePolicy keep = lblWaitMsg_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblWaitMsg_->setSizePolicy(keep);

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    // Any picture given to Image1 is stretched to this fixed 240 by 150 box.
    image1_->setFixedSize(240, 150);
    image1_->setScaledContents(true);

    auto *texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(labels_[2]);
    texts->addWidget(labels_[3]);
    texts->addSpacing(12);
    texts->addWidget(labels_[1]);
    texts->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(image1_);
    middle->addSpacing(20);
    middle->addLayout(texts);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(labels_[0], 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(middle);
    layout->addSpacing(10);
    layout->addWidget(lblWaitMsg_);

    // The splash starts frameless. Since it is not yet visible, setBordered does not show it here.
    setBordered(false);

    timer1_ = clock.createTimer(this);
    timer1_->setInterval(700);
    connect(timer1_, &ClockTimer::timeout, this, &frmInitial::Timer1_Timer);
    // Blinking starts as soon as the splash is built, before it is shown.
    timer1_->start();
}

QLabel *frmInitial::label(int index) const
{
    // Any index outside 0..3 yields nullptr, e.g. label(4).
    return index >= 0 && index < 4 ? labels_[index] : nullptr;
}

void frmInitial::setBordered(bool bordered)
{
    // Visibility is read before the flags change: Qt hides a widget whose window flags are set, so
    // a visible splash is shown again at the end.
    const bool wasVisible = isVisible();
    bordered_ = bordered;
    if (bordered) {
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                       | Qt::CustomizeWindowHint);
        // The bordered window is fixed at its current size hint. fitText later widens this fixed
        // size when the text grows.
        setFixedSize(sizeHint());
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    if (wasVisible)
        show();
}

void frmInitial::Timer1_Timer()
{
    // Each tick flips the message, so it is visible for one 700 ms period and hidden for the next.
    lblWaitMsg_->setHidden(!lblWaitMsg_->isHidden());
}

void frmInitial::showDatabaseWait(bool waiting, int seconds)
{
    if (waiting) {
        // Shown steadily: a message to read, not a blinking one.
        timer1_->stop();
        // The seconds figure comes from SplashDatabaseWait, rounded up to whole seconds.
        lblWaitMsg_->setText(QStringLiteral(" Another program holds the database.\n"
                                            " Waiting for it, at most %1 s.....")
                                 .arg(seconds));
        lblWaitMsg_->setHidden(false);
    } else {
        lblWaitMsg_->setText(LoadingText);
        timer1_->start();
    }
    // The window only ever grows to fit the longer text. Returning to the loading text keeps the
    // larger size.
    fitText();
    // repaint draws at once rather than at the next event loop pass, so the message appears before
    // the wait begins.
    repaint();
}

void frmInitial::fitText()
{
    // A fixed border keeps the size it was given: it takes the longer message's size anew.
    if (bordered_)
        setFixedSize(sizeHint().expandedTo(size()));
    else
        resize(sizeHint().expandedTo(size()));
    // The window is recentred because its size may have just changed.
    centre();
}

void frmInitial::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centring on every show puts the splash in the middle of the primary screen's free area.
    centre();
}

void frmInitial::centre()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, with an available area of 1920×1040 at the origin (centre 959,519) and a
        // 400×300 window (rect centre 199,149), the window moves to 760,370.
        move(area.center() - rect().center());
    }
}

SplashDatabaseWait::SplashDatabaseWait(frmInitial &splash, SharedConnection &connection)
    : connection_(connection), before_(connection.lockWaitShown())
{
    // The earlier callback is captured by value, and the splash through a QPointer so that a
    // destroyed splash is skipped. The timeout is rounded up to seconds: 2500 ms gives
    // (2500+999)/1000 = 3, and 3000 ms also gives 3.
    connection.setLockWaitShown([said = QPointer<frmInitial>(&splash), shown = before_, &connection](bool waiting) {
        if (said)
            said->showDatabaseWait(waiting, (connection.busyTimeout() + 999) / 1000);
        // The earlier callback still runs after the splash, so the wait is also shown where it was
        // shown before.
        if (shown)
            shown(waiting);
    });
}

SplashDatabaseWait::~SplashDatabaseWait()
{
    // Restoring the earlier callback drops the lambda that holds the splash and connection.
    connection_.setLockWaitShown(before_);
}

} // namespace jvane
