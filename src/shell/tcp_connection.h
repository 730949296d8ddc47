// A TCP connection with non-blocking steps, so that a caller can wait in short slices and pump its
// progress host in between. Declared here, provided by the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace sondel {

enum class NetState { Ready, Pending, Failed };

class TcpConnection {
public:
    virtual ~TcpConnection() = default;  // closes the connection
    // Waits up to ms milliseconds for the connection to be made.
    virtual NetState waitConnected(int ms) = 0;
    // Waits up to ms milliseconds for data and receives up to size bytes into got. Failed once the peer
    // closed or the connection broke.
    virtual NetState receive(uint8_t* data, size_t size, size_t& got, int ms) = 0;
    // Waits up to ms milliseconds for room and sends up to size bytes, counted in sent.
    virtual NetState send(const uint8_t* data, size_t size, size_t& sent, int ms) = 0;
};

// Resolves host and starts a connection to port; nullptr when the host is unknown or no socket is had.
std::unique_ptr<TcpConnection> connectTcp(const std::string& host, int port);

}  // namespace sondel
