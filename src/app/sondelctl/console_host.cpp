#include "app/sondelctl/console_host.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace sondel::ctl {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

}  // namespace

// Ctrl+C, a termination request and a hang-up cancel the running job, as the dialog's Cancel button does,
// so that it cleans up behind itself.
ConsoleProgress::ConsoleProgress() : terminal_(isatty(STDERR_FILENO) != 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, onInterrupt);
}

ConsoleProgress::~ConsoleProgress() {
    if (terminal_ && percent_ >= 0) std::fputc('\n', stderr);
}

void ConsoleProgress::setLine(int line, const std::string& text) {
    if (line < 0 || line > 1 || lines_[line] == text) return;
    lines_[line] = text;
    redraw();
}

void ConsoleProgress::setFraction(double fraction) {
    const int percent = static_cast<int>(fraction * 100);
    if (percent == percent_) return;
    percent_ = percent;
    redraw();
}

void ConsoleProgress::redraw() {
    if (!terminal_) return;
    const int filled = percent_ < 0 ? 0 : percent_ / 5;
    std::fprintf(stderr, "\r%-40.40s [%-20.*s] %3d%% %-30.30s", lines_[0].c_str(), filled, "####################",
                 percent_ < 0 ? 0 : percent_, lines_[1].c_str());
    std::fflush(stderr);
}

bool ConsoleProgress::pumpMessages() { return interrupted != 0; }

bool ConsoleProgress::waitPumping(int ms) {
    for (int waited = 0; waited < ms && !interrupted; waited += 10) usleep(10000);
    return interrupted != 0;
}

void ConsolePrompts::message(const std::string& text, const std::string& title, PromptIcon) {
    ++shown_;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

bool ConsolePrompts::askYesNo(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "%s: %s [yes]\n", title.c_str(), text.c_str());
    return true;
}

PromptAnswer ConsolePrompts::askYesNoCancel(const std::string& text, const std::string& title) {
    std::fprintf(stderr, "%s: %s [yes]\n", title.c_str(), text.c_str());
    return PromptAnswer::Yes;
}

bool ConsolePrompts::askWithCheck(const std::string& text, const std::string& title, const std::string&, bool&) {
    return askYesNo(text, title);
}

}  // namespace sondel::ctl
