/*
 * Builds one effect's panel from a table of fields and writes each accepted edit straight into
 * that effect's parameters. An edit's signal goes to numberEdited() or levelEdited(), and both end
 * in store(), which emits changed() after writing. The effect is looked up by slot id on each use,
 * so no pointer into the chain is kept between edits.
 */
#include "ui/dialogs/effect_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/controls/ldb_edit.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/input_error.h"

namespace sondel::ui {

namespace {

constexpr int kFieldWidth = 80;
constexpr int kLevelWidth = 120;
constexpr int kLevelHeight = 20;

}  // namespace

EffectPanel::EffectPanel(const EffectPanelLayout& panelLayout, EffectChain& chain, int32_t slotId, QWidget* parent)
    : QWidget(parent), panelLayout_(panelLayout), chain_(chain), slotId_(slotId) {
    setObjectName(QStringLiteral("panel%1").arg(panelLayout.templateId));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QString::fromUtf8(panelLayout.caption), this);
    outer->addWidget(box);
    outer->addStretch();
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (const PanelField& field : panelLayout.fields) addField(field, row++);
    nameUnnamedControls(this);
}

// Finds the grid through the group box, so the constructor must have given the box its layout
// first. The handlers keep a reference to field, so the field table must outlive the panel.
void EffectPanel::addField(const PanelField& field, int row) {
    auto* grid = static_cast<QGridLayout*>(findChild<QGroupBox*>()->layout());
    auto* label = new QLabel(QString::fromUtf8(field.label));
    grid->addWidget(label, row, 0);
    const EffectSlot* shownSlot = slot();
    const int shown = shownSlot ? shownSlot->params.getInt(field.key, field.ifMissing) : field.ifMissing;
    if (field.decibels) {
        auto* edit = new LDBEdit(false);
        setControlId(edit, field.id);
        edit->setLevel(shown);
        edit->setFixedSize(kLevelWidth, kLevelHeight);
        label->setBuddy(edit);
        // Connected after setLevel(), so filling the control cannot store anything.
        connect(edit, &LDBEdit::changed, this, [this, &field, edit] { levelEdited(field, edit); });
        grid->addWidget(edit, row, 1);
        return;
    }
    auto* edit = new QLineEdit(QString::number(shown));
    setControlId(edit, field.id);
    edit->setFixedWidth(kFieldWidth);
    label->setBuddy(edit);
    // At most nine digits keep the number within an int. An empty text and a lone "-" pass here
    // too, and numberEdited() ignores them.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), edit));
    // textEdited is not emitted by setText(), so the reset in numberEdited() does not call the
    // handler again.
    connect(edit, &QLineEdit::textEdited, this,
            [this, &field, edit](const QString& text) { numberEdited(field, edit, text); });
    grid->addWidget(edit, row, 1);
}

EffectSlot* EffectPanel::slot() const { return findEffect(chain_, slotId_); }

void EffectPanel::numberEdited(const PanelField& field, QLineEdit* edit, const QString& text) {
    int value = 0;
    if (!fieldValue(text.toStdString(), value)) return;  // not a number yet
    const FieldVerdict verdict = checkField(field.check, value);
    // A refused number is replaced, not dropped: 150 typed as a Degree shows 100, reports the
    // message, then stores 100.
    if (!verdict.accepted) {
        edit->setText(QString::number(verdict.reset));
        value = verdict.reset;
        inputError(this, field.id, QString::fromUtf8(verdict.message), QString::fromUtf8(kInputErrorTitle));
    }
    store(field, value);
}

void EffectPanel::levelEdited(const PanelField& field, LDBEdit* edit) {
    // Narrowed to a signed byte, so a level of 254 is stored as -2.
    store(field, static_cast<int8_t>(edit->getLevel()));
}

void EffectPanel::store(const PanelField& field, int value) {
    EffectSlot* target = slot();
    // When the slot has left the chain, the edit is dropped and changed() is not emitted.
    if (!target) return;
    target->params.setInt(field.key, value);
    emit changed();
}

}  // namespace sondel::ui
