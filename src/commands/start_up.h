// The decisions of the program's start before it becomes the mixer: the system version gate, the kind
// word of the executable, the "setup" name check, the messages of the instance channel and the crash box.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/instance_channel.h"
#include "shell/product.h"
#include "shell/prompts.h"
#include "shell/system_version.h"

namespace sondel {

// The kind word at the end of the executable.
inline constexpr uint32_t kInstallerKind = 0x0F0FF0F0;
inline constexpr uint32_t kUninstallerKind = 0xF0F00F0F;

// The setting (section "Settings") with the address of the vendor's web site.
inline constexpr const char* kVendorWebSiteSetting = "VendorWebSite";

inline constexpr const char* kUpdatedVersionTitle = "Updated Version Required";
inline constexpr const char* kUpdatedVersionText =
    "This version 1.03 of Sondel will only work on Windows Vista (or earlier).\n\n"
    "An upgraded version of Sondel can be downloaded from the Veltmark web site. Please read knowledge base "
    "article 10015 on the web site for more information.";
inline constexpr const char* kInstallErrorTitle = "Install Error";
inline constexpr const char* kInstallErrorText =
    "Installation file corrupt.\n\nA checksum error was detected in your install file, please redownload file and "
    "install again.";
inline constexpr const char* kInstallUnavailableText = "Installing is not available in this build of Sondel.";
inline constexpr const char* kUninstallUnavailableText = "Uninstalling is not available in this build of Sondel.";
inline constexpr const char* kCrashText =
    "Sondel has crashed due to an abnormal exception.\n\n"
    "Will you help us fix the problem by filling in a bug report?";

// Exit codes of a start that ends before the mixer runs.
inline constexpr int kExitRefused = 1;
inline constexpr int kExitSetupUnavailable = 2;
inline constexpr int kExitNotForwarded = 3;

// What a start tells on its error output when the running mixer did not take its command line.
inline constexpr const char* kNotForwardedText = "Sondel: the running Sondel did not take the command line.";

// The last 4 bytes of the file as a little-endian number; 0 when the file cannot be read.
uint32_t readKindWord(const std::string& path);
// True when the file's name without folder and extension contains "setup".
bool hasSetupName(const std::string& path);
// True for any system after version 6.0.
bool systemTooNew(const SystemVersion& version);

// The vendor's web site (the setting, else the built-in address), always ending in "/".
std::string vendorWebSite();
// A page of the vendor's web site.
std::string vendorPage(const std::string& path);
// The bug-report page with the query keys "software" and "version".
std::string bugReportPage();

// What the checks before the start-up lock call on.
struct StartUpHost {
    SystemVersion version;
    std::function<void(const std::string& address)> openWebPage;
    std::function<void()> closeRunningMixer;
};

// The checks before the start-up lock: the version gate, the kind word, the setup name. The exit code
// when the process ends here, nullopt when it goes on to start.
std::optional<int> checkBeforeStart(const std::string& programPath, const StartUpHost& host, Prompts& prompts);

// The crash box of the fault name: Yes opens the bug-report page.
void askForBugReport(const std::string& faultName, Prompts& prompts,
                     const std::function<void(const std::string& address)>& openWebPage);

// Messages of the instance channel: an argument block, or the 4-byte close request.
inline constexpr uint32_t kCloseRequest = 1126;
std::vector<uint8_t> closeRequestMessage();

struct ForwardedMessage {
    enum class Kind { Arguments, Close, Ignored } kind = Kind::Ignored;
    std::vector<std::string> arguments;
};
// What a received message asks for; any message that is neither a whole block nor the close request is
// ignored.
ForwardedMessage readForwardedMessage(const std::vector<uint8_t>& message);

// The longest message the channel reads.
size_t maxForwardedMessageBytes();

// What the running mixer does with the messages of the channel; the main window implements it.
class ArgumentReceiver {
public:
    virtual ~ArgumentReceiver() = default;
    // A forwarded command line (argument 0 is the sender's program): a count of 1 brings the window to the
    // front, then the arguments are handled as the window's own command line.
    virtual void deliverArguments(std::vector<std::string> arguments) = 0;
    // The close request: close without further questions.
    virtual void closeWithoutQuestions() = 0;
};

// Asks a running mixer to close, up to 6 times with 1000 ms between, until none is listening.
void closeRunningMixer();

// Hands the arguments to a running mixer and waits for it to take them: Delivered once it took them;
// NoListener when none is listening (the caller then becomes the mixer); Failed when one listens but did
// not take them (it ended or refused them, or did not answer in time).
SendResult forwardToRunningMixer(const std::vector<std::string>& arguments);

}  // namespace sondel
