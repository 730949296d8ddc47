// The rules of the playlist and podcast dialog: the root address and a way to the MP3 settings.
#pragma once

#include <string>

#include "export/export_dialog_host.h"
#include "export/playlist_writers.h"

namespace sondel {

class PlaylistDialog {
public:
    static constexpr const char* kResource = "LPLAYLISTENCODEDLG";
    enum Control { kRootUrl = 101, kMp3Settings = 102 };

    PlaylistDialog(PlaylistKind kind, const std::string& storedRootUrl) : kind(kind), rootUrl(storedRootUrl) {}

    // "RSS Podcast File Settings" for a feed, "Playlist File Settings" for the playlists.
    const char* caption() const;
    // The "MP3 Settings ..." button: the MP3 dialog on the playlists' MP3 settings, whose OK stores them at
    // once (in "RSSEncode", the user's hive only).
    bool editMp3Settings(ExportDialogHost& host) const;
    // OK: stores the root address (the user's hive only).
    bool accept() const;

    PlaylistKind kind;
    std::string rootUrl;
};

}  // namespace sondel
