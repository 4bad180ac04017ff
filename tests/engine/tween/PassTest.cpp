// The tween pass plays every tween the same way, whatever callbacks it has.
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class PassTest : public TweenTest {};

// What a tween shows after a frame, to the bit.
struct Seen {
    uint32_t value;
    uint32_t elapsed;
    uint32_t inLoop;
    int loops;
    bool complete;
    bool operator==(const Seen&) const = default;
};

Seen Look(float value, const Tween& t) {
    return {std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(t.Elapsed()), std::bit_cast<uint32_t>(t.Elapsed(false)),
            t.CompletedLoops(), t.IsComplete()};
}

// A frame inside a loop of a tween without update callbacks is played by a shortcut; a tween with one
// goes through the whole update every frame. Over frames of every length, loop ends, a pause, restarts
// and loops cut short while running, the two write the same values and end in the same frames.
TEST_F(PassTest, ATweenMovesTheSameWithOrWithoutAnUpdateCallback) {
    struct Case {
        float duration;
        int loops;
        LoopType type;
        Ease ease;
    };
    const Case cases[] = {
        {1.0f, 1, LoopType::Restart, Ease::OutQuad},    {0.7f, 3, LoopType::Yoyo, Ease::Linear},
        {0.1f, -1, LoopType::Yoyo, Ease::OutQuad},      {0.25f, 4, LoopType::Incremental, Ease::OutQuad},
        {0.05f, -1, LoopType::Restart, Ease::InOutSine}, {3e-7f, 5, LoopType::Restart, Ease::OutQuad},
        {1e5f, 1, LoopType::Restart, Ease::OutQuad},    {0.0f, -1, LoopType::Yoyo, Ease::Linear},
    };
    // Steady frames that do not add up to round times (five 0.02f frames fall just short of 0.1 s, so
    // loops end by the tolerance), the same with an empty frame after every five, and uneven ones.
    std::vector<std::vector<float>> frameSets(4);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> uneven(0.0f, 0.05f);
    for (int i = 0; i < 200; ++i) {
        frameSets[0].push_back(0.02f);
        frameSets[1].push_back(1.0f / 60.0f);
        frameSets[2].push_back(i % 6 == 5 ? 0.0f : 0.02f);
        frameSets[3].push_back(i % 17 == 0 ? 0.0f : (i % 23 == 0 ? 0.4f : uneven(rng)));
    }

    for (const Case& c : cases) {
        for (size_t f = 0; f < frameSets.size(); ++f) {
            SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", loops " << c.loops << ", frames " << f);
            Engine::Reset();
            float plain = 0, watched = 0;
            auto make = [&](float& cell) {
                return Tweens::To([&cell] { return cell; }, [&cell](float v) { cell = v; }, 2.0f, c.duration)
                    ->SetLoops(c.loops, c.type)
                    ->SetEase(c.ease)
                    ->SetAutoKill(false);
            };
            TweenPtr a = make(plain);
            TweenPtr b = make(watched)->OnUpdate([] {});
            const std::vector<float>& frames = frameSets[f];
            for (size_t i = 0; i < frames.size(); ++i) {
                if (i == 30) a->Pause(), b->Pause();
                if (i == 33) a->Play(), b->Play();
                if (i == 47) a->Restart(false), b->Restart(false);
                if (i == 80) a->SetLoops(1, c.type), b->SetLoops(1, c.type);
                if (i == 120) {
                    a->SetLoops(c.loops, c.type), b->SetLoops(c.loops, c.type);
                    a->Restart(false), b->Restart(false);
                }
                Engine::Step(frames[i]);
                ASSERT_EQ(Look(plain, *a), Look(watched, *b)) << "frame " << i;
            }
        }
    }
}

// The same for a shortcut on a transform, which checks its target every frame.
TEST_F(PassTest, ATransformMovesTheSameWithOrWithoutAnUpdateCallback) {
    Transform* p = GameObject::Create("plain")->transform();
    Transform* w = GameObject::Create("watched")->transform();
    TweenMove(p, Vector3(3, -1, 2), 0.3f)->SetLoops(-1, LoopType::Yoyo);
    TweenMove(w, Vector3(3, -1, 2), 0.3f)->SetLoops(-1, LoopType::Yoyo)->OnUpdate([] {});
    for (int i = 0; i < 100; ++i) {
        Engine::Step(0.013f);
        using Bits = std::array<uint32_t, 3>;
        ASSERT_EQ(std::bit_cast<Bits>(p->position()), std::bit_cast<Bits>(w->position())) << "frame " << i;
    }
}

}  // namespace
