// A playback PCM for the tests that keeps time as a sound card does. It takes interleaved 16-bit frames
// into a ring of the buffer size the application chose and plays them on the clock: every frame it plays
// is appended to the file named by its "file" parameter, so that the file always holds exactly what has
// been heard and its size is the device's own count of frames played. When the clock passes the last
// frame written the stream runs dry (an underrun); a drain plays out what the ring holds and stops.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(1);

struct TimedPcm {
    snd_pcm_ioplug_t io{};
    int file = -1;
    int wake = -1;  // readable when the application may write again
    std::mutex lock;
    std::condition_variable quitting;
    bool quit = false;
    std::thread clock;

    std::vector<uint8_t> ring;
    unsigned frameBytes = 0, rate = 0;
    snd_pcm_uframes_t bufferFrames = 0, availMin = 1;
    uint64_t written = 0, played = 0;  // frames since the stream was prepared
    bool running = false, dry = false, broken = false;
    Clock::time_point startedAt;
    uint64_t playedAtStart = 0;

    snd_pcm_uframes_t room() const { return bufferFrames - static_cast<snd_pcm_uframes_t>(written - played); }

    // Appends the frames from played up to `to` from the ring to the file.
    void playUpTo(uint64_t to) {
        while (played < to && !broken) {
            const uint64_t at = played % bufferFrames;
            const uint64_t n = std::min(to - played, bufferFrames - at);
            const uint8_t* from = ring.data() + at * frameBytes;
            for (size_t left = n * frameBytes; left > 0;) {
                const ssize_t put = ::write(file, from, left);
                if (put <= 0) {
                    broken = true;
                    return;
                }
                from += put;
                left -= static_cast<size_t>(put);
            }
            played += n;
        }
    }

    // The clock: plays what is due every tick, marks the stream dry when it has nothing left to play.
    void run() {
        std::unique_lock<std::mutex> guard(lock);
        while (!quit) {
            quitting.wait_for(guard, kTick);
            if (!running) continue;
            const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startedAt).count();
            const uint64_t due = playedAtStart + static_cast<uint64_t>(ns) * rate / 1000000000u;
            playUpTo(std::min(due, written));
            if (due > written) dry = true;
            if (room() >= availMin || dry || broken) {
                const uint64_t one = 1;
                if (::write(wake, &one, sizeof one) < 0) broken = true;
            }
        }
    }
};

TimedPcm& self(snd_pcm_ioplug_t* io) { return *static_cast<TimedPcm*>(io->private_data); }

int start(snd_pcm_ioplug_t* io) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    p.running = true;
    p.dry = false;
    p.startedAt = Clock::now();
    p.playedAtStart = p.played;
    return 0;
}

int stop(snd_pcm_ioplug_t* io) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    p.running = false;
    return 0;
}

// Where the device is in its ring; an underrun while running (not while draining) is reported as such.
snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    if (p.broken) return -EIO;
    if (p.dry && io->state == SND_PCM_STATE_RUNNING) return -EPIPE;
    return static_cast<snd_pcm_sframes_t>(p.played % p.bufferFrames);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t size) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    const uint8_t* from = static_cast<const uint8_t*>(areas[0].addr) + (areas[0].first + offset * areas[0].step) / 8;
    const size_t at = static_cast<size_t>(p.written % p.bufferFrames);
    const size_t n = std::min<size_t>(size, p.bufferFrames - at);
    std::memcpy(p.ring.data() + at * p.frameBytes, from, n * p.frameBytes);
    p.written += n;
    return static_cast<snd_pcm_sframes_t>(n);
}

int prepare(snd_pcm_ioplug_t* io) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    p.written = p.played = 0;
    p.running = p.dry = false;
    return 0;
}

int hwParams(snd_pcm_ioplug_t* io, snd_pcm_hw_params_t*) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    p.frameBytes = io->channels * 2;
    p.rate = io->rate;
    p.bufferFrames = io->buffer_size;
    p.ring.assign(p.bufferFrames * p.frameBytes, 0);
    return 0;
}

int swParams(snd_pcm_ioplug_t* io, snd_pcm_sw_params_t* params) {
    TimedPcm& p = self(io);
    std::lock_guard<std::mutex> guard(p.lock);
    snd_pcm_sw_params_get_avail_min(params, &p.availMin);
    return 0;
}

int pollRevents(snd_pcm_ioplug_t* io, struct pollfd*, unsigned int, unsigned short* revents) {
    TimedPcm& p = self(io);
    uint64_t count = 0;
    if (::read(p.wake, &count, sizeof count) < 0 && errno != EAGAIN) return -errno;
    std::lock_guard<std::mutex> guard(p.lock);
    *revents = p.broken ? POLLERR : (p.room() >= p.availMin || p.dry) ? POLLOUT : 0;
    return 0;
}

int closePcm(snd_pcm_ioplug_t* io) {
    TimedPcm* p = &self(io);
    {
        std::lock_guard<std::mutex> guard(p->lock);
        p->quit = true;
    }
    p->quitting.notify_all();
    p->clock.join();
    ::close(p->wake);
    ::close(p->file);
    delete p;
    return 0;
}

const snd_pcm_ioplug_callback_t kCallbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = start;
    c.stop = stop;
    c.pointer = pointer;
    c.transfer = transfer;
    c.close = closePcm;
    c.hw_params = hwParams;
    c.sw_params = swParams;
    c.prepare = prepare;
    c.poll_revents = pollRevents;
    return c;
}();

// What a card of this kind takes: 16-bit interleaved frames, 1 to 8 channels, buffers up to a second.
int constrain(snd_pcm_ioplug_t* io) {
    static const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    static const unsigned formats[] = {SND_PCM_FORMAT_S16_LE};
    int err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
    if (err >= 0) err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 8);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, 8000, 192000);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 20);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 256, 192000 * 16);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    return err;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(sondeltimed) {
    (void)root;
    const char* path = nullptr;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* entry = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(entry, &id) < 0) continue;
        if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint")) continue;
        if (!std::strcmp(id, "file") && snd_config_get_string(entry, &path) >= 0) continue;
        SNDERR("Unknown field %s", id);
        return -EINVAL;
    }
    if (!path || stream != SND_PCM_STREAM_PLAYBACK) return -EINVAL;

    auto* p = new TimedPcm;
    p->file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    p->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (p->file < 0 || p->wake < 0) {
        if (p->file >= 0) ::close(p->file);
        if (p->wake >= 0) ::close(p->wake);
        delete p;
        return -errno;
    }
    p->io.version = SND_PCM_IOPLUG_VERSION;
    p->io.name = "Sondel timed test output";
    p->io.callback = &kCallbacks;
    p->io.private_data = p;
    p->io.poll_fd = p->wake;
    p->io.poll_events = POLLIN;
    p->clock = std::thread([p] { p->run(); });
    int err = snd_pcm_ioplug_create(&p->io, name, stream, mode);
    if (err < 0) {
        closePcm(&p->io);
        return err;
    }
    if ((err = constrain(&p->io)) < 0) {
        snd_pcm_ioplug_delete(&p->io);
        return err;
    }
    *pcmp = p->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(sondeltimed);

}  // extern "C"
