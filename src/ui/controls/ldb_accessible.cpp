#include "ui/controls/ldb_accessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "ui/controls/ldb_display.h"
#include "ui/controls/ldb_edit.h"

namespace sondel::ui {

namespace {

class LevelSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LevelSliderAccessible(LDBEdit* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return levelText(slider()->getLevel());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->getLevel(); }
    // A value set by assistive technology is the user's change.
    void setCurrentValue(const QVariant& value) override {
        slider()->setLevel(value.toInt());
        emit slider()->changed();
    }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    LDBEdit* slider() const { return static_cast<LDBEdit*>(widget()); }
};

class LevelMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LevelMeterAccessible(LDBDisplay* meter) : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return levelText(loudest());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return loudest(); }
    void setCurrentValue(const QVariant&) override {}  // a meter only shows
    // The meter spans the slider's range.
    QVariant maximumValue() const override { return LevelTrack{}.maximum; }
    QVariant minimumValue() const override { return LevelTrack{}.minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const LDBDisplay* meter() const { return static_cast<const LDBDisplay*>(widget()); }
    int loudest() const {
        int most = minimumValue().toInt();
        for (int i = 0; i < meter()->channelCount(); ++i) most = std::max(most, meter()->level(i));
        return most;
    }
};

QAccessibleInterface* levelControlInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(LDBEdit::staticMetaObject.className()))
        return new LevelSliderAccessible(static_cast<LDBEdit*>(object));
    if (className == QLatin1String(LDBDisplay::staticMetaObject.className()))
        return new LevelMeterAccessible(static_cast<LDBDisplay*>(object));
    return nullptr;
}

}  // namespace

void installLevelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(levelControlInterface);
        return true;
    }();
    (void)installed;
}

void announceLevel(QWidget* slider, int level) {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(slider, level);
    QAccessible::updateAccessibility(&event);
}

}  // namespace sondel::ui
