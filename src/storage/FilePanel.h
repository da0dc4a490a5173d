#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace jvane {

class WindowBusy;

// Names the file just recalled or saved in the status panel, in the scheme's marking colour.
using FileStatus = std::function<void(const QString &name)>;

// One entry of a File page list: the name shown and the row it stands for.
struct FileEntry {
    QString name;
    qint64 rowid = -1;
    friend bool operator==(const FileEntry &, const FileEntry &) = default;
};

// What a listing found: the entries in list order, and the first one named as the current
// setting file (-1 when none is).
struct FileListing {
    QList<FileEntry> entries;
    int current = -1;
};

enum class PanelFocus { List, Name, Password, Button };

// The state of one File page panel that works on setting files, free of widgets: its list, the
// entry shown selected, and its handlers. The page mirrors it on every changed().
class FilePanel : public QObject {
    Q_OBJECT
public:
    explicit FilePanel(WindowBusy &window) : window_(window) {}

    const QList<FileEntry> &entries() const { return entries_; }
    int selected() const { return selected_; }
    // Where the operator works next once a listing has given the window back.
    void requestFocus(PanelFocus target) { Q_EMIT focusRequested(target); }

Q_SIGNALS:
    // The entries were replaced (a listing, a delete emptying the list).
    void listed();
    // Any other state of the panel changed.
    void changed();
    void focusRequested(jvane::PanelFocus target);

protected:
    // Moves the focus only while the window takes input (handlers run by a listing leave it).
    void focusIfEnabled(PanelFocus target);
    const FileEntry *entry(int index) const
    {
        return index >= 0 && index < entries_.size() ? &entries_.at(index) : nullptr;
    }

    WindowBusy &window_;
    QList<FileEntry> entries_;
    int selected_ = -1;
    // Set while a listing selects the current setting file in the list.
    bool ListRefreshing = false;
};

} // namespace jvane
