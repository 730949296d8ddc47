#include "export/encoder_pipe.h"

#include "audio/byte_order.h"
#include "audio/sample_math.h"
#include "shell/command_line_split.h"

namespace sondel {

namespace fs = std::filesystem;

namespace {

constexpr int kWaitSliceMs = 50;

}  // namespace

EncoderPipeSink::EncoderPipeSink(int32_t rate, int channelCount, const std::string& commandLine,
                                 const std::string& outputPath)
    : AudioSink(channelCount, rate), outputPath_(outputPath), before_(stampOf(outputPath)) {
    buffer_.resize(static_cast<size_t>(kBlockFrames) * channels * 2);
    process_ = startPipedProcess(splitCommandLine(commandLine), kEncoderPipeBytes);
    if (!process_) status |= kSinkCannotWrite;
}

EncoderPipeSink::~EncoderPipeSink() {
    if (!finished_) finishEncoder();
}

void EncoderPipeSink::write(const int32_t* samples, int frames) {
    framesWritten += frames;
    if (!process_) return;
    const int count = frames * channels;
    for (int i = 0; i < count; ++i) putLe16(buffer_.data() + 2 * i, static_cast<uint16_t>(toS16(samples[i])));
    // An encoder that has exited makes the write fail; its exit status tells the outcome at the end.
    process_->writeInput(buffer_.data(), static_cast<size_t>(count) * 2);
}

JobResult EncoderPipeSink::complete(Progress& progress) {
    finished_ = true;
    if (!process_) return kJobFailed;
    process_->closeInput();
    while (!process_->waitFor(kWaitSliceMs))
        if (progress.pumpMessages()) return kJobCancelled;
    return process_->exitedSuccessfully() && wroteOutput() ? kJobDone : kJobFailed;
}

void EncoderPipeSink::finishEncoder() {
    finished_ = true;
    if (!process_) return;
    process_->closeInput();
    process_->waitFor(kEncoderFinishWaitMs);
}

EncoderPipeSink::FileStamp EncoderPipeSink::stampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.exists = fs::is_regular_file(path, ec);
    if (!stamp.exists) return stamp;
    stamp.modified = fs::last_write_time(path, ec);
    stamp.size = fs::file_size(path, ec);
    return stamp;
}

bool EncoderPipeSink::wroteOutput() const {
    const FileStamp after = stampOf(outputPath_);
    return after.exists && !(after == before_);
}

AudioSinkPtr createEncoderPipe(int32_t rate, int channelCount, const std::string& commandLine,
                               const std::string& outputPath) {
    return makeSink<EncoderPipeSink>(rate, channelCount, commandLine, outputPath);
}

}  // namespace sondel
