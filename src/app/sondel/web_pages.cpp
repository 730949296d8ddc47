#include "web_pages.h"

#include "import/child_process.h"

namespace sondel::app {

void openWebPage(const std::string& address) {
    // The browser outlives this call; the process is reaped on its own.
    startChildProcess({"xdg-open", address});
}

}  // namespace sondel::app
