// AMR narrow-band encoder component: raw 16-bit little-endian PCM (8000 Hz, mono) on standard input,
// encoded frame by frame with libopencore-amrnb into an AMR file ("#!AMR\n" and the frames).
// Command line: MODE - OUTPUT, where MODE is MR475, MR515, MR59, MR67, MR74, MR795, MR102 or MR122.
#include <opencore-amrnb/interf_enc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kFrameSamples = 160;  // 20 ms at 8000 Hz
constexpr int kMaxFrameBytes = 32;  // a 12.2 kbit/s frame with its header byte

constexpr std::array<const char*, 8> kModeNames = {"MR475", "MR515", "MR59", "MR67", "MR74", "MR795", "MR102", "MR122"};

int fail(const char* what) {
    std::fprintf(stderr, "amrenc: %s\n", what);
    return 2;
}

bool modeOf(const char* name, Mode& mode) {
    for (size_t i = 0; i < kModeNames.size(); ++i) {
        if (std::strcmp(name, kModeNames[i]) == 0) {
            mode = static_cast<Mode>(i);
            return true;
        }
    }
    return false;
}

// Reads one frame of samples; a short last frame is padded with silence. False at the end of the input.
bool readFrame(std::FILE* in, std::array<short, kFrameSamples>& frame) {
    std::array<uint8_t, kFrameSamples * 2> bytes{};
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    if (got < 2) return false;
    for (int i = 0; i < kFrameSamples; ++i)
        frame[i] = static_cast<short>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return true;
}

int encode(Mode mode, std::FILE* in, std::FILE* out) {
    void* encoder = Encoder_Interface_init(0);
    if (!encoder) return fail("cannot start the encoder");
    std::array<short, kFrameSamples> frame{};
    std::array<unsigned char, kMaxFrameBytes> coded{};
    bool written = std::fputs("#!AMR\n", out) >= 0;
    while (written && readFrame(in, frame)) {
        const int size = Encoder_Interface_Encode(encoder, mode, frame.data(), coded.data(), 0);
        written = size > 0 && std::fwrite(coded.data(), 1, static_cast<size_t>(size), out) == static_cast<size_t>(size);
    }
    Encoder_Interface_exit(encoder);
    return written ? 0 : fail("cannot write the output file");
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode;
    if (argc != 4 || !modeOf(argv[1], mode) || std::strcmp(argv[2], "-") != 0)
        return fail("usage: amrenc MR475|MR515|MR59|MR67|MR74|MR795|MR102|MR122 - OUTPUT");
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) return fail("cannot create the output file");
    const int result = encode(mode, stdin, out);
    return std::fclose(out) == 0 ? result : fail("cannot write the output file");
}
