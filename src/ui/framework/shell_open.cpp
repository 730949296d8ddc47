/*
 * Hands a target to a detached xdg-open; true means only that the process started, not that
 * anything opened.
 */
#include "ui/framework/shell_open.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace sondel::ui {

bool openWithShell(const QString& target) {
    if (target.isEmpty()) return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{target});
}

}  // namespace sondel::ui
