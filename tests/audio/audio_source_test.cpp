#include "audio/audio_source.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "audio/audio_sink.h"

namespace sondel {
namespace {

// A source of frames 1, 2, 3, ... that honours the reading contract through splitRead.
class CountingSource : public AudioSource {
public:
    CountingSource(int frames, int* destroyed) : AudioSource(8000, 1, 1000), frames_(frames), destroyed_(destroyed) {}
    ~CountingSource() override { ++*destroyed_; }
    // Fills the buffer in three parts: zeros before frame 0, material, then zeros past the end. At
    // position -100 with 300 frames wanted from 250, splitRead gives 100 zeros and 200 frames of
    // material, so buffer[100] is 1.
    void read(int32_t* buffer, int n) override {
        ReadSplit s = splitRead(pos_, n, frames_);
        int i = 0;
        for (; i < s.leadingZeros; ++i) buffer[i] = 0;
        // A read that begins before frame 0 takes its material from frame 0, hence the max. Adding
        // 1 keeps material from ever being zero, so it can't be confused with padding.
        for (int k = 0; k < s.materialFrames; ++k, ++i) buffer[i] = std::max(pos_, 0) + k + 1;
        for (; i < n; ++i) buffer[i] = 0;
        // The position moves by the full request, padding included, so it can pass the end: after
        // seek(1000), reading 10 frames leaves it at 1010.
        pos_ += n;
    }
    int position() override { return pos_; }
    int length() override { return frames_; }
    void seek(int f) override { pos_ = f; }

private:
    int pos_ = 0;
    int frames_;
    int* destroyed_;
};

class CountingFilter : public AudioFilter {
public:
    CountingFilter(AudioSourcePtr in, std::vector<int>* order, int id)
        : AudioFilter(std::move(in)), order_(order), id_(id) {}
    // The body of a destructor runs before the base class is destroyed, so a filter logs its id
    // before it lets go of its input.
    ~CountingFilter() override { order_->push_back(id_); }
    void read(int32_t* buffer, int n) override { input->read(buffer, n); }

private:
    std::vector<int>* order_;
    int id_;
};

TEST(AudioSource, ReadAcrossTheEdgesDeliversZerosAroundTheMaterial) {
    int destroyed = 0;
    CountingSource src(250, &destroyed);
    src.seek(-100);
    std::vector<int32_t> buf(300);
    src.read(buf.data(), 300);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(buf[i], 0);
    for (int i = 100; i < 300; ++i) EXPECT_EQ(buf[i], i - 99);
    EXPECT_EQ(src.position(), 200);
    src.read(buf.data(), 100);  // straddles the end at 250
    for (int i = 0; i < 50; ++i) EXPECT_EQ(buf[i], 201 + i);
    for (int i = 50; i < 100; ++i) EXPECT_EQ(buf[i], 0);
    src.seek(1000);
    src.read(buf.data(), 10);
    EXPECT_EQ(src.position(), 1010);
    EXPECT_EQ(buf[0], 0);
}

TEST(AudioSource, SplitReadCases) {
    struct Row {
        int pos, n, len, lead, material;
    };
    // The zeros after the material are not reported and are left to the reader to fill. The row at
    // -300 ends exactly at frame 0, and the one with length 0 has leading zeros but no material.
    // In the last row pos + n is 2147491192, more than an int can hold, so the split can't rely on
    // that plain sum.
    for (Row r : {Row{-100, 300, 250, 100, 200}, Row{-300, 300, 250, 300, 0}, Row{0, 10, 5, 0, 5},
                  Row{300, 10, 250, 0, 0}, Row{-5, 10, 0, 5, 0}, Row{2147483000, 8192, 10, 0, 0}}) {
        ReadSplit s = splitRead(r.pos, r.n, r.len);
        EXPECT_EQ(s.leadingZeros, r.lead) << r.pos;
        EXPECT_EQ(s.materialFrames, r.material) << r.pos;
    }
}

TEST(AudioSource, InvalidFormatIsReplacedByDefaults) {
    // Zero is given for both sample rate and channels. The source still gets usable values, and
    // the status is what shows that they were replaced.
    struct Bare : AudioSource {
        Bare() : AudioSource(0, 0, 5) {}
        void read(int32_t*, int) override {}
        int position() override { return 0; }
        int length() override { return 0; }
    } bare;
    EXPECT_EQ(bare.sampleRate, 44100);
    EXPECT_EQ(bare.channels, 1);
    EXPECT_EQ(bare.status, kStatusInvalidFormat);
}

TEST(AudioSource, ReleasingTheLastHandleFreesTheChainHeadFirst) {
    int destroyedReaders = 0;
    std::vector<int> order;
    {
        AudioSourcePtr chain = makeSource<CountingSource>(10, &destroyedReaders);
        // Each new filter takes the chain so far as its input and becomes the new head, so filter
        // 3 is outermost and the reader innermost.
        for (int id = 1; id <= 3; ++id) chain = makeSource<CountingFilter>(chain, &order, id);
        AudioSourcePtr copy = chain;
        EXPECT_EQ(chain->refCount.load(), 2);
        AudioSourcePtr& same = chain;
        chain = same;  // self-assignment keeps the object alive
        EXPECT_EQ(copy->refCount.load(), 2);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(destroyedReaders, 1);
}

TEST(AudioSource, MovingAHandleTakesTheObjectAndLeavesAPlaceholder) {
    int destroyed = 0;
    AudioSourcePtr first = makeSource<CountingSource>(10, &destroyed);
    // A raw pointer does not add to the count, so the object can be identified after the move
    // while refCount stays at 1.
    AudioSource* object = first.get();
    AudioSourcePtr moved(std::move(first));
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(object->refCount.load(), 1);
    EXPECT_EQ(first->status, kStatusPlaceholder);  // a handle is never empty
    AudioSourcePtr other = makeSource<CountingSource>(5, &destroyed);
    AudioSource* otherObject = other.get();
    moved = std::move(other);
    EXPECT_EQ(moved.get(), otherObject);
    EXPECT_EQ(other.get(), object);  // the swap hands the old object over
    EXPECT_EQ(destroyed, 0);
    // Until here the swap has kept the first object alive in other. Assigning an empty handle
    // releases it, while moved still holds the second object, so the count is 1 and not 2.
    other = AudioSourcePtr();
    EXPECT_EQ(destroyed, 1);
}

TEST(AudioSourceThreads, HandlesCopiedAndReleasedOnManyThreadsFreeTheObjectOnce) {
    int destroyed = 0;
    {
        AudioSourcePtr shared = makeSource<CountingSource>(10, &destroyed);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([shared] {
                for (int i = 0; i < 20000; ++i) {
                    AudioSourcePtr copy = shared;
                    AudioSourcePtr moved = std::move(copy);
                }
            });
        // The checks have to wait for the joins, when the threads' captured handles are gone and
        // one reference remains. The last release then happens on this thread, so destroyed can be
        // a plain int.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(shared->refCount.load(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(AudioSource, FilterOverFailedInputCarriesStatus2) {
    std::vector<int> order;
    AudioSourcePtr failed = failedSource(kStatusCannotOpen);
    AudioSourcePtr filter = makeSource<CountingFilter>(failed, &order, 1);
    // The filter reports that its input failed instead of passing on the input's own
    // kStatusCannotOpen.
    EXPECT_EQ(filter->status, kStatusInputFailed);
    AudioSourcePtr empty;
    EXPECT_EQ(empty->status, kStatusPlaceholder);
    EXPECT_EQ(empty->sampleRate, 11025);
    EXPECT_EQ(empty->peakBound, kMixPeakBound);
}

TEST(AudioSink, PlaceholdersAndDefaults) {
    AudioSinkPtr sink;
    EXPECT_EQ(sink->status & 1, 1);
    EXPECT_EQ(sink->sampleRate, 44100);
    int32_t frame[2] = {1, 2};
    sink->write(frame, 1);
    // framesWritten counts frames, not samples: the buffer holds two values, but a single frame
    // was written. Even the placeholder sink keeps this count.
    EXPECT_EQ(sink->framesWritten, 1);
    struct Zero : AudioSink {
        Zero() : AudioSink(0, 8000) {}
        void write(const int32_t*, int) override {}
    } zero;
    EXPECT_EQ(zero.channels, 1);
    EXPECT_EQ(zero.status, 1);
}

}  // namespace
}  // namespace sondel
