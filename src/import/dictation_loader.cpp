#include "import/dictation_loader.h"

#include <fstream>

#include "audio/byte_order.h"
#include "import/file_names.h"
#include "import/message_titles.h"
#include "import/piece_copy.h"
#include "import/vendor_addresses.h"

namespace sondel {

namespace {

const char* const kLoadError = "DCT File load error";
const char* const kCorrupt = "DCT File is corrupt";
const char* const kNotesError = "Unable to load dct file because of file corruption (notes error).";
const char* const kAttachmentError = "Unable to load dct file because of file corruption (attachment too large).";
const char* const kZeroChannels =
    "Unable to load dct file because of file corruption (zero channels error). Please ask the dictator to send it "
    "again.";

std::string encryptedMessage() {
    return std::string(
               "You cannot load encrypted files with this software. Encrypted dictation files open in "
               "Veltmark Dictation Player, which you can download from ") +
           kVendorWebSite + "dictation/.";
}

constexpr uint32_t kFlagEncrypted = 0x2;
constexpr uint32_t kFlagAttachments = 0x4;
constexpr int kSkippedStrings = 11;

// Reads the container front to back; a read beyond the end of the file fails.
class FieldReader {
public:
    FieldReader(std::istream& in, uint64_t size) : in_(in), size_(size) {}

    bool skip(uint64_t count) {
        if (count > size_ - position_) return false;
        position_ += count;
        in_.clear();
        return static_cast<bool>(in_.seekg(static_cast<std::streamoff>(position_)));
    }
    bool u8(uint32_t& value) { return number(value, 1); }
    bool u16(uint32_t& value) { return number(value, 2); }
    bool u32(uint32_t& value) { return number(value, 4); }
    bool skipString() {
        uint32_t length;
        return u8(length) && skip(length);
    }
    uint64_t position() const { return position_; }

private:
    bool number(uint32_t& value, int width) {
        uint8_t bytes[4] = {};
        if (static_cast<uint64_t>(width) > size_ - position_) return false;
        if (!in_.read(reinterpret_cast<char*>(bytes), width)) return false;
        position_ += static_cast<uint64_t>(width);
        value = le32(bytes);
        return true;
    }

    std::istream& in_;
    uint64_t size_;
    uint64_t position_ = 0;
};

// A check that failed: its message.
bool fail(std::string& message, const std::string& text) {
    message = text;
    return false;
}

bool skipAttachments(FieldReader& reader, uint64_t fileSize, std::string& message) {
    uint32_t count;
    if (!reader.u8(count)) return fail(message, kCorrupt);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size;
        if (!reader.skipString() || !reader.u32(size)) return fail(message, kCorrupt);
        if (size > fileSize) return fail(message, kAttachmentError);
        if (!reader.skip(size)) return fail(message, kCorrupt);
    }
    return true;
}

}  // namespace

bool locateDictationAudio(std::istream& in, uint64_t fileSize, DictationAudio& audio, std::string& message) {
    FieldReader reader(in, fileSize);
    uint32_t version, storedSize, flags;
    if (!reader.u16(version)) return fail(message, kCorrupt);
    if (version >= 4) return fail(message, kLoadError);
    if (!reader.u32(storedSize) || storedSize != fileSize) return fail(message, kCorrupt);
    if (!reader.u32(flags)) return fail(message, kCorrupt);
    if (version > 1 && (flags & kFlagEncrypted)) return fail(message, encryptedMessage());
    if (!reader.skip(8)) return fail(message, kCorrupt);
    if (version > 2) {
        uint32_t extra;
        if (!reader.u32(extra) || extra >= fileSize || !reader.skip(extra)) return fail(message, kCorrupt);
    }
    if (!reader.skip(4)) return fail(message, kCorrupt);
    for (int i = 0; i < kSkippedStrings; ++i)
        if (!reader.skipString()) return fail(message, kCorrupt);
    uint32_t notes;
    if (!reader.skip(1) || !reader.u32(notes)) return fail(message, kCorrupt);
    if (notes > fileSize) return fail(message, kNotesError);
    if (!reader.skip(notes)) return fail(message, kCorrupt);
    if ((flags & kFlagAttachments) && !skipAttachments(reader, fileSize, message)) return false;
    uint64_t length = fileSize - reader.position();
    if (version >= 1) {
        uint32_t channels, stated;
        if (!reader.u8(channels)) return fail(message, kCorrupt);
        if (channels == 0) return fail(message, kZeroChannels);
        if (!reader.u32(stated)) return fail(message, kCorrupt);
        length = stated;
    }
    audio.offset = reader.position();
    audio.length = length;
    return true;
}

JobResult loadDictationFile(Progress& progress, Prompts& prompts, const std::string& source,
                            const std::string& target) {
    progress.setLine(0, "Loading DCT File");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    if (!in) return kJobFailed;
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    progress.setFraction(0.03);
    DictationAudio audio;
    std::string message;
    if (!locateDictationAudio(in, fileSize, audio, message)) {
        prompts.message(message, kImportMessageTitle, PromptIcon::Error);
        return kJobFailed;
    }
    progress.setFraction(0.06);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return kJobFailed;
    in.clear();
    in.seekg(static_cast<std::streamoff>(audio.offset));
    return copyInPieces(
        in, audio.length,
        [&out](const uint8_t* bytes, size_t count) {
            out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        },
        progress, 0.06, 1.0);
}

}  // namespace sondel
