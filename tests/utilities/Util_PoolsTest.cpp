// General pools, the per-template pool container and named asset lists.
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "utilities/Common/AssetsList.h"
#include "utilities/Common/CustomPool.h"
#include "utilities/Common/PoolsContainer.h"

using namespace Utilities::Common;
using engine::GameObject;
using engine::Vector3;

namespace {
// Drives object pools and named asset lists through real game objects, with an empty script
// component standing as the pooled type. The pool tests spawn, release, switch off and destroy
// clones, then read back the active and inactive lists, whose contents and order decide what a
// later spawn returns. The container test puts one pool behind each template and finds the right
// pool again from a clone. The last test uses no pool and checks how lookups by name and by index
// behave on a miss.
class Bullet : public engine::ScriptBehaviour {};

class UtilPoolsTest : public UtilitiesTest {
protected:
    // Hands back the component, not the object, because the pools here are typed on the component;
    // tests reach the object through gameObject().
    Bullet* MakeTemplate(const std::string& name = "Bullet") {
        return GameObject::Create(name)->AddComponent<Bullet>();
    }
};
}  // namespace

TEST_F(UtilPoolsTest, ConstructionPreparesClonesAndTucksASceneTemplateAway) {
    Bullet* tmpl = MakeTemplate();
    CustomPool<Bullet> pool(tmpl, 2, nullptr);
    EXPECT_EQ(pool.Name(), "Bullet");
    ASSERT_NE(pool.Parent(), nullptr);
    EXPECT_EQ(pool.Parent()->gameObject()->name(), "Pool_Bullet");
    ASSERT_EQ(pool.InactiveList().size(), 2u);
    for (Bullet* b : pool.InactiveList()) {
        EXPECT_FALSE(b->gameObject()->activeSelf());
        EXPECT_EQ(b->transform()->parent(), pool.Parent());
    }
    // The scene template is moved under the pool, last, and switched off.
    EXPECT_EQ(tmpl->transform()->parent(), pool.Parent());
    // The two prepared clones hold sibling indices 0 and 1, so a template moved in last sits at 2.
    EXPECT_EQ(tmpl->transform()->GetSiblingIndex(), 2);
    EXPECT_FALSE(tmpl->gameObject()->activeSelf());

    // Through the object form only with the built-in flag.
    GameObject* other = GameObject::Create("Shell");
    other->AddComponent<Bullet>();
    // With the flag false the template object is left alone: it stays active and at the scene
    // root. The last argument takes the place of the template's name as the pool's name.
    CustomPool<Bullet> pool2(other, 0, nullptr, false, "Named");
    EXPECT_EQ(pool2.Name(), "Named");
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(other->transform()->parent(), nullptr);

    pool.Prepare(2);  // two ready: nothing made
    EXPECT_EQ(pool.InactiveList().size(), 2u);
    pool.Prepare(3);  // fewer than 3 ready: 3 more, not the difference
    EXPECT_EQ(pool.InactiveList().size(), 5u);
}

TEST_F(UtilPoolsTest, SpawnHandsOutTheLastInactiveAndReportsReuse) {
    CustomPool<Bullet> pool(MakeTemplate(), 1, nullptr);
    // Read before spawning, because Spawn takes the object out of the inactive list and back()
    // would no longer name it.
    Bullet* ready = pool.InactiveList().back();
    std::vector<Bullet*> spawned;
    // The callback fires for reused and for newly made clones alike, so the list ends as a, then
    // b.
    pool.onSpawn = [&](Bullet* b) { spawned.push_back(b); };
    bool reused = false;
    Bullet* a = pool.Spawn(Vector3(1, 2, 3), true, reused);
    EXPECT_EQ(a, ready);
    EXPECT_TRUE(reused);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
    // The only prepared clone is already out, so this call has to make one. It also has to write
    // false over the true left in the flag by the call before.
    Bullet* b = pool.Spawn(Vector3(1, 2, 3), false, reused);
    EXPECT_FALSE(reused);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->gameObject()->name(), "Bullet");
    EXPECT_EQ(spawned, (std::vector<Bullet*>{a, b}));

    pool.ReleaseAll();
    EXPECT_TRUE(pool.ActiveList().empty());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Both clones went back to the inactive list in ReleaseAll, so this spawn finds one ready and
    // reports reuse.
    pool.Spawn(Vector3::Zero(), false, reused);
    EXPECT_TRUE(reused);
}

TEST_F(UtilPoolsTest, LimitHandsOutTheOldestAgain) {
    CustomPool<Bullet> pool(MakeTemplate(), 0, nullptr);
    // With three objects active the limit is reached, and the next spawn recycles the head of the
    // active list and moves it to the tail: first, second, third becomes second, third, first. The
    // count stays at 3 and nothing passes through the inactive list.
    pool.SetLimitNumber(3);
    Bullet* first = pool.Spawn();
    pool.Spawn();
    pool.Spawn();
    Bullet* fourth = pool.Spawn();
    EXPECT_EQ(fourth, first);
    ASSERT_EQ(pool.ActiveList().size(), 3u);
    EXPECT_EQ(pool.ActiveList().back(), first);
    EXPECT_TRUE(pool.InactiveList().empty());
}

TEST_F(UtilPoolsTest, RelocationReclaimsButStillMakesANewClone) {
    CustomPool<Bullet> pool(MakeTemplate(), 0, nullptr);
    Bullet* a = pool.Spawn();
    Bullet* b = pool.Spawn();
    // The objects are switched off directly, without Release, so the pool can only learn of it by
    // looking at their active state later.
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    // This spawn moves a and b to the inactive list but does not use them itself; it returns a
    // third clone. Only the next two spawns hand a and b out.
    Bullet* c = pool.Spawn();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.InactiveList().size(), 2u);
    Bullet* d = pool.Spawn();
    Bullet* e = pool.Spawn();
    // Either order is accepted, so the test does not tie down the order in which reclaimed objects
    // are listed.
    EXPECT_TRUE((d == a && e == b) || (d == b && e == a));

    // Without relocation the switched-off objects stay in the active list.
    CustomPool<Bullet> strict(MakeTemplate("Strict"), 0, nullptr, "", false);
    Bullet* s = strict.Spawn();
    s->gameObject()->SetActive(false);
    // The switched-off object is not reclaimed, so the active list holds it together with the new
    // clone, which makes 2.
    strict.Spawn();
    EXPECT_EQ(strict.ActiveList().size(), 2u);
    EXPECT_TRUE(strict.InactiveList().empty());
}

TEST_F(UtilPoolsTest, OutsidersReleaseFindAndDestroy) {
    CustomPool<Bullet> pool(MakeTemplate(), 0, nullptr);
    Bullet* on = MakeTemplate("On");
    Bullet* off = MakeTemplate("Off");
    off->gameObject()->SetActive(false);
    // Outsiders are sorted by their own active state, and the object passed twice is entered only
    // once. A double entry would let the pool hand out one object to two users.
    pool.AddOutsiders({on, off, on});
    EXPECT_EQ(pool.ActiveList(), std::vector<Bullet*>{on});
    EXPECT_EQ(pool.InactiveList(), std::vector<Bullet*>{off});
    EXPECT_EQ(on->transform()->parent(), pool.Parent());
    EXPECT_EQ(pool.FindComponent(off->gameObject()), off);
    // This search covers the active list alone, so it misses an object that FindComponent has just
    // found among the inactive ones.
    EXPECT_EQ(pool.FindFromActive(off), nullptr);
    EXPECT_EQ(pool.GetFromActive(0), on);
    EXPECT_EQ(pool.GetFromActive(5), nullptr);

    pool.Release(on->gameObject());
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_EQ(pool.InactiveList().size(), 2u);

    engine::Ref<GameObject> offObject = off->gameObject();
    // One reference watches the object and one the component, taken before the destruction so that
    // each can show separately whether its target is still alive.
    engine::Ref<Bullet> offRef = off;
    pool.Destroy(off);
    Steps(1);
    EXPECT_EQ(pool.InactiveList(), std::vector<Bullet*>{on});
    EXPECT_FALSE(offRef);
    EXPECT_TRUE(offObject);  // the component goes, its object stays
    pool.DestroyAll();
    EXPECT_TRUE(pool.InactiveList().empty());

    // A destroyed pooled object is never handed out again.
    Bullet* x = pool.Spawn();
    pool.Release(x);
    // The object is destroyed behind the pool's back just after being put among the inactive ones,
    // so Spawn must pass over the dead entry. From here on x must not be dereferenced.
    engine::Object::DestroyImmediate(x->gameObject());
    Bullet* y = pool.Spawn();
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->gameObject()->activeSelf());
}

TEST_F(UtilPoolsTest, ContainerKeysPoolsByTemplateAndRemembersClones) {
    PoolsContainer<Bullet> pools("Pools", 1);
    ASSERT_TRUE(pools.container);
    EXPECT_EQ(pools.container->gameObject()->name(), "Pools");
    Bullet* t1 = MakeTemplate("T1");
    Bullet* t2 = MakeTemplate("T2");
    // No pool was registered for either template: the first spawn of each creates its pool, hence
    // two dictionary entries.
    Bullet* a = pools.Spawn(t1, Vector3(0, 1, 0));
    Bullet* b = pools.Spawn(t2);
    EXPECT_EQ(pools.poolDict.size(), 2u);
    EXPECT_EQ(a->transform()->position(), Vector3(0, 1, 0));
    EXPECT_EQ(pools.GetActiveList(), (std::vector<Bullet*>{a, b}));

    engine::LogCapture log;
    // Adding a registered template again makes no second pool; it logs and returns the one already
    // there. The log capture has to exist before this call.
    EXPECT_EQ(pools.Add(t1), pools.Get(t1));
    EXPECT_TRUE(log.Contains("Pool Prefab T1 has already existed!"));

    pools.Release(a);  // by the remembered template
    EXPECT_FALSE(a->gameObject()->activeSelf());
    Bullet* stranger = MakeTemplate("Stranger");
    pools.Release(stranger);  // no pool knows it
    EXPECT_TRUE(stranger->gameObject()->activeSelf());
    EXPECT_EQ(pools.FindComponent(b->gameObject()), b);
    pools.ReleaseAll();
    EXPECT_TRUE(pools.GetActiveList().empty());

    // A pool added for a registered template merges into it.
    auto extra = std::make_shared<CustomPool<Bullet>>(t1, 2, nullptr);
    // Counted just before the merge, because earlier spawns and releases have already changed this
    // pool's inactive list. The two clones prepared by the extra pool then come on top of it.
    const size_t before = pools.Get(t1)->InactiveList().size();
    pools.Add(extra);
    EXPECT_EQ(pools.Get(t1)->InactiveList().size(), before + 2);
}

TEST_F(UtilPoolsTest, AssetLookups) {
    GameObject* sword = GameObject::Create("Sword");
    GameObject* shield = GameObject::Create("Shield");
    GameObject* fallback = GameObject::Create("Fallback");
    GameObjectList list({sword, shield}, fallback);
    EXPECT_TRUE(SpritesList().showBox());
    EXPECT_FALSE(list.showBox());

    engine::LogCapture log;
    EXPECT_EQ(list.GetAsset("sWORD"), sword);  // case ignored
    EXPECT_EQ(list.GetAssetIndex("sWORD"), -1);  // case counts
    EXPECT_TRUE(log.Contains("Not found GameObject with name sWORD"));
    EXPECT_EQ(list.GetAssetIndex("Shield"), 1);
    EXPECT_EQ(list.GetAsset("Axe"), fallback);
    EXPECT_EQ(list.GetAsset(nullptr), fallback);
    // The list has entries 0 and 1, so 2 is the first index out of range. The getter logs and
    // returns the fallback, whereas Set throws for a bad index.
    EXPECT_EQ(list.GetAsset(2), fallback);
    EXPECT_TRUE(log.Contains("Index 2 GameObject is invalid!"));
    EXPECT_EQ(list[1], shield);
    list.Set(0, shield);
    EXPECT_EQ(list[0], shield);
    EXPECT_THROW(list.Set(5, sword), std::out_of_range);

    AssetsArray<GameObject> arr;
    arr.Init({sword}, nullptr);
    EXPECT_EQ(arr.GetAsset(0), sword);
    // The fallback given to Init was null, so a bad index yields null here.
    EXPECT_EQ(arr.GetAsset(-1), nullptr);
}
