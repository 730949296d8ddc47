#include "ui/framework/show_help.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/framework/shell_open.h"

namespace sondel::ui {

QString helpPagePath(const QString& topic) {
    const QString file = topic + QStringLiteral(".html");
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + file;
    if (QFileInfo::exists(installed)) return installed;
    const QString source = QStringLiteral(SONDEL_SOURCE_DIR "/resources/help/") + file;
    if (QFileInfo::exists(source)) return source;
    return installed;
}

void showHelp(const QString& topic) { openWithShell(helpPagePath(topic)); }

void showHelp(int topic) { showHelp(QString::number(topic)); }

}  // namespace sondel::ui
