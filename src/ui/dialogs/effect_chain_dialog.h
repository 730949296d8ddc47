// The "Effect Chain" dialog of a track: its effects in processing order with their enable boxes, Add,
// Remove, Move Up and Move Down, and the settings panel of the selected effect. It edits the chain in
// place, so every change is live.
#pragma once

#include <cstdint>

#include "mix/effect_chain.h"
#include "ui/framework/dialog_window.h"

class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace sondel::ui {

class EffectPanel;

inline constexpr int kEffectListId = 109;
inline constexpr int kAddEffectId = 105;
inline constexpr int kRemoveEffectId = 106;
inline constexpr int kMoveEffectUpId = 107;
inline constexpr int kMoveEffectDownId = 108;
// The commands of the Add menu, in the menu's order: Echo, Distortion, Flanger, Chorus, Reverb.
inline constexpr int kFirstAddEffectCommand = 2001;

class EffectChainDialog : public DialogWindow {
    Q_OBJECT
public:
    explicit EffectChainDialog(QWidget* parent);

    // Shows the dialog on chain, listed afresh; when it is open already it is only brought to the front.
    void openOn(EffectChain& chain);

    // The menu that Add shows, and adding the effect of one of its commands.
    QMenu* addMenu() const { return addMenu_; }
    void addEffect(int command);
    void removeSelected();
    void moveSelected(bool up);

    QListWidget* list() const { return list_; }
    // The panel of the selected effect, or nullptr.
    EffectPanel* panel() const { return panel_; }

signals:
    // The chain changed: an effect was added, removed, moved, switched on or off, or a parameter edited.
    void chainChanged();

protected:
    void command(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillList();
    QListWidgetItem* appendRow(const EffectSlot& slot);
    void selectRow(int row);
    void showPanelOfSelection();
    void rowChecked(QListWidgetItem* item);
    int32_t selectedSlotId() const;
    EffectSlot* findSlot(int32_t slotId) const;
    void layoutControls();

    EffectChain* chain_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* buttons_[4] = {};
    QMenu* addMenu_ = nullptr;
    EffectPanel* panel_ = nullptr;
};

}  // namespace sondel::ui
