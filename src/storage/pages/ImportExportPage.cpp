/*
 * Builds the Database tab and keeps it a mirror of the ImportExportWizard. Both button arrays pass
 * their clicked index to the wizard, and each list's selection is copied row by row into the
 * wizard's ExchangeLists. Every changed() of the wizard rebuilds both lists and the frame's
 * visibility in refresh(), where refreshing_ and signal blockers keep the rebuild from being
 * copied back as operator selections. markAsked marks one row of the chosen list without reporting
 * it to the wizard.
 */
#include "storage/pages/ImportExportPage.h"

#include "storage/ImportExportWizard.h"
#include "ui/ButtonArray.h"
#include "ui/PageKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace jvane {

using namespace pagekit;

namespace {

// Names longer than this are cut by shownText().
constexpr int kShownLength = 80;

QListWidget *presetList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    // Several rows can be selected at once. With sorting off, rows keep the wizard's order, so a
    // row number is also the index into that side's list in the wizard.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    list->setMinimumSize(240, 180);
    return list;
}

} // namespace

ImportExportPage::ImportExportPage(ImportExportWizard &wizard, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), wizard_(wizard)
{
    auto *layout = new QVBoxLayout(this);

    QGroupBox *frame32 = frame(this, 32, QString());
    auto *f32 = new QHBoxLayout(frame32);
    f32->addWidget(label(frame32, QStringLiteral("Label5"), QStringLiteral("Import/Export Database ")));
    cmdDatabase_ = std::make_unique<ButtonArray>(QStringLiteral("cmdDatabase"),
                                                 ButtonArray::range(0, 1, {QStringLiteral("Import"), QStringLiteral("Export")}),
                                                 frame32, errors);
    for (QPushButton *b : cmdDatabase_->buttons())
        f32->addWidget(b);
    f32->addStretch();
    cmdDatabase_->onClick([this](int index) { wizard_.cmdDatabase_Click(index); });
    layout->addWidget(frame32, 0, Qt::AlignLeft);

    frame33_ = frame(this, 33, QString());
    auto *grid = new QGridLayout(frame33_);
    full_ = presetList(frame33_, QStringLiteral("ListFullPreset"));
    sel_ = presetList(frame33_, QStringLiteral("ListSelPreset"));
    grid->addWidget(full_, 0, 0, 1, 2);
    grid->addWidget(sel_, 0, 2, 1, 2);
    grid->addWidget(label(frame33_, QStringLiteral("Label6"),
                          QStringLiteral("Select            Sellect All          Deselect       Deselect  All")),
                    1, 0, 1, 4);
    // The six buttons are placed by the wizard's index constants, not by their order in the array.
    cmdSelPreset_ = std::make_unique<ButtonArray>(QStringLiteral("cmdSelPreset"),
                                                  ButtonArray::range(0, 5, ImportExportWizard::Captions), frame33_,
                                                  errors);
    // ">", ">>", "<", "<<" in one row; "Cancel" left and "Finish" right below it.
    const int row[] = {ImportExportWizard::Select, ImportExportWizard::SelectAll, ImportExportWizard::Deselect,
                       ImportExportWizard::DeselectAll};
    for (int column = 0; column < 4; ++column)
        grid->addWidget(cmdSelPreset_->button(row[column]), 2, column);
    grid->addWidget(cmdSelPreset_->button(ImportExportWizard::Cancel), 3, 0);
    grid->addWidget(cmdSelPreset_->button(ImportExportWizard::Finish), 3, 3);
    cmdSelPreset_->onClick([this](int index) { wizard_.cmdSelPreset_Click(index); });
    layout->addWidget(frame33_, 0, Qt::AlignLeft);
    layout->addStretch();

    // Any selection change copies the whole list's state across, not just the item that changed.
    connect(full_, &QListWidget::itemSelectionChanged, this, [this] { takeSelection(full_, ExchangeLists::Full); });
    connect(sel_, &QListWidget::itemSelectionChanged, this, [this] { takeSelection(sel_, ExchangeLists::Sel); });
    connect(full_, &QListWidget::itemDoubleClicked, this, [this] { wizard_.ListFullPreset_DblClick(); });
    connect(&wizard_, &ImportExportWizard::changed, this, &ImportExportPage::refresh);
    connect(&wizard_, &ImportExportWizard::wizardShown, frame33_, &QWidget::setVisible);
    connect(&wizard_, &ImportExportWizard::focusChosenList, this, [this] { sel_->setFocus(); });
    connect(&wizard_, &ImportExportWizard::chosenRowAsked, this, &ImportExportPage::markAsked);
    refresh();
}

ImportExportPage::~ImportExportPage() = default;

QString ImportExportPage::shownText(const QString &name)
{
    // A 100-character name shows as its first 80 characters plus one trailing mark, 81 in all;
    // names of 80 or fewer are shown whole.
    return name.size() > kShownLength ? name.left(kShownLength) + QChar(0x2026) : name;
}

void ImportExportPage::takeSelection(QListWidget *list, int side)
{
    // Selection changes made by refresh() itself are not copied back.
    if (refreshing_)
        return;
    // side arrives as an int from the connections above, holding Full or Sel.
    const auto s = ExchangeLists::Side(side);
    for (int row = 0; row < list->count(); ++row)
        wizard_.lists().setSelected(s, row, list->item(row)->isSelected());
}

void ImportExportPage::markAsked(int row)
{
    // A row outside the list yields no item, and the call does nothing.
    QListWidgetItem *item = sel_->item(row);
    if (!item)
        return;
    // With the list's signals blocked, this selection is not copied into the wizard by
    // takeSelection.
    const QSignalBlocker block(sel_);
    sel_->clearSelection();
    item->setSelected(true);
    // In sight and under the focus frame.
    sel_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    sel_->scrollToItem(item);
}

void ImportExportPage::refresh()
{
    refreshing_ = true;
    const auto fill = [this](QListWidget *list, ExchangeLists::Side side) {
        // Blocking the list's signals keeps clear() and the selections restored below from
        // reaching takeSelection during the rebuild.
        const QSignalBlocker block(list);
        const auto &items = wizard_.lists().items(side);
        QStringList texts;
        texts.reserve(items.size());
        for (const ExchangeLists::Item &item : items)
            texts += shownText(item.entry.name);
        list->clear();
        list->addItems(texts);
        // Selections are restored by row, which relies on the texts having been added in the
        // wizard's order.
        for (int row = 0; row < items.size(); ++row)
            if (items.at(row).selected)
                list->item(row)->setSelected(true);
    };
    fill(full_, ExchangeLists::Full);
    fill(sel_, ExchangeLists::Sel);
    frame33_->setVisible(wizard_.isWizardShown());
    refreshing_ = false;
}

} // namespace jvane
