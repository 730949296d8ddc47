/*
 * Decides whether a start goes on to become the mixer, and talks to a mixer that already runs.
 * checkBeforeStart ends a start with an exit code or lets it pass, reaching the browser and the
 * running mixer through the host's callbacks. Closing and forwarding share one channel: the sender
 * writes the close request or an argument block, and readForwardedMessage tells them apart on the
 * receiving side.
 */
#include "commands/start_up.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/byte_order.h"
#include "commands/argument_block.h"
#include "import/vendor_addresses.h"
#include "shell/instance_channel.h"
#include "shell/settings_store.h"

namespace sondel {

namespace {

constexpr int kCloseTries = 6;
constexpr int kCloseWaitMs = 1000;
// How long a sender waits for the running mixer to take its message.
constexpr int kDeliveryWaitMs = 10000;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

uint32_t readKindWord(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the file size. Last bytes F0 F0 0F 0F give
    // 0x0F0FF0F0, the installer kind; the 0 of a short file matches neither kind.
    if (!in || in.tellg() < 4) return 0;
    in.seekg(-4, std::ios::end);
    uint8_t bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4)) return 0;
    return le32(bytes);
}

bool hasSetupName(const std::string& path) {
    return std::filesystem::path(path).stem().string().find("setup") != std::string::npos;
}

bool systemTooNew(const SystemVersion& version) {
    // 6.0 passes; 6.1 and 10.0 are refused.
    return version.major > 6 || (version.major == 6 && version.minor > 0);
}

std::string vendorWebSite() {
    std::string site = SettingsStore::getString(settings::kSection, kVendorWebSiteSetting, kVendorWebSite);
    // Only a web address is handed to the browser.
    if (!startsWith(site, "http://") && !startsWith(site, "https://")) site = kVendorWebSite;
    // An empty setting fails the prefix check above and is replaced, so it does not reach back().
    // vendorPage relies on the slash to append its path directly.
    if (site.back() != '/') site += '/';
    return site;
}

std::string vendorPage(const std::string& path) { return vendorWebSite() + path; }

std::string bugReportPage() {
    return vendorPage("software/bug.html") + "?software=" + kProductName + "&version=" + kProductVersion;
}

std::optional<int> checkBeforeStart(const std::string& programPath, const StartUpHost& host, Prompts& prompts) {
    if (systemTooNew(host.version)) {
        prompts.message(kUpdatedVersionText, kUpdatedVersionTitle, PromptIcon::Error);
        host.openWebPage(vendorPage("kb/10015.html"));
        return kExitRefused;
    }
    const uint32_t kind = readKindWord(programPath);
    // The kind word is tested before the name, so an installer called setup.exe ends with
    // kExitSetupUnavailable and not with the corrupt-file message.
    if (kind == kInstallerKind || kind == kUninstallerKind) {
        host.closeRunningMixer();
        prompts.message(kind == kInstallerKind ? kInstallUnavailableText : kUninstallUnavailableText, kProductName,
                        PromptIcon::Information);
        return kExitSetupUnavailable;
    }
    if (hasSetupName(programPath)) {
        prompts.message(kInstallErrorText, kInstallErrorTitle, PromptIcon::Warning);
        return kExitRefused;
    }
    return std::nullopt;
}

void askForBugReport(const std::string& faultName, Prompts& prompts,
                     const std::function<void(const std::string& address)>& openWebPage) {
    if (prompts.askYesNo(kCrashText, faultName)) openWebPage(bugReportPage());
}

std::vector<uint8_t> closeRequestMessage() {
    std::vector<uint8_t> message(4);
    putLe32(message.data(), kCloseRequest);
    return message;
}

ForwardedMessage readForwardedMessage(const std::vector<uint8_t>& message) {
    if (message == closeRequestMessage()) return {ForwardedMessage::Kind::Close, {}};
    auto arguments = parseArgumentBlock(message.data(), message.size());
    if (!arguments) return {};
    return {ForwardedMessage::Kind::Arguments, std::move(*arguments)};
}

size_t maxForwardedMessageBytes() { return kArgumentBlockBytes; }

void closeRunningMixer() {
    const std::string path = instanceChannelPath();
    for (int attempt = 0; attempt < kCloseTries; ++attempt) {
        // NoListener alone ends the loop early: a delivered request does not show that the mixer
        // is gone, so the next try checks again. After the sixth try the function returns even if
        // a mixer still listens.
        if (sendToInstance(path, closeRequestMessage(), kCloseWaitMs) == SendResult::NoListener) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kCloseWaitMs));
    }
}

SendResult forwardToRunningMixer(const std::vector<std::string>& arguments) {
    return sendToInstance(instanceChannelPath(), buildArgumentBlock(arguments), kDeliveryWaitMs);
}

}  // namespace sondel
