#include "export/playlist_dialog.h"

#include "export/mp3_dialog.h"

namespace sondel {

const char* PlaylistDialog::caption() const {
    return kind == PlaylistKind::Rss ? "RSS Podcast File Settings" : "Playlist File Settings";
}

bool PlaylistDialog::editMp3Settings(ExportDialogHost& host) const {
    Mp3Dialog mp3(loadPlaylistSettings().mp3, savePlaylistMp3Settings);
    return host.run(mp3);
}

bool PlaylistDialog::accept() const {
    savePlaylistRootUrl(rootUrl);
    return true;
}

}  // namespace sondel
