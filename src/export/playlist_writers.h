// Playlists and podcast feeds: the mix goes to an MP3 file beside the list path, and a one-entry M3U,
// PLS or WPL playlist or an RSS 2.0 feed pointing at that MP3 file is written once it is complete.
#pragma once

#include <cstdint>
#include <string>

#include "export/encoder_command_lines.h"
#include "export/encoder_pipe.h"
#include "export/export_settings.h"

namespace sondel {

enum class PlaylistKind { M3u, Pls, Wpl, Rss };

// The names derived from a list path and a root address.
struct PlaylistNames {
    std::string mp3Path;  // the list path with its extension replaced by ".mp3"
    std::string mp3Name;  // its file name
    std::string title;    // its file name without extension
    std::string address;  // root address, "/" unless empty or already there, MP3 name
};
PlaylistNames playlistNames(const std::string& listPath, const std::string& rootUrl);

struct PlaylistEntry {
    std::string title;
    std::string address;
    std::string rootUrl;
    int lengthSeconds = 0;
    uintmax_t mp3Bytes = 0;
};
// The file text of a kind; WPL and RSS carry their names escaped for XML.
std::string playlistText(PlaylistKind kind, const PlaylistEntry& entry);

// "&", "<", ">" and both quotes as XML entities; other text unchanged.
std::string xmlEscaped(const std::string& text);

class PlaylistWriter final : public EncoderPipeSink {
public:
    PlaylistWriter(PlaylistKind kind, const std::string& listPath, const std::string& rootUrl,
                   const EncoderCommand& mp3Command);
    ~PlaylistWriter() override;

    // Lets the MP3 encoder finish, then writes the list when the MP3 file was made; kJobFailed also when
    // the list cannot be written whole.
    JobResult complete(Progress& progress) override;

private:
    // False when the list could not be written whole.
    bool writeList() const;

    PlaylistKind kind_;
    std::string listPath_;
    std::string rootUrl_;
};

// A NullSink when the MP3 encoder component is missing.
AudioSinkPtr createPlaylistWriter(PlaylistKind kind, const std::string& listPath, const PlaylistSettings& settings);

}  // namespace sondel
