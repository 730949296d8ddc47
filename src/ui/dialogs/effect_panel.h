// The settings panel of one effect, shown inside the effect chain dialog: a caption and one edit per
// parameter, each change written into the effect's bag as it is typed.
#pragma once

#include <QWidget>
#include <cstdint>

#include "mix/effect_chain.h"
#include "ui/dialogs/effect_panel_fields.h"

class QLineEdit;

namespace sondel::ui {

class LDBEdit;

class EffectPanel : public QWidget {
    Q_OBJECT
public:
    // The panel laid out by panelLayout for the slot with slotId in chain, filled from its bag.
    EffectPanel(const EffectPanelLayout& panelLayout, EffectChain& chain, int32_t slotId, QWidget* parent);

    const EffectPanelLayout& panelLayout() const { return panelLayout_; }
    int32_t slotId() const { return slotId_; }

signals:
    // A parameter of the effect changed.
    void changed();

private:
    void addField(const PanelField& field, int row);
    void numberEdited(const PanelField& field, QLineEdit* edit, const QString& text);
    void levelEdited(const PanelField& field, LDBEdit* edit);
    void store(const PanelField& field, int value);
    EffectSlot* slot() const;

    const EffectPanelLayout& panelLayout_;
    EffectChain& chain_;
    int32_t slotId_;
};

}  // namespace sondel::ui
