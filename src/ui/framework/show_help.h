// The help pages: one HTML file per topic, beside the program or in the source tree's resources.
#pragma once

#include <QString>

namespace sondel::ui {

// The file of a topic ("index" for the contents): "help/TOPIC.html" beside the program when it is
// there, else the source tree's resources/help (a build tree), else the installed place.
QString helpPagePath(const QString& topic);
// Opens a topic's page with the default browser.
void showHelp(const QString& topic);
void showHelp(int topic);

}  // namespace sondel::ui
