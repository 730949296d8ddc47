/*
 * Probes a short list of folders for the one with an icons subfolder and loads SVG icons from it.
 */
#include "ui/resource_images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sondel::ui {

QString resourceFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {programFolder + "/resources", programFolder + "/../resources", QStringLiteral(SONDEL_RESOURCE_DIR)}) {
        if (QFileInfo(candidate + "/icons").isDir()) return QDir::cleanPath(candidate);
    }
    return {};
}

QIcon resourceIcon(const QString& name) {
    // Looked up once, at the first call; an empty result is kept too, and each later call then
    // returns an empty icon.
    static const QString folder = resourceFolder();
    const QString path = folder + "/" + name + ".svg";
    return !folder.isEmpty() && QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace sondel::ui
