// A CDDB server on 127.0.0.1 for one conversation: it answers hello, query, read and quit from a script
// and keeps every line it received. It can also stall (send nothing) or answer the read without end.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace sondel::test {

struct CddbScript {
    std::string greeting = "201 localhost CDDBP server v1 ready\n";
    std::string hello = "200 Hello and welcome\n";
    std::string query;
    std::string read;
    // Stall sends nothing at all, not even the greeting. The endless modes follow the script up to
    // the read command.
    enum class Mode { Script, Stall, EndlessLines, EndlessLine } mode = Mode::Script;
};

// The conversation runs on its own thread, which fills received_ without a lock, so the list may
// be read only after join().
class CddbTestServer {
public:
    explicit CddbTestServer(CddbScript script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // The address was bound with port 0, so the system chose a free port, and getsockname
        // wrote it back.
        port_ = ntohs(address.sin_port);
        // The thread starts last, when the socket is already listening and port_ is set, so a
        // client can connect as soon as the constructor returns.
        thread_ = std::thread([this] { serve(); });
    }
    ~CddbTestServer() {
        // The thread uses the listener and must end before it is closed. It waits in accept, so
        // each server needs a client that connects once.
        join();
        ::close(listener_);
    }

    int port() const { return port_; }
    // Waits until the client has closed the conversation; then received() is complete.
    void join() {
        // A thread can be joined only once; the check lets the destructor call this again after a
        // test has.
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<std::string>& received() const { return received_; }

private:
    void serve() {
        const int peer = ::accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        if (script_.mode == CddbScript::Mode::Stall) {
            char byte;
            // Reads and drops what the client sends until it closes the connection, when recv
            // returns 0.
            while (::recv(peer, &byte, 1, 0) > 0) {
            }
        } else {
            converse(peer);
        }
        ::close(peer);
    }

    void converse(int peer) {
        if (!sendAll(peer, script_.greeting)) return;
        std::string line;
        char byte;
        // One byte at a time, because TCP may split or join lines. Only the newline is removed, so
        // a stray carriage return would show in received().
        while (::recv(peer, &byte, 1, 0) > 0) {
            if (byte != '\n') {
                line += byte;
                continue;
            }
            // Stored before it is answered, so the final quit is in the list too.
            received_.push_back(line);
            if (!answer(peer, line)) return;
            line.clear();
        }
    }

    bool answer(int peer, const std::string& line) {
        if (line.rfind("cddb hello", 0) == 0) return sendAll(peer, script_.hello);
        if (line.rfind("cddb query", 0) == 0) return sendAll(peer, script_.query);
        if (line.rfind("cddb read", 0) == 0) {
            if (script_.mode == CddbScript::Mode::EndlessLines) return sendForever(peer, "210 ok\n", "TTITLE0=again\n");
            // The head leaves the TTITLE0 line open and the repeated text has no newline, so this
            // line never ends.
            if (script_.mode == CddbScript::Mode::EndlessLine) return sendForever(peer, "210 ok\nTTITLE0=", "xxxxxxxx");
            return sendAll(peer, script_.read);
        }
        if (line == "cddb quit") {
            sendAll(peer, "230 Goodbye\n");
            // False ends converse, and serve then closes the connection.
            return false;
        }
        return sendAll(peer, "500 Unrecognized command\n");
    }

    // Sends until the client goes away.
    static bool sendForever(int peer, const std::string& head, const std::string& repeated) {
        if (!sendAll(peer, head)) return false;
        // Built from whole copies, so lines stay intact from block to block: the 14 bytes of
        // "TTITLE0=again" and its newline fit 293 times, 4102 bytes.
        std::string block;
        while (block.size() < 4096) block += repeated;
        while (sendAll(peer, block)) {
        }
        return false;
    }

    // An empty text sends nothing and still returns true, so a reply left out of the script keeps
    // the client waiting.
    static bool sendAll(int peer, const std::string& text) {
        for (size_t done = 0; done < text.size();) {
            // send may take only part of the text, hence the loop. Without MSG_NOSIGNAL, writing
            // after the client has left would raise SIGPIPE and end the test program.
            const ssize_t n = ::send(peer, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    CddbScript script_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::string> received_;
};

}  // namespace sondel::test
