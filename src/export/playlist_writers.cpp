#include "export/playlist_writers.h"

#include <filesystem>

#include "export/encoder_builders.h"
#include "formats/output_file.h"
#include "shell/text_limits.h"

namespace sondel {

namespace {

size_t fileNameStart(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The position of the extension's "." in the file name, or the end when there is none.
size_t extensionStart(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < fileNameStart(path) ? path.size() : dot;
}

std::string m3uText(const PlaylistEntry& e) {
    return "#EXTM3U\r\n#EXTINF:" + std::to_string(e.lengthSeconds) + "," + e.title + "\r\n" + e.address + "\r\n";
}

std::string plsText(const PlaylistEntry& e) {
    return "[playlist]\r\nFile1=" + e.address + "\r\nTitle1=" + e.title +
           "\r\nLength1=" + std::to_string(e.lengthSeconds) + "\r\nNumberOfEntries=1\r\nVersion=2\r\n";
}

std::string wplText(const PlaylistEntry& e) {
    return "<?wpl version=\"1.0\"?>\r\n"
           "<smil>\r\n"
           "    <head>\r\n"
           "        <title>" +
           xmlEscaped(e.title) +
           "</title>\r\n"
           "    </head>\r\n"
           "    <body>\r\n"
           "        <seq>\r\n"
           "            <media src=\"" +
           xmlEscaped(e.address) +
           "\"/>\r\n"
           "        </seq>\r\n"
           "    </body>\r\n"
           "</smil>\r\n";
}

std::string rssText(const PlaylistEntry& e) {
    const std::string title = xmlEscaped(e.title);
    return "<?xml version=\"1.0\" ?>\r\n"
           "<rss version=\"2.0\">\r\n"
           "  <channel>\r\n"
           "      <title>" +
           title +
           "</title>\r\n"
           "      <description>" +
           title +
           "</description>\r\n"
           "      <link>" +
           xmlEscaped(e.rootUrl) +
           "</link>\r\n"
           "      <item>\r\n"
           "         <title>" +
           title +
           "</title>\r\n"
           "         <description>" +
           title +
           "</description>\r\n"
           "         <enclosure url=\"" +
           xmlEscaped(e.address) + "\" length=\"" + std::to_string(e.mp3Bytes) +
           "\" type=\"audio/mpeg\" />\r\n"
           "      </item>\r\n"
           "  </channel>\r\n"
           "</rss>\r\n";
}

}  // namespace

PlaylistNames playlistNames(const std::string& listPath, const std::string& rootUrl) {
    PlaylistNames names;
    names.mp3Path = listPath.substr(0, extensionStart(listPath)) + ".mp3";
    names.mp3Name = names.mp3Path.substr(fileNameStart(names.mp3Path));
    names.title = names.mp3Name.substr(0, names.mp3Name.size() - 4);
    const bool needsSlash = !rootUrl.empty() && rootUrl.back() != '/';
    names.address = rootUrl + (needsSlash ? "/" : "") + names.mp3Name;
    return names;
}

std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string playlistText(PlaylistKind kind, const PlaylistEntry& entry) {
    switch (kind) {
        case PlaylistKind::M3u: return m3uText(entry);
        case PlaylistKind::Pls: return plsText(entry);
        case PlaylistKind::Wpl: return wplText(entry);
        case PlaylistKind::Rss: return rssText(entry);
    }
    return {};
}

PlaylistWriter::PlaylistWriter(PlaylistKind kind, const std::string& listPath, const std::string& rootUrl,
                               const EncoderCommand& mp3Command)
    : EncoderPipeSink(mp3Command.sampleRate, mp3Command.channels, mp3Command.commandLine,
                      playlistNames(listPath, rootUrl).mp3Path),
      kind_(kind),
      listPath_(listPath),
      rootUrl_(rootUrl) {}

PlaylistWriter::~PlaylistWriter() {
    if (finished()) return;
    finishEncoder();
    writeList();
}

JobResult PlaylistWriter::complete(Progress& progress) {
    const JobResult result = EncoderPipeSink::complete(progress);
    if (result != kJobDone) return result;
    return writeList() ? kJobDone : kJobFailed;
}

// A list that cannot be written whole is removed; the MP3 file stands on its own.
bool PlaylistWriter::writeList() const {
    const PlaylistNames names = playlistNames(listPath_, rootUrl_);
    PlaylistEntry entry{names.title, names.address, rootUrl_, framesWritten / sampleRate, 0};
    if (kind_ == PlaylistKind::Rss) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(names.mp3Path, ec);
        entry.mp3Bytes = ec ? 0 : size;
    }
    const std::string text = playlistText(kind_, entry);
    OutputFile out(listPath_, false);
    return out.write(text.data(), text.size()) && out.close();
}

AudioSinkPtr createPlaylistWriter(PlaylistKind kind, const std::string& listPath, const PlaylistSettings& settings) {
    const std::string path = cutUtf8(listPath);
    const std::string rootUrl = cutUtf8(settings.rootUrl);
    EncoderCommand command;
    if (!buildMp3CommandLine(settings.mp3, playlistNames(path, rootUrl).mp3Path, command)) return AudioSinkPtr();
    return makeSink<PlaylistWriter>(kind, path, rootUrl, command);
}

}  // namespace sondel
