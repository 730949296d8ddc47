/*
 * Edits an effect chain owned by the caller: a checkable list shows its slots, buttons add, remove
 * and move them, and a panel at the right edits the selected one. Rows carry slot ids, and the
 * slots are looked up by id when needed. An edit changes the chain first, then the list with its
 * signals blocked where they would misfire, then the selection, and finally emits chainChanged().
 * The selection drives the panel, which is rebuilt when another slot is selected. openOn() must
 * supply the chain before edits have an effect.
 */
#include "ui/dialogs/effect_chain_dialog.h"

#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "ui/dialogs/effect_panel.h"
#include "ui/dialogs/effect_panel_fields.h"

namespace sondel::ui {

namespace {

constexpr int kTemplateId = 80;
// The slot id is stored in the row under this role, so a row still finds its slot after moves.
constexpr int kSlotIdRole = Qt::UserRole;
constexpr int kChainWidth = 350;  // the list and its buttons; the panel stands to the right
constexpr int kDialogWidth = 620;
constexpr int kDialogHeight = 260;
constexpr int kButtonStrip = 45;
constexpr int kButtonRise = 35;
constexpr int kButtonHeight = 25;
constexpr int kButtonMargin = 10;
constexpr int kPanelMargin = 10;

struct AddItem {
    const char* caption;
    const char* type;
};

// The position in this table is the offset of the menu command, which addEffect() uses to find the
// type.
const std::array<AddItem, 5> kAddItems{{
    {"Echo...", "Echo"},
    {"Distortion...", "Distortion"},
    {"Flanger...", "Flanger"},
    {"Chorus...", "Chorus"},
    {"Reverb...", "Reverb"},
}};

struct ButtonItem {
    int id;
    const char* caption;
};

// The order here is the order from left to right in layoutControls().
const std::array<ButtonItem, 4> kButtons{{
    {kAddEffectId, "Add"},
    {kRemoveEffectId, "Remove"},
    {kMoveEffectUpId, "Move Up"},
    {kMoveEffectDownId, "Move Down"},
}};

}  // namespace

EffectChainDialog::EffectChainDialog(QWidget* parent) : DialogWindow(parent) {
    setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    setWindowTitle(QStringLiteral("Effect Chain"));
    list_ = new QListWidget(this);
    setControlId(list_, kEffectListId);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (size_t i = 0; i < kButtons.size(); ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(kButtons[i].caption), this);
        setControlId(buttons_[i], kButtons[i].id);
        // Keeps Enter in the dialog from pressing one of these buttons.
        buttons_[i]->setAutoDefault(false);
    }
    addMenu_ = new QMenu(this);
    for (size_t i = 0; i < kAddItems.size(); ++i) {
        QAction* action = addMenu_->addAction(QString::fromUtf8(kAddItems[i].caption));
        const int commandId = kFirstAddEffectCommand + static_cast<int>(i);
        action->setData(commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { addEffect(commandId); });
    }
    connect(list_, &QListWidget::itemSelectionChanged, this, &EffectChainDialog::showPanelOfSelection);
    connect(list_, &QListWidget::itemChanged, this, &EffectChainDialog::rowChecked);
    resize(kDialogWidth, kDialogHeight);
}

// The chain is kept by pointer, so it must outlive its use here. While the dialog is visible the
// call just shows it again and keeps the chain already open.
void EffectChainDialog::openOn(EffectChain& chain) {
    if (isVisible()) return showModeless();
    chain_ = &chain;
    fillList();
    showModeless();
}

void EffectChainDialog::command(int id, int) {
    switch (id) {
        // popup() returns at once; the choice arrives later through the action's triggered signal.
        case kAddEffectId: addMenu_->popup(QCursor::pos()); break;
        case kRemoveEffectId: removeSelected(); break;
        case kMoveEffectUpId: moveSelected(true); break;
        case kMoveEffectDownId: moveSelected(false); break;
        default: break;
    }
}

// --- the list ---

void EffectChainDialog::fillList() {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const EffectSlot& slot : *chain_) appendRow(slot);
    // Called directly because the list's signals are blocked here. Nothing is selected after the
    // refill, so a panel left from an earlier chain is deleted.
    showPanelOfSelection();
}

QListWidgetItem* EffectChainDialog::appendRow(const EffectSlot& slot) {
    // The item joins the list when constructed, so setting its check state and id would otherwise
    // reach rowChecked() as a user's change.
    const QSignalBlocker block(list_);
    auto* item = new QListWidgetItem(QString::fromStdString(slot.params.get("type")), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(slot.enabled ? Qt::Checked : Qt::Unchecked);
    item->setData(kSlotIdRole, slot.slotId);
    return item;
}

void EffectChainDialog::selectRow(int row) {
    // Also handles the emptied list: after the last row is removed, row 0 does not exist and the
    // selection is cleared.
    if (row < 0 || row >= list_->count()) {
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
        return;
    }
    list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Gives -1 when nothing is selected.
int32_t EffectChainDialog::selectedSlotId() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(kSlotIdRole).toInt();
}

EffectSlot* EffectChainDialog::findSlot(int32_t slotId) const { return chain_ ? findEffect(*chain_, slotId) : nullptr; }

void EffectChainDialog::rowChecked(QListWidgetItem* item) {
    EffectSlot* slot = findSlot(item->data(kSlotIdRole).toInt());
    if (!slot) return;
    const bool enabled = item->checkState() == Qt::Checked;
    // itemChanged also fires for changes other than the check mark; those stop here and do not
    // emit chainChanged().
    if (slot->enabled == enabled) return;
    slot->enabled = enabled;
    emit chainChanged();
}

// --- the edits ---

void EffectChainDialog::addEffect(int command) {
    const int index = command - kFirstAddEffectCommand;
    if (!chain_ || index < 0 || index >= static_cast<int>(kAddItems.size())) return;
    const EffectSlot& slot = appendEffect(*chain_, makeEffectSlot(kAddItems[static_cast<size_t>(index)].type));
    appendRow(slot);
    // Selecting the new row opens its panel before listeners hear of the change.
    selectRow(list_->count() - 1);
    emit chainChanged();
}

void EffectChainDialog::removeSelected() {
    const int row = list_->currentRow();
    // The chain goes first: if it has no such slot, the list stays untouched.
    if (!chain_ || list_->selectedItems().isEmpty() || !removeEffect(*chain_, selectedSlotId())) return;
    {
        const QSignalBlocker block(list_);
        // takeItem() hands over ownership, so the item must be deleted here.
        delete list_->takeItem(row);
    }
    // Removing row 2 selects row 1; removing row 0 selects the row that moved up into its place.
    selectRow(row > 0 ? row - 1 : 0);
    // With signals blocked the list may already have moved its selection to that row, and
    // selectRow() would then signal nothing; this call makes the panel follow in that case too.
    showPanelOfSelection();
    emit chainChanged();
}

void EffectChainDialog::moveSelected(bool up) {
    const int row = list_->currentRow();
    if (!chain_ || list_->selectedItems().isEmpty()) return;
    const int32_t id = selectedSlotId();
    // A move the chain refuses leaves the list as it is.
    if (!(up ? moveEffectUp(*chain_, id) : moveEffectDown(*chain_, id))) return;
    const int to = up ? row - 1 : row + 1;
    {
        const QSignalBlocker block(list_);
        // The item is taken out before the insertion, so the target counts rows without it: in A,
        // B, C, moving B down leaves A, C and inserts at 2, giving A, C, B.
        list_->insertItem(to, list_->takeItem(row));
    }
    selectRow(to);
    emit chainChanged();
}

// --- the panel ---

void EffectChainDialog::showPanelOfSelection() {
    const int32_t id = selectedSlotId();
    // After a move the same id is selected again, so the panel and its state survive.
    if (panel_ && panel_->slotId() == id) return;
    delete panel_;
    // Cleared at once because the function may return without a new panel, for no selection or a
    // type without a layout.
    panel_ = nullptr;
    const EffectSlot* slot = findSlot(id);
    const EffectPanelLayout* panelLayout = slot ? panelForType(slot->params.get("type")) : nullptr;
    if (!panelLayout) return;
    panel_ = new EffectPanel(*panelLayout, *chain_, id, this);
    connect(panel_, &EffectPanel::changed, this, &EffectChainDialog::chainChanged);
    // A child created after its parent is shown has no place yet and stays hidden, so it is laid
    // out and then shown.
    layoutControls();
    panel_->show();
}

void EffectChainDialog::resizeEvent(QResizeEvent* event) {
    DialogWindow::resizeEvent(event);
    layoutControls();
}

void EffectChainDialog::layoutControls() {
    const int h = height();
    list_->setGeometry(0, 0, kChainWidth, h - kButtonStrip);
    // Five margins of 10 leave 300 pixels, so the buttons are 75 wide and start at 10, 95, 180 and
    // 265. At the initial 620 by 260 the list is 215 high and the panel takes 250 by 240 from
    // (360, 10).
    const int buttonWidth = (kChainWidth - 50) / 4;
    for (int i = 0; i < 4; ++i)
        buttons_[i]->setGeometry(kButtonMargin + i * (buttonWidth + kButtonMargin), h - kButtonRise, buttonWidth,
                                 kButtonHeight);
    if (panel_)
        panel_->setGeometry(kChainWidth + kPanelMargin, kPanelMargin, width() - kChainWidth - 2 * kPanelMargin,
                            h - 2 * kPanelMargin);
}

}  // namespace sondel::ui
