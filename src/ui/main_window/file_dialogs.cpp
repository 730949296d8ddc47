/*
 * Turns a request into a modal file dialog and its answer into UTF-8 paths. The three public
 * functions differ only in the mode they set: prepare applies the request before that, and
 * chosenFiles runs the dialog afterwards. Cancelling comes back as an empty result, not as an
 * error.
 */
#include "ui/main_window/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace sondel::ui {

namespace {

// "Wave (*.wav)" with patterns "*.wav;*.wave" becomes "Wave (*.wav *.wave)" for Qt's filter syntax.
QStringList filterList(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) {
        QString name = QString::fromUtf8(filter.name);
        const QString patterns = QString::fromUtf8(filter.patterns).replace(';', ' ');
        const int open = name.indexOf('(');
        // Without a bracket the index is -1 and the name is kept whole. It is kept at 0 as well,
        // where cutting would leave no name at all.
        if (open > 0) name = name.left(open).trimmed();
        list << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return list;
}

// The folder itself, or its nearest parent that exists: a dialog never falls back to the program's folder.
QString existingFolder(const QString& folder) {
    QString path = QDir::cleanPath(folder);
    // Climbs one level at a time: for "/a/b/c" with only "/a" present it tries "/a/b" and stops at
    // "/a". The root is its own parent, so a root that is no folder ends the climb at the home
    // folder.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) return QDir::homePath();
        path = parent;
    }
    return path;
}

// A dialog of Qt's own, set up from the request.
void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    const QStringList filters = filterList(request.filters);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    // Qt appends this to a typed name that has no suffix.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // An empty folder leaves the starting place to Qt.
    if (!request.folder.empty()) dialog.setDirectory(existingFolder(QString::fromStdString(request.folder)));
}

std::vector<std::string> chosenFiles(QFileDialog& dialog) {
    std::vector<std::string> files;
    // Blocks in an event loop of its own until the dialog closes.
    if (dialog.exec() != QDialog::Accepted) return files;
    for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
    return files;
}

}  // namespace

std::string openFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const std::vector<std::string> files = chosenFiles(dialog);
    return files.empty() ? std::string() : files.front();
}

std::vector<std::string> openFilesDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return chosenFiles(dialog);
}

std::string saveFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const std::vector<std::string> files = chosenFiles(dialog);
    return files.empty() ? std::string() : files.front();
}

}  // namespace sondel::ui
