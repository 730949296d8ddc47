// The program's top-level window as start-up needs it: the title "Sondel", the placement kept in the
// settings section "MainWindow" with the minimum size, and the receiver of forwarded command lines.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "commands/start_up.h"
#include "commands/window_placement.h"

namespace sondel::app {

class SondelWindow : public QMainWindow, public ArgumentReceiver {
    Q_OBJECT
public:
    using ArgumentHandler = std::function<void(const std::vector<std::string>& arguments)>;

    SondelWindow();

    // The handler of command lines (`handleArguments`): the window's own and forwarded ones.
    void setArgumentHandler(ArgumentHandler handler) { handleArguments_ = std::move(handler); }
    // Shows the window at its restored placement, maximised when it was.
    void showPlaced();
    // Hands a command line to the handler.
    void handleArguments(const std::vector<std::string>& arguments);
    // The placement of this moment: the normal rectangle and whether the window is maximised.
    WindowPlacement placement() const;

    void deliverArguments(std::vector<std::string> arguments) override;
    void closeWithoutQuestions() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bringToFront();

    WindowPlacement restored_;
    ArgumentHandler handleArguments_;
};

}  // namespace sondel::app
