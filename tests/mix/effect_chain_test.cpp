#include "mix/effect_chain.h"

#include <gtest/gtest.h>

#include "mix/effect_harness.h"
#include "mix/effect_transform.h"

namespace sondel {
namespace {

std::vector<int32_t> idsOf(const EffectChain& chain) {
    std::vector<int32_t> ids;
    for (const EffectSlot& slot : chain) ids.push_back(slot.slotId);
    return ids;
}

TEST(EffectChain, NewSlotsTakeIncreasingIdsAndTheirCreationValues) {
    struct Row {
        const char* type;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"Echo", "Delay=100&Gain=50&type=Echo"},
        {"distortion", "Level=0&Degree=10&type=Distortion"},
        {"Flanger", "Gain=50&Depth=50&Modulation=50&Delay=100&type=Flanger"},
        {"Chorus", "Gain=50&Depth=50&Modulation=50&Delay=100&type=Chorus"},
        {"Reverb", "Delay=200&Level=50&type=Reverb"},
        {"Wah", "type=Wah"},
    };
    int32_t previous = makeEffectSlot("Echo").slotId;
    for (const Row& row : rows) {
        const EffectSlot slot = makeEffectSlot(row.type);
        EXPECT_EQ(encodeBag(slot.params), row.text);
        EXPECT_TRUE(slot.enabled);
        EXPECT_EQ(slot.slotId, previous + 1);
        previous = slot.slotId;
    }
}

TEST(EffectChain, AppendRemoveAndMoveBySlotId) {
    EffectChain chain;
    const int32_t a = appendEffect(chain, makeEffectSlot("Echo")).slotId;
    const int32_t b = appendEffect(chain, makeEffectSlot("Reverb")).slotId;
    const int32_t c = appendEffect(chain, makeEffectSlot("Flanger")).slotId;
    EXPECT_EQ(effectCount(chain), 3);
    EXPECT_FALSE(moveEffectUp(chain, a));    // already at the head
    EXPECT_FALSE(moveEffectDown(chain, c));  // already at the end
    EXPECT_EQ(idsOf(chain), (std::vector{a, b, c}));
    EXPECT_TRUE(moveEffectDown(chain, a));
    EXPECT_EQ(idsOf(chain), (std::vector{b, a, c}));
    EXPECT_TRUE(moveEffectUp(chain, c));
    EXPECT_EQ(idsOf(chain), (std::vector{b, c, a}));
    EXPECT_FALSE(removeEffect(chain, c + 100));
    EXPECT_FALSE(moveEffectUp(chain, c + 100));
    EXPECT_TRUE(removeEffect(chain, c));
    EXPECT_EQ(idsOf(chain), (std::vector{b, a}));
    EXPECT_EQ(chain[0].params.get("type"), "Reverb");
}

TEST(EffectChain, UnknownTypesRenderAsNoEffect) {
    for (const char* bag : {"type=Wah", "type=", "Gain=50", "type=Echo2", ""}) {
        AudioSourcePtr source = makeSource<SilenceSource>(kStatusOk);
        EXPECT_EQ(EffectTransform(decodeBag(bag)).apply(source), source) << bag;
        EffectChain chain{EffectSlot{decodeBag(bag), true, 0}};
        EXPECT_EQ(applyEffectChain(chain, source), source) << bag;
    }
}

TEST(EffectChain, EnabledSlotsWrapTheStreamInChainOrder) {
    const test::Material m = test::makeMaterial(test::MaterialKind::Noise, 22050, 2, 9000, 3);
    const EffectSlot echo{decodeBag("type=Echo&Delay=20&Gain=70"), true, 1};
    const EffectSlot distortion{decodeBag("type=Distortion&Degree=80&Level=-6"), true, 2};
    EffectSlot reverbOff{decodeBag("type=Reverb&Level=90"), false, 3};
    auto render = [&](AudioSourcePtr source) {
        std::vector<int32_t> out(m.samples.size());
        source->read(out.data(), m.frames());
        return out;
    };
    auto wrap = [&](const EffectSlot& slot, AudioSourcePtr source) {
        return EffectTransform(slot.params).apply(std::move(source));
    };
    const auto expected = render(wrap(distortion, wrap(echo, makeSource<test::MaterialSource>(m))));
    EXPECT_EQ(render(applyEffectChain({echo, reverbOff, distortion}, makeSource<test::MaterialSource>(m))), expected);
    EXPECT_NE(render(applyEffectChain({distortion, echo}, makeSource<test::MaterialSource>(m))), expected);
    AudioSourcePtr plain = makeSource<test::MaterialSource>(m);
    EXPECT_EQ(applyEffectChain({reverbOff}, plain), plain);
}

TEST(EffectChain, FiltersOverAFailedInputCarryStatusTwo) {
    for (const char* bag : {"type=Echo", "type=Distortion", "type=Flanger", "type=Reverb"})
        EXPECT_EQ(EffectTransform(decodeBag(bag)).apply(failedSource(kStatusCannotOpen))->status, kStatusInputFailed)
            << bag;
}

}  // namespace
}  // namespace sondel
