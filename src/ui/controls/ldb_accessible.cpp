/*
 * Gives the two level controls an accessible value interface through one shared base, which turns
 * a level into a number, a range and a text. A factory registered with Qt picks the subclass by
 * the control's class name when an interface is asked for. The interfaces keep no copy of the
 * level: they read it from the control on request. Changes travel the other way through
 * announceLevel().
 */
#include "ui/controls/ldb_accessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"

namespace sondel::ui {

namespace {

// A control read as a level in dB between the slider's ends.
class LevelAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    LevelAccessible(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    // The value interface is a second base class at its own address, so the cast must happen
    // before the pointer becomes void*; a plain this would point at the wrong base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return levelText(level());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return level(); }
    // A default LevelTrack supplies the range, -36 to 12; the slider overrides both ends with its
    // own.
    QVariant maximumValue() const override { return LevelTrack{}.maximum; }
    QVariant minimumValue() const override { return LevelTrack{}.minimum; }
    QVariant minimumStepSize() const override { return 1; }

protected:
    // The one thing a subclass must supply; both the number and the spoken text, such as "-6dB",
    // come from it.
    virtual int level() const = 0;
};

class LevelSliderAccessible : public LevelAccessible {
public:
    explicit LevelSliderAccessible(LDBEdit* slider) : LevelAccessible(slider, QAccessible::Slider) {}

    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    // A value set by assistive technology is the user's change.
    void setCurrentValue(const QVariant& value) override {
        // setLevel() limits the value, so 20 becomes 12, and does not emit changed() itself; the
        // signal is therefore sent here.
        slider()->setLevel(value.toInt());
        emit slider()->changed();
    }

private:
    LDBEdit* slider() const { return static_cast<LDBEdit*>(widget()); }
    int level() const override { return slider()->getLevel(); }
};

class LevelMeterAccessible : public LevelAccessible {
public:
    explicit LevelMeterAccessible(LDBDisplay* meter) : LevelAccessible(meter, QAccessible::ProgressBar) {}

    void setCurrentValue(const QVariant&) override {}  // a meter only shows

private:
    int level() const override {
        const auto* meter = static_cast<const LDBDisplay*>(widget());
        // Starting at the minimum makes a meter without channels report -36.
        int most = LevelTrack{}.minimum;
        for (int i = 0; i < meter->channelCount(); ++i) most = std::max(most, meter->level(i));
        return most;
    }
};

// The names compared are those of the meta-objects, which include the namespace. Null for other
// classes leaves them to Qt's other factories.
QAccessibleInterface* levelControlInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(LDBEdit::staticMetaObject.className()))
        return new LevelSliderAccessible(static_cast<LDBEdit*>(object));
    if (className == QLatin1String(LDBDisplay::staticMetaObject.className()))
        return new LevelMeterAccessible(static_cast<LDBDisplay*>(object));
    return nullptr;
}

}  // namespace

void installLevelAccessibility() {
    // A static local is initialised once, so the factory is registered a single time however many
    // controls are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(levelControlInterface);
        return true;
    }();
    (void)installed;
}

void announceLevel(QWidget* slider, int level) {
    // Spares building the event while no assistive technology is listening.
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(slider, level);
    QAccessible::updateAccessibility(&event);
}

}  // namespace sondel::ui
