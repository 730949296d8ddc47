/*
 * Computes where a clip window's parts lie and which frames a trim removes, from plain numbers and
 * the clip's data. The functions keep no state, so they can be called in whatever order.
 */
#include "ui/timeline/clip_geometry.h"

#include "audio/sample_math.h"

namespace sondel::ui {

namespace {

constexpr int64_t kSaturatedPeak = 261121;
constexpr int kBottomFrame = 3;
constexpr int kCloseFromRight = 18;
constexpr int kGroupedCloseFromRight = 24;
constexpr int kLockStep = 16;
constexpr int kReloadFromBottom = 18;

}  // namespace

WaveArea waveAreaOf(int clientHeight) { return {kClipCaptionHeight, clientHeight - kClipCaptionHeight - kBottomFrame}; }

int waveCentre(int clientHeight) { return kClipCaptionHeight + (clientHeight - kClipCaptionHeight - kBottomFrame) / 2; }

// Dividing by 512 rather than 256 leaves half the height for each side: peak 255 in a height of
// 100 reaches 49.
int peakReach(uint8_t peak, int waveHeight) { return (peak * waveHeight) >> 9; }

int shownX(int64_t x, int64_t hiddenLeft) {
    constexpr int64_t kLimit = 1 << 30;
    // The clamp comes before the narrowing cast, which could otherwise change the value.
    return static_cast<int>(std::clamp(x - hiddenLeft, -kLimit, kLimit));
}

ClipEdge edgeAt(int64_t x, int64_t width) {
    // Tested first, so in a very narrow clip, where both edges match, the left one wins.
    if (0 <= x && x < 2) return ClipEdge::Left;
    if (width - 1 <= x && x <= width + 1) return ClipEdge::Right;
    return ClipEdge::None;
}

bool trimApplies(int64_t x, int64_t width) { return 1 < x && x < width - 1; }

std::optional<FrameRange> trimRange(const Clip& clip, ClipEdge edge, int32_t msIntoClip) {
    const int32_t total = clip.audio.totalFrames();
    const int32_t hidden = std::min(msToFrames(std::max(clip.offset, 0), clip.audio.sampleRate), total);
    const int32_t n = msIntoClip > 0 ? msToFrames(msIntoClip, clip.audio.sampleRate) : 0;
    // n counts from the first shown frame: with 1000 frames, 200 of them hidden, n must lie in 1
    // to 799, and a right trim at 300 removes 500 to 1000.
    if (n <= 0 || n >= total - hidden) return std::nullopt;
    if (edge == ClipEdge::Left) return FrameRange{0, n};
    if (edge == ClipEdge::Right) return FrameRange{hidden + n, total};
    return std::nullopt;
}

ClipButtons clipButtons(int width, int height, bool multiSelected) {
    const int b = width - (multiSelected ? kGroupedCloseFromRight : kCloseFromRight);
    return {{b, 1, kClipCaptionHeight, kClipCaptionHeight - 2},
            {b - kLockStep, 1, kClipCaptionHeight, kClipCaptionHeight - 2},
            {2, height - kReloadFromBottom, kClipCaptionHeight, kClipCaptionHeight - 4}};
}

bool captionButtonsFit(int width, bool multiSelected) {
    // The height affects only the reload button, so 0 will do. The lock button must start at 20 or
    // later, which takes a width of 54, or 60 when grouped.
    return clipButtons(width, 0, multiSelected).lock.x >= kClipNameLeft;
}

uint8_t columnPeakByte(int64_t m) { return m < kSaturatedPeak ? static_cast<uint8_t>(m >> 10) : 255; }

}  // namespace sondel::ui
