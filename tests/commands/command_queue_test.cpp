// The queue that keeps changes out of nested loops, against a main loop that only runs the drains it
// was asked for.
#include "commands/command_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sondel {
namespace {

class Queue : public ::testing::Test {
protected:
    // Runs the main loop until nothing more is asked of it.
    void runLoop() {
        while (drainsAsked > 0) {
            --drainsAsked;
            queue.drain();
        }
    }
    std::function<void()> note(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }

    int drainsAsked = 0;
    bool dialogOpen = false;
    std::vector<std::string> ran;
    CommandQueue queue{[this] { ++drainsAsked; }, [this] { return dialogOpen; }};
};

TEST_F(Queue, WhatArrivesWhileAChangeRunsWaitsAndRunsInOrderFromTheLoop) {
    queue.run([this] {
        ran.push_back("save");
        queue.post(note("forwarded"));
        queue.run([this] {
            ran.push_back("menu");
            queue.run(note("key"));  // arrives while the menu item runs: after it
        });
        EXPECT_TRUE(queue.busy());
    });
    EXPECT_EQ(ran, std::vector<std::string>{"save"});
    EXPECT_EQ(drainsAsked, 1);
    runLoop();
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "forwarded", "menu", "key"}));
    EXPECT_TRUE(queue.idle());
}

TEST_F(Queue, ACommandBehindWaitingChangesKeepsItsPlace) {
    queue.post(note("drop"));
    EXPECT_TRUE(ran.empty());  // a drop ends before its file loads
    queue.run(note("menu"));   // from the main loop, with nothing running: what waits goes first
    EXPECT_EQ(ran, (std::vector<std::string>{"drop", "menu"}));
    runLoop();
    EXPECT_EQ(ran, (std::vector<std::string>{"drop", "menu"}));
}

TEST_F(Queue, AnOpenDialogHoldsChangesUntilItClosesAndWakesTheQueue) {
    dialogOpen = true;
    queue.post(note("forwarded"));
    queue.run(note("menu"));
    runLoop();
    queue.drain();  // a drain that comes while the dialog is open runs nothing
    EXPECT_TRUE(ran.empty());
    dialogOpen = false;
    queue.wake();
    runLoop();
    EXPECT_EQ(ran, (std::vector<std::string>{"forwarded", "menu"}));
}

}  // namespace
}  // namespace sondel
