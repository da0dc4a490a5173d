#pragma once

#include <QObject>

#include <array>

namespace jvane {

// Whether the test patterns hold the controls whose settings would fight them: the page buttons
// of LockedPages, the video facade's Initialize and RGB HD sync buttons, and the Tools page's
// aspect-ratio, control-mode, flash-upgrade and status-check frames. The patterns set it; the
// owners of those controls follow lockChanged.
class PatternLock : public QObject {
    Q_OBJECT
public:
    // The page buttons (cmdMain) a pattern locks: File, Options, Presets, Video IN, V and H
    // Filter, Zoom.
    static constexpr std::array<int, 7> LockedPages{1, 2, 4, 8, 10, 11, 15};

    bool isLocked() const { return locked_; }
    // Told every time, not only on a change: a failed switch frees the controls whatever state
    // they were left in.
    void setLocked(bool locked)
    {
        locked_ = locked;
        Q_EMIT lockChanged(locked);
    }

Q_SIGNALS:
    void lockChanged(bool locked);

private:
    bool locked_ = false;
};

} // namespace jvane
