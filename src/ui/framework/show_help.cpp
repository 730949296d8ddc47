/*
 * Maps a help topic to an HTML file and opens it through the shell helper; a numeric topic such as
 * 12 becomes "12.html".
 */
#include "ui/framework/show_help.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/framework/shell_open.h"
#include "ui/resource_images.h"

namespace sondel::ui {

QString helpPagePath(const QString& topic) {
    const QString file = topic + QStringLiteral(".html");
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + file;
    if (QFileInfo::exists(installed)) return installed;
    const QString resources = resourceFolder();
    if (!resources.isEmpty() && QFileInfo::exists(resources + "/help/" + file)) return resources + "/help/" + file;
    // With no file in either place the path is still returned, so showHelp passes on a missing
    // file.
    return installed;
}

void showHelp(const QString& topic) { openWithShell(helpPagePath(topic)); }

void showHelp(int topic) { showHelp(QString::number(topic)); }

}  // namespace sondel::ui
