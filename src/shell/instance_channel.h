// The channel through which a starting instance reaches the running mixer of the same user: a local
// stream socket in the user's private folder. Each connection carries one message, ended by the
// sender's half-close; the receiver answers once it has taken the message and closes the connection.
// Declared here, provided by the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sondel {

// The socket's path in the user's private folder; empty when that folder is not available.
std::string instanceChannelPath();

// The listening end of the channel, owned by the running mixer.
class InstanceListener {
public:
    virtual ~InstanceListener() = default;  // closes the socket and removes its file
    // The listening descriptor (non-blocking), to be watched for readiness by the event loop.
    virtual int descriptor() const = 0;
};

// Listens at path. What a program that ended left there (a socket nobody listens on, a link, a folder or
// file of this user) is cleared away without following links; null when another program listens there,
// another user's entry holds the name or the socket cannot be made.
std::unique_ptr<InstanceListener> listenForInstances(const std::string& path);

// One accepted connection whose message is read in steps as bytes arrive.
class InstanceConnection {
public:
    enum class Step { Waiting, Complete, Failed };

    virtual ~InstanceConnection() = default;  // closes the connection: the sender stops waiting
    virtual int descriptor() const = 0;
    // Reads what has arrived without blocking. Complete once the sender has half-closed; Failed on an
    // error or when more than maxBytes arrive (the message is then ignored).
    virtual Step readAvailable() = 0;
    virtual const std::vector<uint8_t>& message() const = 0;
    // Tells the sender that the message was taken.
    virtual void acknowledge() = 0;
};

// Accepts one waiting connection on the listener. Null when none is waiting or the peer is not a process
// of this user (such a connection is closed at once).
std::unique_ptr<InstanceConnection> acceptInstance(const InstanceListener& listener, size_t maxBytes);

// True when the peer of the connected local socket fd runs under the user id uid.
bool peerHasUser(int fd, unsigned uid);

enum class SendResult { Delivered, NoListener, Failed };

// Connects to the listener at path, sends the message, half-closes and waits up to waitMs for the
// listener's answer. Delivered once the listener took the message; NoListener when no socket is at path
// (links are not followed) or nobody listens on it; Failed when the listener is not of this user, the
// message could not be sent, or the listener closed without taking it or did not answer in time.
SendResult sendToInstance(const std::string& path, const std::vector<uint8_t>& message, int waitMs);

}  // namespace sondel
