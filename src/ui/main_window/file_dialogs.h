// The window's file dialogs (Qt's own, so they behave alike on every desktop) built from the commands'
// requests: title, filter list, default extension and starting folder.
#pragma once

#include <string>
#include <vector>

#include "commands/command_host.h"

class QWidget;

namespace sondel::ui {

// The chosen file, or empty when cancelled.
std::string openFileDialog(QWidget* parent, const FileDialogRequest& request);
// The chosen files in order, or none when cancelled.
std::vector<std::string> openFilesDialog(QWidget* parent, const FileDialogRequest& request);
// The chosen path (overwriting was confirmed), or empty when cancelled.
std::string saveFileDialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace sondel::ui
