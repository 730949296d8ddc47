/*
 * Finds the control by its id and sets its tip there and then; an id that finds no control is
 * passed over without a message.
 */
#include "ui/framework/tooltips.h"

#include <QWidget>

#include "ui/framework/dialog_window.h"

namespace sondel::ui {

void addTooltips(QWidget* window, std::initializer_list<TooltipEntry> table) {
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    for (const TooltipEntry& entry : table) setTooltipText(window, entry.id, entry.text);
}

void setTooltipText(QWidget* window, int id, const QString& text) {
    if (QWidget* control = findControl(window, id)) control->setToolTip(text);
}

}  // namespace sondel::ui
