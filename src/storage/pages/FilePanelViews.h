#pragma once

#include "storage/FilePanel.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace jvane {

class DeletePanel;
class ErrorReporter;
class OpenPanel;
class SavePanel;

// The widgets of the File page's Open, Save and Delete panels, each built into its panel and
// mirroring its panel's state. What the operator does goes to the panel's handlers, entered
// through guarded() with the common error box.

// Keeps a list widget in line with a panel's entries and selection, and tells the panel of the
// operator's choices: a new selection by mouse or key, or a click on the entry already selected
// (the current file is shown selected without being chosen). Giving the list the focus chooses
// nothing.
class FileListView : public QObject {
    Q_OBJECT
public:
    FileListView(QListWidget *list, const FilePanel &panel, std::function<void(int)> chosen);
    void relist();
    void select();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *list_;
    const FilePanel &panel_;
    std::function<void(int)> chosen_;
    bool syncing_ = false;
    bool pressing_ = false;
    bool choseInPress_ = false;
};

class OpenPanelView : public QObject {
    Q_OBJECT
public:
    OpenPanelView(OpenPanel &panel, ErrorReporter &errors, QWidget *parent);
    QListWidget *List201() const { return list_; }
    QLineEdit *txt201() const { return txt201_; }
    QPushButton *cmdRecall() const { return cmdRecall_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }

private:
    OpenPanelView(OpenPanel &panel, ErrorReporter &errors, QWidget *parent, QWidget *body);
    void sync();

    OpenPanel &panel_;
    QListWidget *list_;
    QLineEdit *txt201_;
    QPushButton *cmdRecall_;
    QPushButton *cmdCancel_;
    FileListView listView_;
};

class SavePanelView : public QObject {
    Q_OBJECT
public:
    SavePanelView(SavePanel &panel, ErrorReporter &errors, QWidget *parent);
    QListWidget *List202() const { return list_; }
    QLineEdit *txt202a() const { return txt202a_; }
    QLineEdit *txt202b() const { return txt202b_; }
    QCheckBox *chk202() const { return chk202_; }
    QPushButton *cmdSave() const { return cmdSave_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }

private:
    SavePanelView(SavePanel &panel, ErrorReporter &errors, QWidget *parent, QWidget *body);
    void sync();

    SavePanel &panel_;
    QListWidget *list_;
    QLineEdit *txt202a_;
    QGroupBox *Frame18_;
    QCheckBox *chk202_;
    QLineEdit *txt202b_;
    QPushButton *cmdSave_;
    QPushButton *cmdCancel_;
    FileListView listView_;
    bool syncing_ = false;
};

class DeletePanelView : public QObject {
    Q_OBJECT
public:
    // `showKeyboard`: the on-screen keyboard beside the panel, or hidden.
    DeletePanelView(DeletePanel &panel, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
                    QWidget *parent);
    QListWidget *List203() const { return list_; }
    QLineEdit *txt203a() const { return txt203a_; }
    QLineEdit *txt203b() const { return txt203b_; }
    QCheckBox *chk203() const { return chk203_; }
    QPushButton *cmdDelete() const { return cmdDelete_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }

private:
    DeletePanelView(DeletePanel &panel, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
                    QWidget *parent, QWidget *body);
    void sync();

    DeletePanel &panel_;
    std::function<void(bool)> showKeyboard_;
    QListWidget *list_;
    QLineEdit *txt203a_;
    QCheckBox *chk203_;
    QLineEdit *txt203b_;
    QPushButton *cmdDelete_;
    QPushButton *cmdCancel_;
    FileListView listView_;
    bool syncing_ = false;
    bool keyboardShown_ = false;
};

} // namespace jvane
