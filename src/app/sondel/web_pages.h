// Opening a web page in the user's browser.
#pragma once

#include <string>

namespace sondel::app {

// Starts xdg-open with the address as its one argument (no shell).
void openWebPage(const std::string& address);

}  // namespace sondel::app
