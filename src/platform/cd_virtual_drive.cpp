// The virtual CD drive: answers READ TOC and READ CD from a disc image as a drive does, including the
// sense data of a read beyond the disc.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "devices/cd/disc_info.h"
#include "platform/cd_platform.h"

namespace sondel {

namespace {

constexpr uint8_t kSenseIllegalRequest = 0x05;
constexpr uint8_t kAscInvalidOpcode = 0x20;
constexpr uint8_t kAscLbaOutOfRange = 0x21;
constexpr uint8_t kLeadOutTrack = 0xAA;

struct DiscImage {
    std::string binPath;
    std::vector<uint32_t> starts;  // logical block of each track's INDEX 01
    uint32_t leadOut = 0;          // sectors in the BIN
};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string cueSheetFor(const std::string& imagePath) {
    if (imagePath.size() > 4 && imagePath.compare(imagePath.size() - 4, 4, ".cue") == 0) return imagePath;
    const size_t dot = imagePath.rfind('.');
    return (dot == std::string::npos || dot < imagePath.rfind('/') + 1 ? imagePath : imagePath.substr(0, dot)) + ".cue";
}

// "mm:ss:ff" as a logical block; false when malformed.
bool parseMsf(const std::string& text, uint32_t& block) {
    unsigned minutes = 0, seconds = 0, frames = 0;
    char c1 = 0, c2 = 0;
    std::istringstream in(text);
    if (!(in >> minutes >> c1 >> seconds >> c2 >> frames) || c1 != ':' || c2 != ':') return false;
    if (minutes > 99 || seconds > 59 || frames > 74) return false;
    block = (minutes * 60 + seconds) * kCdBlocksPerSecond + frames;
    return true;
}

std::string quotedOrWord(std::istringstream& in) {
    std::string word;
    in >> std::ws;
    if (in.peek() == '"') {
        in.get();
        std::getline(in, word, '"');
    } else {
        in >> word;
    }
    return word;
}

bool loadDiscImage(const std::string& imagePath, DiscImage& image) {
    const std::string cuePath = cueSheetFor(imagePath);
    std::ifstream cue(cuePath);
    if (!cue) return false;
    std::string line;
    bool inAudioTrack = false;
    while (std::getline(cue, line) && image.starts.size() < kCdMaxTracks) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        if (keyword == "FILE") {
            const std::string name = quotedOrWord(in);
            image.binPath = !name.empty() && name[0] == '/' ? name : folderOf(cuePath) + name;
        } else if (keyword == "TRACK") {
            std::string number, kind;
            in >> number >> kind;
            inAudioTrack = kind == "AUDIO";
        } else if (keyword == "INDEX" && inAudioTrack) {
            std::string index, msf;
            in >> index >> msf;
            uint32_t block = 0;
            if (index == "01" && parseMsf(msf, block)) image.starts.push_back(block);
        }
    }
    struct stat info {};
    if (image.binPath.empty() || image.starts.empty() || ::stat(image.binPath.c_str(), &info) != 0) return false;
    image.leadOut = static_cast<uint32_t>(std::min<off_t>(info.st_size / kCdSectorBytes, UINT32_MAX));
    return std::is_sorted(image.starts.begin(), image.starts.end()) && image.starts.back() < image.leadOut;
}

void putBigEndian32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

class VirtualCdDrive final : public CdDrive {
public:
    explicit VirtualCdDrive(DiscImage image) : image_(std::move(image)), bin_(image_.binPath, std::ios::binary) {}

    bool sendCommand(const std::vector<uint8_t>& block, CdBuffer buffer) override {
        std::memset(sense_, 0, sizeof sense_);
        transferred_ = 0;
        ok_ = false;
        if (!buffer || block.empty()) return false;
        if (block[0] == 0x43 && block.size() >= 10) {
            ok_ = answerReadToc(block, *buffer);
        } else if (block[0] == 0xBE && block.size() >= 12) {
            ok_ = answerReadCd(block, *buffer);
        } else {
            setSense(kSenseIllegalRequest, kAscInvalidOpcode);
        }
        return true;
    }
    CdCommandState waitForCommand(int) override { return ok_ ? CdCommandState::Done : CdCommandState::Failed; }
    size_t transferred() const override { return transferred_; }
    const uint8_t* sense() const override { return sense_; }

private:
    void setSense(uint8_t key, uint8_t asc) {
        sense_[0] = 0x70;
        sense_[2] = key;
        sense_[7] = kCdSenseBytes - 8;
        sense_[12] = asc;
    }

    bool answerReadToc(const std::vector<uint8_t>& block, std::vector<uint8_t>& buffer) {
        const bool msf = (block[1] & 0x02) != 0;
        const int firstTrack = std::max<int>(1, block[6]);
        const int count = static_cast<int>(image_.starts.size());
        if (msf || (block[2] & 0x0F) != 0 || firstTrack > count) {
            setSense(kSenseIllegalRequest, 0x24);
            return false;
        }
        std::vector<uint8_t> reply(4);
        reply[2] = 1;
        reply[3] = static_cast<uint8_t>(count);
        for (int track = firstTrack; track <= count + 1; ++track) {
            uint8_t descriptor[8] = {0, 0x10, static_cast<uint8_t>(track <= count ? track : kLeadOutTrack), 0};
            putBigEndian32(descriptor + 4, track <= count ? image_.starts[track - 1] : image_.leadOut);
            reply.insert(reply.end(), descriptor, descriptor + 8);
        }
        const size_t dataLength = reply.size() - 2;
        reply[0] = static_cast<uint8_t>(dataLength >> 8);
        reply[1] = static_cast<uint8_t>(dataLength);
        const size_t allocation = (size_t{block[7]} << 8) | block[8];
        transferred_ = std::min({allocation, buffer.size(), reply.size()});
        std::copy_n(reply.begin(), transferred_, buffer.begin());
        return true;
    }

    bool answerReadCd(const std::vector<uint8_t>& block, std::vector<uint8_t>& buffer) {
        const uint64_t start = (uint64_t{block[2]} << 24) | (uint64_t{block[3]} << 16) | (block[4] << 8) | block[5];
        const uint64_t sectors = (uint64_t{block[6]} << 16) | (block[7] << 8) | block[8];
        const uint64_t bytes = sectors * kCdSectorBytes;
        if (start + sectors > image_.leadOut || bytes > buffer.size()) {
            setSense(kSenseIllegalRequest, kAscLbaOutOfRange);
            return false;
        }
        bin_.clear();
        bin_.seekg(static_cast<std::streamoff>(start * kCdSectorBytes));
        bin_.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(bytes));
        if (static_cast<uint64_t>(bin_.gcount()) != bytes) {
            setSense(0x03, 0x11);  // medium error: unrecovered read error
            return false;
        }
        transferred_ = bytes;
        return true;
    }

    DiscImage image_;
    std::ifstream bin_;
    uint8_t sense_[kCdSenseBytes] = {};
    size_t transferred_ = 0;
    bool ok_ = false;
};

}  // namespace

std::unique_ptr<CdDrive> openVirtualCdDrive(const std::string& imagePath) {
    DiscImage image;
    if (!loadDiscImage(imagePath, image)) return nullptr;
    auto drive = std::make_unique<VirtualCdDrive>(std::move(image));
    return drive;
}

}  // namespace sondel
