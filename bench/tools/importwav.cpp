// importwav IN STORE: imports a sound file into a clip store folder as Load Clip does, then sweeps the
// store, for timing the import against a plain copy of the same bytes.
#include <cstdio>
#include <string>

#include "import/import_dispatch.h"
#include "project/clip_store.h"
#include "shell/progress.h"
#include "shell/prompts.h"

namespace {

class QuietPrompts final : public sondel::Prompts {
public:
    void message(const std::string& text, const std::string&, sondel::PromptIcon) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    sondel::PromptAnswer askYesNoCancel(const std::string&, const std::string&) override {
        return sondel::PromptAnswer::Cancel;
    }
    bool askWithCheck(const std::string&, const std::string&, const std::string&, bool&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: importwav IN STORE\n");
        return 2;
    }
    sondel::initClipStore(argv[2]);
    sondel::SilentProgress progress;
    QuietPrompts prompts;
    int result;
    {
        sondel::ClipAudio audio;
        sondel::ImportRequest request{argv[1], &audio, false, {}};
        result = sondel::importAudioFile(request, progress, prompts);
        if (result == 0)
            std::printf("%d frames at %d Hz, %d channels\n", audio.totalFrames(), audio.sampleRate, audio.channels);
    }
    sondel::sweepStore();
    return result;
}
