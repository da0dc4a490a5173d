/*
 * Builds the widgets of the File page's Open, Save and Delete panels inside each panel and keeps
 * them in step with it. Each view's constructor creates a body widget in the panel, fills it
 * through the small factory helpers and lays it out with panelLayout. It then wires widget signals
 * to the panel's handlers through entered(), and the panel's listed, changed and focusRequested
 * signals back to relist, sync and setFocus. FileListView handles the file list for all three
 * views. Writes made while mirroring the panel are fenced by syncing_ flags so they are not
 * reported back as operator input.
 */
#include "storage/pages/FilePanelViews.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "storage/DeletePanel.h"
#include "storage/OpenPanel.h"
#include "storage/SavePanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace jvane {

namespace {

// Sets the object name and hands back the same pointer, typed as it came in, so a widget can be
// created, named and stored in one expression.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    return named(new QLabel(text, parent), name);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setMinimumWidth(90);
    return b;
}

QLineEdit *box(const QString &name, int maxLength, bool password, QWidget *parent)
{
    auto *e = named(new QLineEdit(parent), name);
    // A maxLength of 0 or less leaves the line edit's own limit in place; the Open and Delete name
    // boxes pass 0.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QListWidget *list(const QString &name, QWidget *parent)
{
    auto *l = named(new QListWidget(parent), name);
    // One row at a time: FileListView reports only the first selected item.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setMinimumWidth(220);
    l->setUniformItemSizes(true);  // thousands of files list at once
    return l;
}

// Every handler of a panel runs through here: an error goes to the common error box.
auto entered(ErrorReporter &errors)
{
    // The returned callable holds errors by reference, so the reporter must outlive every
    // connection that keeps the callable.
    return [&errors](const std::function<void()> &body) {
        guarded(body, [&errors](const AppError &e) { errors.HandleError(e); });
    };
}

// The list beside a column of boxes, the buttons under them; all above the on-screen keyboard,
// which stands at the bottom of the page.
void panelLayout(QWidget *body, QListWidget *files, QWidget *fields, QPushButton *action, QPushButton *cancel)
{
    auto *grid = new QGridLayout(body);
    // The list spans rows 0 to 2 of column 0. Row 2 of column 1 stays empty and takes all spare
    // height, so the boxes and buttons stay packed at the top beside a full-height list.
    grid->addWidget(files, 0, 0, 3, 1);
    grid->addWidget(fields, 0, 1, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    body->setMaximumHeight(280);
}

// The panel's own widget, placed in the panel whatever layout it already has.
QWidget *panelBody(QWidget *panel)
{
    auto *body = new QWidget(panel);
    QLayout *layout = panel->layout();
    // A panel without a layout gets a vertical box, so the body always has a layout to sit in.
    if (!layout)
        layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    // In a box layout, the stretch after the body pushes it to the top; other layouts are left as
    // they are.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addStretch();
    return body;
}

void setText(QLineEdit *box, const QString &text)
{
    // A box whose text already matches is left untouched, so the operator's cursor stays put
    // instead of jumping to the end as QLineEdit::setText would move it.
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// The viewport filter sees each mouse press before the list acts on it. A selection change made
// during a press sets choseInPress_, so that press's itemPressed does not report the same row
// twice. A press on the item already selected changes no selection, so itemPressed reports it
// instead.
FileListView::FileListView(QListWidget *list, const FilePanel &panel, std::function<void(int)> chosen)
    : list_(list), panel_(panel), chosen_(std::move(chosen))
{
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (syncing_)
            return;
        const QList<QListWidgetItem *> selected = list_->selectedItems();
        // Clearing the selection reports nothing; only a selected row counts as chosen.
        if (selected.isEmpty())
            return;
        choseInPress_ = pressing_;
        chosen_(list_->row(selected.first()));
    });
    connect(list_, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        if (!choseInPress_)
            chosen_(list_->row(item));
        choseInPress_ = false;
    });
}

// Passes every event on unchanged. It only records whether a mouse button is down, and each new
// press clears the mark of a choice made in an earlier one.
bool FileListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressing_ = true;
        choseInPress_ = false;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressing_ = false;
    }
    return QObject::eventFilter(watched, event);
}

// Rows are rebuilt in the panel's entry order, so a row number equals an entry index. syncing_
// keeps the clear and the refill from being reported as choices; select() then restores the
// panel's selection under its own guard.
void FileListView::relist()
{
    syncing_ = true;
    list_->clear();
    QStringList names;
    names.reserve(panel_.entries().size());
    for (const FileEntry &e : panel_.entries())
        names += e.name;
    list_->addItems(names);
    syncing_ = false;
    select();
}

void FileListView::select()
{
    const int row = panel_.selected();
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    // Returns early when the list already matches. For panel row 3, that is when the first
    // selected item is row 3; for row -1, when nothing is selected. Only a mismatch touches the
    // list.
    if (row >= 0 ? !selected.isEmpty() && list_->row(selected.first()) == row : selected.isEmpty())
        return;
    syncing_ = true;
    if (row >= 0)
        list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        list_->clearSelection();
    syncing_ = false;
}

// Delegates so that panelBody(parent) exists before the members that are created inside it.
OpenPanelView::OpenPanelView(OpenPanel &panel, ErrorReporter &errors, QWidget *parent)
    : OpenPanelView(panel, errors, parent, panelBody(parent))
{
}

// Members are built in declaration order, list_ before listView_, so the list exists when
// FileListView installs its filter and connections on it.
OpenPanelView::OpenPanelView(OpenPanel &panel, ErrorReporter &errors, QWidget *parent, QWidget *body)
    : QObject(parent), panel_(panel), list_(list(QStringLiteral("List201"), body)),
      txt201_(box(QStringLiteral("txt201"), 0, false, body)),
      cmdRecall_(button(QStringLiteral("cmdRecall"), QStringLiteral("&Recall"), body)),
      cmdCancel_(button(QStringLiteral("cmdCancel_2"), QStringLiteral("&Cancel"), body)),
      listView_(list_, panel, [this, enter = entered(errors)](int row) { enter([&] { panel_.List201_Click(row); }); })
{
    // The name box only shows the panel's text and none of its signals is connected, which is why
    // this view needs no syncing_ guard.
    txt201_->setReadOnly(true);
    auto *fields = new QWidget(body);
    auto *column = new QVBoxLayout(fields);
    column->addWidget(txt201_);
    panelLayout(body, list_, fields, cmdRecall_, cmdCancel_);

    const auto enter = entered(errors);
    connect(cmdRecall_, &QPushButton::clicked, this, [this, enter] { enter([&] { panel_.cmdRecall_Click(); }); });
    connect(&panel_, &FilePanel::listed, this, [this] { listView_.relist(); });
    connect(&panel_, &FilePanel::changed, this, &OpenPanelView::sync);
    // The requested target is ignored: the Open panel always focuses its list.
    connect(&panel_, &FilePanel::focusRequested, this, [this](PanelFocus) { list_->setFocus(); });
    sync();
}

void OpenPanelView::sync()
{
    listView_.select();
    setText(txt201_, panel_.txt201());
    cmdRecall_->setEnabled(panel_.cmdRecallEnabled());
}

SavePanelView::SavePanelView(SavePanel &panel, ErrorReporter &errors, QWidget *parent)
    : SavePanelView(panel, errors, parent, panelBody(parent))
{
}

// Frame18_ and chk202_ start null and are built in the body below; sync() runs last, after both
// exist.
SavePanelView::SavePanelView(SavePanel &panel, ErrorReporter &errors, QWidget *parent, QWidget *body)
    : QObject(parent), panel_(panel), list_(list(QStringLiteral("List202"), body)),
      txt202a_(box(QStringLiteral("txt202a"), SavePanel::MaxName, false, body)),
      Frame18_(nullptr), chk202_(nullptr),
      txt202b_(box(QStringLiteral("txt202b"), SavePanel::MaxPassword, true, body)),
      cmdSave_(button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), body)),
      cmdCancel_(button(QStringLiteral("cmdCancel_3"), QStringLiteral("&Cancel"), body)),
      listView_(list_, panel, [this, enter = entered(errors)](int row) { enter([&] { panel_.List202_Click(row); }); })
{
    auto *fields = new QWidget(body);
    auto *grid = new QGridLayout(fields);
    grid->addWidget(label(QStringLiteral("Label49"), QStringLiteral("Name:"), fields), 0, 0);
    grid->addWidget(txt202a_, 0, 1);
    Frame18_ = named(new QGroupBox(fields), QStringLiteral("Frame18"));
    auto *tick = new QHBoxLayout(Frame18_);
    tick->addWidget(label(QStringLiteral("Label35"), QStringLiteral("PassWord:"), Frame18_));
    chk202_ = named(new QCheckBox(Frame18_), QStringLiteral("chk202"));
    tick->addWidget(chk202_);
    tick->addStretch();
    grid->addWidget(Frame18_, 1, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Label36"), QStringLiteral("PassWord:"), fields), 2, 0);
    grid->addWidget(txt202b_, 2, 1);
    panelLayout(body, list_, fields, cmdSave_, cmdCancel_);

    const auto enter = entered(errors);
    // While sync() writes the panel's values into these widgets, syncing_ drops the resulting
    // textChanged and toggled signals, so only the operator's edits reach the panel.
    connect(txt202a_, &QLineEdit::textChanged, this, [this, enter](const QString &text) {
        if (!syncing_)
            enter([&] { panel_.txt202a_Change(text); });
    });
    connect(txt202b_, &QLineEdit::textChanged, this, [this, enter](const QString &text) {
        if (!syncing_)
            enter([&] { panel_.txt202b_Change(text); });
    });
    connect(chk202_, &QCheckBox::toggled, this, [this, enter](bool ticked) {
        if (!syncing_)
            enter([&] { panel_.chk202_Click(ticked); });
    });
    connect(cmdSave_, &QPushButton::clicked, this, [this, enter] { enter([&] { panel_.cmdSave_Click(); }); });
    connect(&panel_, &FilePanel::listed, this, [this] { listView_.relist(); });
    connect(&panel_, &FilePanel::changed, this, &SavePanelView::sync);
    // sync() runs first so the boxes carry the panel's current enabled state before one is
    // focused, since a disabled widget does not take the focus. Any target other than Password
    // focuses the name box.
    connect(&panel_, &FilePanel::focusRequested, this, [this](PanelFocus target) {
        sync();
        (target == PanelFocus::Password ? txt202b_ : txt202a_)->setFocus();
    });
    sync();
}

void SavePanelView::sync()
{
    syncing_ = true;
    listView_.select();
    setText(txt202a_, panel_.txt202a());
    setText(txt202b_, panel_.txt202b());
    chk202_->setChecked(panel_.chk202());
    Frame18_->setEnabled(panel_.Frame18Enabled());
    txt202b_->setEnabled(panel_.txt202bEnabled());
    cmdSave_->setEnabled(panel_.cmdSaveEnabled());
    syncing_ = false;
}

DeletePanelView::DeletePanelView(DeletePanel &panel, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
                                 QWidget *parent)
    : DeletePanelView(panel, errors, std::move(showKeyboard), parent, panelBody(parent))
{
}

DeletePanelView::DeletePanelView(DeletePanel &panel, ErrorReporter &errors, std::function<void(bool)> showKeyboard,
                                 QWidget *parent, QWidget *body)
    : QObject(parent), panel_(panel), showKeyboard_(std::move(showKeyboard)),
      list_(list(QStringLiteral("List203"), body)), txt203a_(box(QStringLiteral("txt203a"), 0, false, body)),
      chk203_(nullptr), txt203b_(box(QStringLiteral("txt203b"), SavePanel::MaxPassword, true, body)),
      cmdDelete_(button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), body)),
      cmdCancel_(button(QStringLiteral("cmdCancel_4"), QStringLiteral("&Cancel"), body)),
      listView_(list_, panel, [this, enter = entered(errors)](int row) { enter([&] { panel_.List203_Click(row); }); })
{
    txt203a_->setReadOnly(true);
    auto *fields = new QWidget(body);
    auto *grid = new QGridLayout(fields);
    grid->addWidget(label(QStringLiteral("Label48"), QStringLiteral("Name:"), fields), 0, 0);
    grid->addWidget(txt203a_, 0, 1);
    // The tick box only shows whether the chosen file is protected: its frame never takes input.
    auto *frame = named(new QGroupBox(fields), QStringLiteral("Frame21"));
    frame->setEnabled(false);
    auto *tick = new QHBoxLayout(frame);
    tick->addWidget(label(QStringLiteral("Label47"), QStringLiteral("PassWord:"), frame));
    chk203_ = named(new QCheckBox(frame), QStringLiteral("chk203"));
    tick->addWidget(chk203_);
    tick->addStretch();
    grid->addWidget(frame, 1, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Label46"), QStringLiteral("PassWord:"), fields), 2, 0);
    grid->addWidget(txt203b_, 2, 1);
    panelLayout(body, list_, fields, cmdDelete_, cmdCancel_);

    const auto enter = entered(errors);
    connect(txt203b_, &QLineEdit::textChanged, this, [this, enter](const QString &text) {
        if (!syncing_)
            enter([&] { panel_.txt203b_Change(text); });
    });
    connect(cmdDelete_, &QPushButton::clicked, this, [this, enter] { enter([&] { panel_.cmdDelete_Click(); }); });
    connect(&panel_, &FilePanel::listed, this, [this] { listView_.relist(); });
    connect(&panel_, &FilePanel::changed, this, &DeletePanelView::sync);
    // Password focuses the password box, Button focuses the Delete button, and any other target
    // focuses the list, after sync() has brought the enabled states up to date.
    connect(&panel_, &FilePanel::focusRequested, this, [this](PanelFocus target) {
        sync();
        switch (target) {
        case PanelFocus::Password:
            txt203b_->setFocus();
            break;
        case PanelFocus::Button:
            cmdDelete_->setFocus();
            break;
        default:
            list_->setFocus();
            break;
        }
    });
    sync();
}

void DeletePanelView::sync()
{
    syncing_ = true;
    listView_.select();
    setText(txt203a_, panel_.txt203a());
    setText(txt203b_, panel_.txt203b());
    chk203_->setChecked(panel_.chk203());
    txt203a_->setEnabled(panel_.txt203aEnabled());
    txt203b_->setEnabled(panel_.txt203bEnabled());
    cmdDelete_->setEnabled(panel_.cmdDeleteEnabled());
    syncing_ = false;
    // The callback runs only when the panel's keyboard state differs from the last one passed on,
    // outside the syncing_ window. keyboardShown_ starts false, so a panel that starts with the
    // keyboard hidden calls nothing on the first sync.
    if (panel_.keyboardShown() != keyboardShown_) {
        keyboardShown_ = panel_.keyboardShown();
        if (showKeyboard_)
            showKeyboard_(keyboardShown_);
    }
}

} // namespace jvane
