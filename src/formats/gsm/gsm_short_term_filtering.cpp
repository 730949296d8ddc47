#include "formats/gsm/gsm_short_term_filtering.h"

#include "formats/gsm/gsm_tables.h"

namespace sondel::gsm {
namespace {

struct Segment {
    int begin;
    int end;
};
// The samples over which one set of interpolated coefficients applies.
constexpr std::array<Segment, 4> kSegments{{{0, 13}, {13, 27}, {27, 40}, {40, kFrameSamples}}};

// Decodes LARc, hands each segment's coefficients to filterSegment and keeps LARpp for the next frame.
template <class FilterSegment>
void forEachSegment(const CodedLars& LARc, LarWords& previousLarpp, FilterSegment filterSegment) {
    const LarWords larpp = decodeLogAreaRatios(LARc);
    for (int j = 0; j < 4; ++j)
        filterSegment(reflectionCoefficientsOf(interpolateLogAreaRatios(previousLarpp, larpp, j)), kSegments[j]);
    previousLarpp = larpp;
}

}  // namespace

LarWords decodeLogAreaRatios(const CodedLars& LARc) {
    LarWords larpp{};
    for (int i = 0; i < kLarCount; ++i) {
        Word temp1 = static_cast<Word>(add(static_cast<Word>(LARc[i]), kLarMic[i]) << 10);
        temp1 = sub(temp1, static_cast<Word>(kLarB[i] << 1));
        const Word value = multR(kLarInverseA[i], temp1);
        larpp[i] = add(value, value);
    }
    return larpp;
}

LarWords interpolateLogAreaRatios(const LarWords& previous, const LarWords& current, int segment) {
    LarWords larp{};
    for (int i = 0; i < kLarCount; ++i) {
        const Word old = previous[i], now = current[i];
        switch (segment) {
            case 0:  // 3/4 of the previous frame's value, 1/4 of this one's
                larp[i] =
                    add(add(static_cast<Word>(old >> 2), static_cast<Word>(now >> 2)), static_cast<Word>(old >> 1));
                break;
            case 1: larp[i] = add(static_cast<Word>(old >> 1), static_cast<Word>(now >> 1)); break;
            case 2:  // 1/4 of the previous, 3/4 of this one
                larp[i] =
                    add(add(static_cast<Word>(old >> 2), static_cast<Word>(now >> 2)), static_cast<Word>(now >> 1));
                break;
            default: larp[i] = now;
        }
    }
    return larp;
}

LarWords reflectionCoefficientsOf(const LarWords& LARp) {
    LarWords rp{};
    for (int i = 0; i < kLarCount; ++i) {
        Word temp = absW(LARp[i]);
        if (temp < 11059)
            temp = static_cast<Word>(temp << 1);
        else if (temp < 20070)
            temp = add(temp, 11059);
        else
            temp = add(static_cast<Word>(temp >> 2), 26112);
        rp[i] = LARp[i] < 0 ? sub(0, temp) : temp;
    }
    return rp;
}

void ShortTermAnalysisFilter::filter(const CodedLars& LARc, const Word* s, Word* d) {
    forEachSegment(LARc, previousLarpp_, [&](const LarWords& rp, Segment seg) {
        for (int k = seg.begin; k < seg.end; ++k) {
            Word di = s[k];
            Word sav = di;
            for (int i = 0; i < kLarCount; ++i) {
                const Word temp = add(u_[i], multR(rp[i], di));
                di = add(di, multR(rp[i], u_[i]));
                u_[i] = sav;
                sav = temp;
            }
            d[k] = di;
        }
    });
}

void ShortTermSynthesisFilter::filter(const CodedLars& LARc, const Word* wt, Word* sr) {
    forEachSegment(LARc, previousLarpp_, [&](const LarWords& rrp, Segment seg) {
        for (int k = seg.begin; k < seg.end; ++k) {
            Word sri = wt[k];
            for (int i = kLarCount - 1; i >= 0; --i) {
                sri = sub(sri, multR(rrp[i], v_[i]));
                v_[i + 1] = add(v_[i], multR(rrp[i], sri));
            }
            sr[k] = sri;
            v_[0] = sri;
        }
    });
}

}  // namespace sondel::gsm
