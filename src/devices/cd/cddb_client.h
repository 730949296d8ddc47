// The CDDB conversation that names a disc's tracks: connect, hello, query, read, quit. Every step has a
// time limit of 10000 ms and pumps the progress host; any failure ends the lookup silently.
#pragma once

#include <memory>
#include <string>

#include "devices/cd/disc_info.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "shell/tcp_connection.h"

namespace sondel {

inline constexpr int kCddbStepMs = 10000;
inline constexpr const char* kCddbHello = "cddb hello undef localhost Sondel 1.03\n";

// The server's host and port: settings of section "Settings".
namespace settings {
inline constexpr const char* kCddbServer = "CddbServer";
inline constexpr const char* kCddbPort = "CddbPort";
inline constexpr const char* kDefaultCddbServer = "gnudb.gnudb.org";
inline constexpr int kDefaultCddbPort = 8880;
}  // namespace settings

struct CddbServer {
    std::string host;
    int port = settings::kDefaultCddbPort;
    int stepMs = kCddbStepMs;  // the time limit of each network step
};

// The server named in the settings.
CddbServer storedCddbServer();

class CddbClient {
public:
    CddbClient(CddbServer server, Progress& progress, Prompts& prompts);
    // Names the disc's tracks when its UseFreeDB flag is set. kJobCancelled when the user cancelled;
    // otherwise kJobDone, whatever the server said.
    int cddbLookup(DiscInfo& disc);

private:
    enum class Step { Ok, Failed, Cancelled };
    Step connect();
    Step readLine(std::string& line, int limitMs);
    Step readCodeLine(int low, int high);
    Step sendText(const std::string& text);
    Step query(const DiscInfo& disc, std::string& category, std::string& discId);
    Step skipToListEnd();
    Step readRecord(DiscInfo& disc, const std::string& category, const std::string& discId);

    CddbServer server_;
    Progress& progress_;
    Prompts& prompts_;
    std::unique_ptr<TcpConnection> connection_;
    std::string pending_;  // received bytes not yet cut into lines
};

}  // namespace sondel
