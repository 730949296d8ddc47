// Tooltips of a window's controls, found by their ids.
#pragma once

#include <QString>
#include <initializer_list>

class QWidget;

namespace sondel::ui {

struct TooltipEntry {
    int id;
    QString text;
};

// Gives each control of the table its tip; tips show even while the window is not active.
void addTooltips(QWidget* window, std::initializer_list<TooltipEntry> table);
void setTooltipText(QWidget* window, int id, const QString& text);

}  // namespace sondel::ui
