// A writer that feeds an external encoder program: raw 16-bit little-endian PCM on the program's
// standard input, the program writing the output file itself.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_sink.h"
#include "shell/child_process.h"
#include "shell/progress.h"

namespace sondel {

inline constexpr int kEncoderPipeBytes = 65536;
// How long a writer released without complete() waits for its encoder.
inline constexpr int kEncoderFinishWaitMs = 3000;

class EncoderPipeSink : public AudioSink {
public:
    // Starts the command line (split into arguments, no shell); status bit 0 when it cannot be started.
    EncoderPipeSink(int32_t rate, int channelCount, const std::string& commandLine, const std::string& outputPath);
    ~EncoderPipeSink() override;

    void write(const int32_t* samples, int frames) override;

    // Ends the input and waits for the encoder while progress pumps. kJobDone when the encoder exited
    // successfully and wrote its output file, kJobFailed otherwise, kJobCancelled when the user stopped
    // waiting (the encoder then goes on by itself).
    virtual JobResult complete(Progress& progress);

protected:
    // The finishing of a writer released without complete(): end the input, wait a little, look no further.
    void finishEncoder();
    bool finished() const { return finished_; }

private:
    // What the output file looked like before the encoder started, to tell a new file from an old one.
    struct FileStamp {
        bool exists = false;
        std::filesystem::file_time_type modified{};
        uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& path);
    bool wroteOutput() const;

    std::unique_ptr<ChildProcess> process_;
    std::vector<uint8_t> buffer_;
    std::string outputPath_;
    FileStamp before_;
    bool finished_ = false;
};

AudioSinkPtr createEncoderPipe(int32_t rate, int channelCount, const std::string& commandLine,
                               const std::string& outputPath);

}  // namespace sondel
