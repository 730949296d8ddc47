// Opening a document or a web address with the desktop's default program.
#pragma once

class QString;

namespace sondel::ui {

// Starts xdg-open with target as its one argument (never through a shell); false when it cannot start.
bool openWithShell(const QString& target);

}  // namespace sondel::ui
