#include "web_pages.h"

#include "shell/child_process.h"

namespace sondel::app {

void openWebPage(const std::string& address) {
    // The browser outlives this call; the process is reaped on its own.
    startChildProcess({"xdg-open", address});
}

}  // namespace sondel::app
