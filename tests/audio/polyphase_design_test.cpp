/*
 * Checks the arithmetic behind the resamplers: the small fraction that stands for a rate ratio,
 * the filter table built from it, and the scaling of frame counts. The ratio's phaseCount sets the
 * number of table rows, one for each fractional position between input frames, and the rows lie
 * end to end in one flat vector. Results are held against literal numbers and against the separate
 * models in converter_models.h, so a change to the design has to be made in both places.
 */
#include "audio/polyphase_design.h"

#include <gtest/gtest.h>

#include <numeric>

#include "converter_models.h"

namespace sondel {
namespace {

// Coefficients are scaled by 65536, so a row's sum is the gain that row gives a constant signal,
// with 65536 as unity.
int32_t rowSum(const std::vector<int32_t>& table, int row, int taps) {
    return std::accumulate(table.begin() + row * taps, table.begin() + (row + 1) * taps, 0);
}

// The range includes last, and the row stride is fixed at 63, so this does not suit the 15-tap
// tables.
std::vector<int32_t> taps(const std::vector<int32_t>& table, int row, int first, int last) {
    return {table.begin() + row * 63 + first, table.begin() + row * 63 + last + 1};
}

TEST(RateRatio, ApproximatesTheRatioWithASmallDenominator) {
    struct Row {
        int32_t from, to, l, m;
    };
    // step / phaseCount approximates from / to, the input frames passed per output frame. 44100 /
    // 48000 is exactly 147 / 160, but 34 / 37 is only about 0.00017 off, and the model stops at
    // the first denominator with an error under 0.001.
    for (Row r :
         {Row{44100, 48000, 37, 34}, Row{48000, 44100, 34, 37}, Row{22050, 44100, 2, 1}, Row{44100, 22050, 1, 2},
          Row{16000, 44100, 11, 4}, Row{44100, 44100, 1, 1}, Row{196000, 6000, 3, 98}}) {
        const RateRatio ratio = approximateRateRatio(r.from, r.to);
        EXPECT_EQ(ratio.phaseCount, r.l) << r.from << " -> " << r.to;
        EXPECT_EQ(ratio.step, r.m) << r.from << " -> " << r.to;
    }
    const int32_t rates[] = {6000,  7350,  8000,  11025, 12000, 16000, 22050,  32000,  37800, 44056,
                             44100, 47250, 48000, 64000, 88200, 96000, 176400, 192000, 196000};
    for (int32_t a : rates) {
        for (int32_t b : rates) {
            const RateRatio ratio = approximateRateRatio(a, b);
            const test::ModelRatio model = test::modelRatio(a, b);
            EXPECT_EQ(ratio.phaseCount, model.phaseCount) << a << " -> " << b;
            EXPECT_EQ(ratio.step, model.step) << a << " -> " << b;
        }
    }
}

TEST(PolyphaseTable, ListedCoefficientsComeOutExactly) {
    const auto up = designPolyphaseTable(44100, 48000, 37, 63, Cutoff::normal);
    EXPECT_EQ(rowSum(up, 0, 63), 65706);
    EXPECT_EQ(taps(up, 0, 0, 2), (std::vector<int32_t>{189, -226, 267}));
    // Row 0 has no fractional offset, so it is symmetric about tap 31, whose value is the cutoff
    // itself: 0.975 * 65536 rounds to 63898.
    EXPECT_EQ(taps(up, 0, 28, 34), (std::vector<int32_t>{1612, -1627, 1636, 63898, 1636, -1627, 1612}));
    // Row 1 moves the centre by 1/37 of a frame toward tap 32, which breaks the symmetry.
    EXPECT_EQ(taps(up, 1, 28, 34), (std::vector<int32_t>{1042, -762, -86, 63825, 3441, -2505, 2182}));

    const auto down = designPolyphaseTable(48000, 44100, 34, 63, Cutoff::normal);
    EXPECT_EQ(rowSum(down, 0, 63), 65539);
    EXPECT_EQ(taps(down, 0, 0, 2), (std::vector<int32_t>{-4, 31, -67}));
    // Downsampling lowers the cutoff to 44100 / 48000 - 0.046875 = 0.871875, which makes the
    // centre tap 57139.
    EXPECT_EQ(taps(down, 0, 28, 34), (std::vector<int32_t>{6386, -7460, 8156, 57139, 8156, -7460, 6386}));

    const auto doubling = designPolyphaseTable(22050, 44100, 2, 63, Cutoff::normal);
    // Equal to the sum for 44100 -> 48000, because upsampling uses one cutoff whatever the rates
    // and row 0 has no offset.
    EXPECT_EQ(rowSum(doubling, 0, 63), 65706);
    EXPECT_EQ(rowSum(doubling, 1, 63), 65531);
}

// Every table, source side and sink side, normal and narrow, against a separate statement of the design.
TEST(PolyphaseTable, AgreesWithTheModelAcrossRatePairs) {
    const int32_t rates[] = {6000, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000, 196000};
    for (int32_t a : rates) {
        for (int32_t b : rates) {
            if (a == b) continue;
            const RateRatio r = approximateRateRatio(a, b);
            // The source-side resampler model uses 63 taps, the sink-side one 15.
            for (int t : {63, 15}) {
                EXPECT_EQ(designPolyphaseTable(a, b, r.phaseCount, t, Cutoff::normal),
                          test::modelTable(a, b, r.phaseCount, t, false))
                    << a << " -> " << b << ", " << t << " taps";
            }
            // In the model the narrow margin enters only the downsampling cutoff, so there is
            // nothing further to compare when the rate rises.
            if (b < a) {
                EXPECT_EQ(designPolyphaseTable(a, b, r.phaseCount, 63, Cutoff::narrow),
                          test::modelTable(a, b, r.phaseCount, 63, true))
                    << a << " -> " << b << " narrow";
            }
        }
    }
}

// A fixed margin below the new Nyquist frequency would turn the cutoff of a steep first stage negative
// (196000 -> 16000: 0.0816 - 0.09375, an inverted filter) or zero (128000 -> 12000: 0 / 0 for every tap).
// Steep single stages (the sink side has no second one) keep a positive gain too, if short of 65536.
TEST(PolyphaseTable, SteepDownsamplingKeepsAPositiveCutoff) {
    struct Row {
        int32_t from, to;
        Cutoff cutoff;
    };
    // The normal margin of 0.046875 meets the same two cases: 192000 -> 6000 would give 0.03125 -
    // 0.046875, below zero, and 128000 -> 6000 exactly zero. The model then falls back to 0.453125
    // of the rate ratio.
    for (Row r : {Row{196000, 16000, Cutoff::narrow}, Row{128000, 12000, Cutoff::narrow},
                  Row{192000, 6000, Cutoff::normal}, Row{128000, 6000, Cutoff::normal}}) {
        const RateRatio ratio = approximateRateRatio(r.from, r.to);
        const auto table = designPolyphaseTable(r.from, r.to, ratio.phaseCount, 63, r.cutoff);
        for (int j = 0; j < ratio.phaseCount; ++j) {
            const int32_t sum = rowSum(table, j, 63);
            // The bounds are wide because 63 taps cannot hold so low a filter: at 192000 -> 6000
            // the cutoff is about 0.0142, and the sinc first crosses zero some 70 taps from the
            // centre, while a row reaches only about 31.
            EXPECT_GT(sum, 65536 / 4) << r.from << " -> " << r.to << " row " << j;
            EXPECT_LT(sum, 65536 * 5 / 4) << r.from << " -> " << r.to << " row " << j;
        }
    }
}

// 1000000000 * 34 would not fit in 32 bits.
TEST(ScaleFrames, TruncatesTowardZeroWithoutOverflow) {
    struct Row {
        int32_t x, p, q, expected;
    };
    // 100 * 37 / 34 is 108.8 and gives 108, and the negative count mirrors it with -108; rounding
    // down would give -109, and -4 for -7 / 2.
    for (Row r : {Row{100, 37, 34, 108}, Row{-100, 37, 34, -108}, Row{1000000000, 34, 37, 918918918}, Row{7, 1, 2, 3},
                  Row{-7, 1, 2, -3}, Row{0, 5, 3, 0}}) {
        EXPECT_EQ(scaleFrames(r.x, r.p, r.q), r.expected) << r.x;
    }
}

}  // namespace
}  // namespace sondel
