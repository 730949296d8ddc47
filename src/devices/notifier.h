// How worker threads reach the owner's thread: a worker posts a handler, and the owner's thread runs the
// handler's onNotify later. Posting never waits for the owner.
#pragma once

namespace sondel {

class NotifierHandler {
public:
    virtual ~NotifierHandler() = default;
    // Runs on the owner's (the user interface's) thread.
    virtual void onNotify() = 0;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // Called from any thread; a handler posted again before it ran may run once for both posts.
    virtual void post(NotifierHandler& handler) = 0;
    // Called on the owner's thread before a handler goes away: posts not yet run are dropped.
    virtual void cancel(NotifierHandler& handler) = 0;
};

}  // namespace sondel
