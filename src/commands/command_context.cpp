#include "commands/command_context.h"

#include "commands/window_texts.h"

namespace sondel {

void CommandContext::refresh() { host.showDisplays(displays()); }

WindowDisplays CommandContext::displays() const {
    const int32_t start = timeline.selectionStart();
    const int32_t end = timeline.selectionEnd();
    return {windowTitle(project.path),
            trackCountText(project.trackCount()),
            clipCountText(project.clipCount()),
            hundredthsText(timeline.cursor()),
            millisecondsText(start),
            millisecondsText(end),
            millisecondsText(end - start),
            hundredthsText(timeline.mixLength())};
}

}  // namespace sondel
