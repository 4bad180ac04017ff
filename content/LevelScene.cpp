// A level scene: a tunnel along +z with the ground, the sling and the drill at its mouth, the camera
// rig behind the drill, the HUD with its popups, the level controller, the stone-effect pools and the
// level objects of the level's plan.
#include <string>

#include "content/Content.h"
#include "content/LevelPlan.h"
#include "content/Parts.h"
#include "content/Scenes.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenRotation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/Vfx.h"
#include "game/Coin.h"
#include "game/GameController.h"
#include "game/Obstacle/Barrel.h"
#include "game/Obstacle/BarrelPiece.h"
#include "game/Obstacle/ObsCrystal.h"
#include "game/Obstacle/Obstacle.h"
#include "game/Obstacle/ObstacleSkeleton.h"
#include "game/Obstacle/StoneDrop.h"
#include "game/Player/CameraFollow.h"
#include "game/Player/CameraShake.h"
#include "game/Player/DiggerController.h"
#include "game/Player/DiggerVisual.h"
#include "game/Player/InputSling.h"
#include "game/Player/StatDigger.h"
#include "game/PoolManager.h"
#include "game/StoneDropContainer.h"
#include "game/UI/CoinFlyManager.h"
#include "game/UI/PopupComplete.h"
#include "game/UI/PopupLose.h"
#include "game/UI/UIGameplay.h"
#include "utilities/UI/JustButton.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace p = content::parts;

namespace content {

namespace {

// The drill rides on the tunnel floor with its trigger box clear of the ground.
constexpr float kDrillY = 0.6f;
// Falling stones hang so that a drill at cruising speed is under them when they come down, while a
// drill slowed to its steering speed sees them burst on the floor in front of it.
constexpr float kStoneY = 4.16f;

// What the builders share while one scene is put together. The materials are made once in
// BuildLevelScene, and objects of the same stuff use the same one, so changing rock changes the
// ground, walls, roof, blocks, falling stones and drill bit alike. objects stays null until the
// tunnel, drill and HUD stand; the Add functions that hang things under it dereference it without
// a check.
struct Level {
    int number = 1;
    Vedeva::DiggerController* drill = nullptr;
    GameObject* objects = nullptr;
    engine::Material* rock = nullptr;
    engine::Material* crystal = nullptr;
    engine::Material* barrel = nullptr;
    engine::Material* bone = nullptr;
    engine::Material* gold = nullptr;
};

// An obstacle as the drill meets it: an animator with "break", a model of mesh parts (each becomes a
// trigger tagged "Obstacle"), crack particles and a hidden break effect.
template <class T>
T* MakeObstacle(Level& lv, const std::string& name, Transform* parent, const Vector3& localPos, float time,
                const Vector3& size, engine::Material* mat, int parts) {
    // localPos counts from the parent. Blocks, crystals and the end obstacle hang under
    // LevelObjects, which is never moved here, so their z is the plan's world z; a barrel piece
    // passes z 0 because its barrel root already carries it.
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->SetLocalPosition(localPos);
    root->SetLayer(kLayerLevel);
    T* ob = root->AddComponent<T>();
    ob->animator = p::AnimatorWith(root, {{"idle", 1.0f, true}, {"break", 0.5f, false, "idle"}});
    GameObject* model = GameObject::Create("Model", root->transform());
    // Parts stacked bottom to top, so the drill touches the lowest one first.
    const float partHeight = size.y / static_cast<float>(parts);
    // The stack is centred on the root. A block 2 high in 2 parts has parts 1 high at y -0.5 and
    // 0.5; with the root at y 1 it fills 0 to 2 and stands on the ground. Callers therefore pass
    // half the height as y. parts must be at least 1, since the height is divided by it.
    for (int i = 0; i < parts; ++i) {
        GameObject* part = p::Box("Part" + std::to_string(i), model->transform(),
                                  {0, -size.y * 0.5f + partHeight * (static_cast<float>(i) + 0.5f), 0},
                                  {size.x, partHeight, size.z}, mat);
        part->SetLayer(kLayerLevel);
    }
    ob->model = model;
    // Particles and break effect are siblings of the model, so they stay visible when the model is
    // hidden or turned.
    GameObject* particle = GameObject::Create("Particles", root->transform());
    p::Particles("Crack", particle->transform(), {false, 0.3f, 0.3f, false, false});
    p::Particles("Dust", particle->transform(), {false, 0.4f, 0.5f, false, false});
    ob->particle = particle;
    GameObject* effect = GameObject::Create("EffectBreak", root->transform());
    p::Particles("Burst", effect->transform(), {false, 0.5f, 0.6f, true, false});
    ob->effectBreak = effect;
    ob->time = time;
    (void)lv;
    return ob;
}

// index is the item's place in the plan and keeps the names apart. The block is 4 wide in a tunnel
// 6 wide and centred on the drill's path, so it reaches from x -2 to 2.
void AddBlock(Level& lv, const LevelItem& item, int index) {
    MakeObstacle<Obstacle>(lv, "Block" + std::to_string(index), lv.objects->transform(), {0, 1.0f, item.z}, item.time,
                           {4.0f, 2.0f, 1.0f}, lv.rock, 2);
}

void AddCrystal(Level& lv, const LevelItem& item, int index) {
    auto* c = MakeObstacle<ObsCrystal>(lv, "Crystal" + std::to_string(index), lv.objects->transform(),
                                       {0, 1.0f, item.z}, item.time, {2.0f, 2.0f, 1.0f}, lv.crystal, 1);
    // The model is handed over for turning rather than the root, so the root's position, its
    // particles and its break effect are not carried round with it.
    c->objRotate = c->model;
}

// The barrel root holds only the place along the tunnel and the list of pieces; what can be
// touched and broken are the pieces, each a full obstacle with the same break time.
void AddBarrel(Level& lv, const LevelItem& item, int index) {
    GameObject* root = GameObject::Create("Barrel" + std::to_string(index), lv.objects->transform());
    root->transform()->SetLocalPosition({0, 0, item.z});
    auto* barrel = root->AddComponent<Barrel>();
    // Side by side across the tunnel: the drill meets the middle piece, the others go off with it.
    const float xs[3] = {0.0f, -1.3f, 1.3f};
    // The second bound keeps i inside xs if a plan ever asks for more than three pieces. Piece 0
    // is the middle one: it spans x -0.4 to 0.4 and the side pieces begin at 0.9, out of reach of
    // the drill's box, which ends at 0.5 on the centre line.
    for (int i = 0; i < item.count && i < 3; ++i) {
        auto* piece = MakeObstacle<BarrelPiece>(lv, "Piece" + std::to_string(i), root->transform(), {xs[i], 0.6f, 0},
                                                item.time, {0.8f, 1.2f, 0.8f}, lv.barrel, 1);
        barrel->pieces.emplace_back(piece);
    }
}

// Unlike the obstacles, the skeleton carries its trigger and its tag on the root itself, and the
// body is just a picture inside it. The root's y of 0.9 is half the height of 1.8, which puts the
// feet on the ground.
void AddSkeleton(Level& lv, const LevelItem& item, int index) {
    GameObject* go = GameObject::Create("Skeleton" + std::to_string(index), lv.objects->transform());
    go->transform()->SetLocalPosition({0, 0.9f, item.z});
    go->transform()->SetEulerAngles({0, 180, 0});  // facing the drill
    go->SetTag("Enemy");
    go->SetLayer(kLayerLevel);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({1.0f, 1.8f, 0.8f});
    box->SetIsTrigger(true);
    p::Box("Body", go->transform(), {0, 0, 0}, {0.8f, 1.8f, 0.5f}, lv.bone);
    auto* skeleton = go->AddComponent<ObstacleSkeleton>();
    skeleton->anim = p::AnimatorWith(go, {{"idle", 1.0f, true},
                                          {"attack", 0.6f, false, "idle"},
                                          {"onhit", 0.4f, false, "idle"},
                                          {"die", 1.0f, false}});
    skeleton->effectHit = p::Particles("HitFx", go->transform(), {false, 0.3f, 0.3f, false, false});
    skeleton->pointCheck = go->transform();
    // A layer mask has one bit per layer: 1 << 8 selects the drill's layer alone, so blocks, coins
    // and other skeletons on layer 9 do not match.
    skeleton->targetLayer = engine::LayerMask(1 << kLayerDrill);
    // The delay has to stay shorter than the stop, or the drill would be released before the blow.
    // In level 4 the stop is 1.2 s and the delay 0.4 of that, 0.48 s, which leaves 0.72 s after
    // it.
    skeleton->timeOnHit = item.time;
    skeleton->timeDelayActtack = item.delay;
}

// A rockfall: its stones hang one behind the other along the drill's path.
void AddFallingStone(Level& lv, const LevelItem& item, int index, GameObject* container) {
    // item.z belongs to the first stone and the others follow at the spacing LastZ uses: two
    // stones from z 60 hang at 60 and 61.2. The plan keeps its clear zones by that same spacing,
    // so both must use the one constant.
    for (int i = 0; i < item.count; ++i) {
        GameObject* go = p::Box("Stone" + std::to_string(index) + "_" + std::to_string(i), container->transform(),
                                {0, kStoneY, item.z + kRockfallSpacing * static_cast<float>(i)}, {0.6f, 0.6f, 0.6f},
                                lv.rock);
        // Stones get a layer of their own, apart from the level objects, and hang under the
        // StoneDrops container instead of LevelObjects.
        go->SetLayer(kLayerStone);
        go->AddComponent<StoneDrop>();
    }
}

void AddCoinRow(Level& lv, const LevelItem& item, int index) {
    for (int i = 0; i < item.count; ++i) {
        GameObject* go = GameObject::Create("Coin" + std::to_string(index) + "_" + std::to_string(i),
                                            lv.objects->transform());
        go->transform()->SetLocalPosition({0, kDrillY + 0.2f, item.z + 1.2f * static_cast<float>(i)});
        go->SetTag("Coin");
        go->SetLayer(kLayerLevel);
        // The trigger sphere reaches from y 0.45 to 1.15 and the drill's box from 0.1 to 1.1, so a
        // drill on the path runs into the coin without steering.
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.35f);
        sphere->SetIsTrigger(true);
        // The spin is on a child, so the coin's sparkle, which hangs on the root, neither turns
        // with the model nor disappears if the model is hidden.
        GameObject* model = p::Box("Model", go->transform(), {0, 0, 0}, {0.5f, 0.5f, 0.1f}, lv.gold);
        auto* spin = model->AddComponent<engine::TweenRotation>();
        spin->SetAxis({0, 1, 0});
        spin->SetDuration(1.2f);
        auto* coin = go->AddComponent<Coin>();
        coin->model = model;
        coin->tweenRotation = spin;
        coin->particleSystem = p::Particles("Sparkle", go->transform(), {false, 0.4f, 0.4f, false, false});
    }
}

// Built like a block, only larger and in three parts; the flag is what marks it as the finish. Its
// name needs no index because a plan ends with exactly one.
void AddEndObstacle(Level& lv, const LevelItem& item) {
    auto* end = MakeObstacle<Obstacle>(lv, "EndObstacle", lv.objects->transform(), {0, 1.5f, item.z}, item.time,
                                       {5.0f, 3.0f, 1.5f}, lv.rock, 3);
    end->isObstacleEnd = true;
}

void BuildTunnel(const Level& lv) {
    GameObject* tunnel = GameObject::Create("Tunnel");
    // From behind the sling to far past the end obstacle, where the drill drives on after the win.
    const float length = kEndObstacleZ + kRunOutLength + 10.0f;
    // The length is 148 + 6000 + 10 = 6158. Shifting the centre to half of that less 10 makes the
    // tunnel run from z -10 to 6148, exactly the run-out length past the end obstacle. With the
    // centre at y -0.5 and a height of 1, the ground's top is y 0, the level from which the other
    // heights are measured.
    GameObject* ground = p::Box("Ground", tunnel->transform(), {0, -0.5f, length * 0.5f - 10.0f}, {6.0f, 1.0f, length},
                                lv.rock);
    ground->SetLayer(kLayerGround);
    // The collider repeats the size of the visible box; change both together, or the drill and
    // stones meet a floor that differs from the one shown.
    ground->AddComponent<engine::BoxCollider>()->SetSize({6.0f, 1.0f, length});
    // Walls and roof are scenery only.
    p::Box("WallLeft", tunnel->transform(), {-3.5f, 2.5f, length * 0.5f - 10.0f}, {1.0f, 6.0f, length}, lv.rock);
    // The inner faces lie at x -3 and 3, on the edges of the ground, and the tops reach y 5.5,
    // where the underside of the roof begins. Moving one of the three opens a gap.
    p::Box("WallRight", tunnel->transform(), {3.5f, 2.5f, length * 0.5f - 10.0f}, {1.0f, 6.0f, length}, lv.rock);
    p::Box("Roof", tunnel->transform(), {0, 6.0f, length * 0.5f - 10.0f}, {8.0f, 1.0f, length}, lv.rock);
}

// The drill: controller, visuals and hit points on the root with its trigger box and kinematic body;
// the rolled pivot carries the body, the drill bit with its swing pivots, and the cabin that turns.
Vedeva::DiggerController* BuildDrill(const Level& lv) {
    // Builds the whole hierarchy first and links it afterwards. The fields are filled after
    // AddComponent has returned, so nothing a component does while it is being added can rely on
    // them.
    GameObject* root = GameObject::Create("Digger");
    root->transform()->SetPosition({0, kDrillY, kSlingZ});
    root->SetLayer(kLayerDrill);
    auto* controller = root->AddComponent<Vedeva::DiggerController>();
    auto* visual = root->AddComponent<DiggerVisual>();
    root->AddComponent<StatDigger>();
    // The trigger box sits on the root, outside the rolled pivot, so it keeps its shape and its
    // 0.1 of clearance above the ground however far the drill rolls.
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({1.0f, 1.0f, 1.5f});
    box->SetIsTrigger(true);
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    GameObject* pivot = GameObject::Create("Xoay", root->transform());
    GameObject* cabin = p::Box("Cabin", pivot->transform(), {0, 0.1f, -0.2f}, {0.9f, 0.7f, 1.0f}, lv.barrel);
    GameObject* bit = p::Box("MuiKhoan", pivot->transform(), {0, 0, 0.7f}, {0.5f, 0.5f, 0.6f}, lv.rock);
    auto* spin = bit->AddComponent<engine::TweenRotation>();
    spin->SetDuration(0.4f);
    GameObject* left = GameObject::Create("PivotLeft", pivot->transform());
    left->transform()->SetLocalPosition({-0.4f, 0, 0.4f});
    GameObject* right = GameObject::Create("PivotRight", pivot->transform());
    right->transform()->SetLocalPosition({0.4f, 0, 0.4f});
    // The spawn point lies on the bit's own z axis, so a spin about that axis leaves it in place.
    GameObject* spawn = GameObject::Create("SpawnStone", bit->transform());
    spawn->transform()->SetLocalPosition({0, 0, 0.4f});

    // Stone chips: the first one is the pool's template.
    GameObject* chip = GameObject::Create("Chip", root->transform());
    auto* chipFx = chip->AddComponent<Vedeva::Vfx>();
    chipFx->Time = 0.3f;
    p::Particles("Spray", chip->transform(), {false, 0.3f, 0.3f, true, false});
    // Switched off once complete, so the template itself does not spray at the start of the level.
    chip->SetActive(false);

    GameObject* stuck = GameObject::Create("EffectStuck", root->transform());
    p::Particles("Sparks", stuck->transform(), {true, 0.5f, 0.3f, true, false});
    GameObject::Create("LongStuck", stuck->transform());  // shown on stops of 4 s and more
    // Switching off the parent hides LongStuck too; it can show only while EffectStuck is active.
    stuck->SetActive(false);

    GameObject* power = GameObject::Create("VfxPower", root->transform());
    p::Particles("Flames", power->transform(), {true, 0.5f, 0.3f, true, false});
    // This object stays active, unlike the chip and the stuck effect, because an animator does not
    // run on an inactive object; on and off are two of its states.
    auto* powerAnimator = p::AnimatorWith(power, {{"active", 1.0f, true}, {"unactive", 0.5f, false}});

    controller->isRotate = true;
    controller->objXoay = pivot;
    controller->limitAngle = {-30, 30};
    controller->isRotateMuiKhoan = true;
    controller->modelMuiKhoan = bit;
    controller->isRotateCamera = true;
    controller->modelCamera = cabin;
    controller->pivotLeft = left->transform();
    controller->pivotRight = right->transform();
    controller->digger = visual;
    controller->isStartMoveInit = false;

    // Controller and visual refer to each other. Both live on the drill's root, so they are
    // created and destroyed together.
    visual->input = controller;
    visual->poolsEffectStones.emplace_back(chipFx);
    visual->posSpawnStone = spawn->transform();
    visual->timeSpawnStone = 0.15f;
    visual->animator = p::AnimatorWith(cabin, {{"idle", 1.0f, true}, {"stuck", 0.5f, true}});
    // The cabin and the pivot have separate animators, so the stuck state of one can play whatever
    // the movement state of the other.
    auto* moveAnimator = p::AnimatorWith(pivot, {{"idle", 1.0f, true}, {"move", 0.8f, true}}, "speed");
    visual->animatorDigger = moveAnimator;
    visual->effectStuck = stuck;
    visual->tweenRotation = spin;
    visual->vfxPower = power;
    visual->animatorPower = powerAnimator;
    return controller;
}

void BuildSling(const Level&) {
    // The sling stands exactly where the drill does, and its handle has no offset, so the handle
    // rests at z 4.
    GameObject* sling = GameObject::Create("Sling");
    sling->transform()->SetPosition({0, kDrillY, kSlingZ});
    GameObject* handle = GameObject::Create("Handle", sling->transform());
    auto* input = sling->AddComponent<InputSling>();
    input->objDrag = handle;
    // A pull straight back by up to 4 units. The power, 1 - (z - minZ) / maxZ, divides by maxZ itself, so
    // the range runs from 0 to the rest position: 0 % at rest (z = maxZ), 100 % at z = 0, and a push
    // forward stays at 0 %.
    input->minX = -1.0f;
    input->maxX = 1.0f;
    input->minZ = 0.0f;
    // Tied to kSlingZ so that the rest position reads 0 %: a handle pulled to z 1 gives 1 - 1 / 4
    // = 75 %. Moving the sling without this value would give power at rest or cap a full pull.
    input->maxZ = kSlingZ;
    // The sling takes input once its set-up has waited its second.
    input->canDrag = false;
}

// The camera rig follows the drill from behind and above; the camera inside it shakes.
void BuildCamera(const Level& lv) {
    // Following and shaking act on two objects, the rig and the camera inside it, so a shake is
    // added to the followed position instead of being overwritten by it. The rig starts 7 units
    // behind the drill and 3 above it.
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform()->SetPosition({0, kDrillY + 3.0f, kSlingZ - 7.0f});
    GameObject* camObject = GameObject::Create("Main Camera", rig->transform());
    camObject->SetTag("MainCamera");
    camObject->transform()->SetLocalEulerAngles({15, 0, 0});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetFieldOfView(60);
    // The fog is complete at 60, well short of 200, so the cut through the long tunnel cannot be
    // seen.
    cam->SetFarClipPlane(200);
    camObject->AddComponent<CameraShake>();
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->minX = -1.5f;
    follow->maxX = 1.5f;
    // The speed lines hang on the rig and not on the camera, so they keep up with the drill but do
    // not shake.
    GameObject* effect = GameObject::Create("EffectPower", rig->transform());
    effect->transform()->SetLocalPosition({0, -2.0f, 4.0f});
    p::Particles("SpeedLines", effect->transform(), {true, 1.0f, 0.5f, true, false});
    effect->SetActive(false);
    follow->effectPower = effect;
    (void)lv;
}

template <class Popup>
Popup* BuildPopup(const std::string& name, Transform* parent, const std::string& title, const std::string& buttonText,
                  engine::Ref<Utilities::Components::JustButton>& button) {
    // Hands back two things: the popup as the result and its button through the reference. The
    // caller stores the button because each popup type has a differently named field for it.
    engine::RectTransform* rt = p::Rect(name, parent, {0, 0}, {900, 900});
    GameObject* go = rt->gameObject();
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasGroup>();
    auto* popup = go->AddComponent<Popup>();
    p::Picture("Panel", rt, {0, 0}, {900, 900}, false, Color(0.15f, 0.1f, 0.08f, 0.95f));
    p::Label("Title", rt, {0, 250}, title);
    engine::Image* btnImage = p::Picture("Btn", rt, {0, -250}, {400, 140}, false, Color(0.9f, 0.6f, 0.1f, 1));
    p::Label("Label", btnImage->transform(), {0, 0}, buttonText);
    // The image is what pointer input has to hit for the button to respond.
    btnImage->SetRaycastTarget(true);
    auto* btn = btnImage->gameObject()->AddComponent<Utilities::Components::JustButton>();
    btn->SetTargetGraphic(btnImage);
    button = btn;
    // Hidden last, when the panel and button are in place; the popup stays off until something
    // activates it.
    go->SetActive(false);
    return popup;
}

void BuildHud(const Level&) {
    engine::RectTransform* canvasRt = engine::CreateUIObject("CanvasGameplay");
    canvasRt->SetSizeDelta({1080, 1920});
    GameObject* canvasGo = canvasRt->gameObject();
    canvasGo->AddComponent<engine::Canvas>();
    // The positions and sizes below are in units of a 1080 x 1920 screen, and the scaler fits them
    // to the real one.
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    canvasGo->AddComponent<engine::CanvasGroup>();
    auto* hud = canvasGo->AddComponent<UIGameplay>();

    const Color panel(0.1f, 0.1f, 0.1f, 0.6f);
    hud->txtSpeed = p::Label("TxtSpeed", canvasRt, {-380, -800}, "0.00");
    hud->imgFillSpeed = p::Picture("FillSpeed", canvasRt, {-380, -860}, {240, 24}, true, Color(0.2f, 0.8f, 1.0f, 1));
    engine::RectTransform* powerGroup = p::Rect("PowerGroup", canvasRt, {0, -500}, {500, 120});
    hud->txtPower = p::Label("TxtPower", powerGroup, {0, 40}, "0%");
    hud->imgFillPower = p::Picture("FillPower", powerGroup, {0, -20}, {480, 30}, true, Color(1.0f, 0.4f, 0.1f, 1));
    hud->imgFillFuel = p::Picture("FillFuel", canvasRt, {380, -860}, {240, 24}, true, Color(0.3f, 1.0f, 0.3f, 1));
    hud->txtFuel = p::Label("TxtFuel", canvasRt, {380, -800}, "100%");
    hud->txtDistance = p::Label("TxtDistance", canvasRt, {0, 860}, "0.00m");
    engine::Image* coinIcon = p::Picture("CoinIcon", canvasRt, {380, 860}, {64, 64}, false, Color(1.0f, 0.84f, 0, 1));
    hud->animatorCoin = p::AnimatorWith(coinIcon->gameObject(), {{"Idle", 1.0f, true}, {"Coin", 0.3f, false, "Idle"}});
    hud->txtCoin = p::Label("TxtCoin", coinIcon->transform(), {-90, 0}, "0");
    engine::RectTransform* hpBar = p::Rect("HpBar", canvasRt, {-380, 860}, {260, 36});
    p::Picture("HpBack", hpBar, {0, 0}, {260, 36}, false, panel);
    hud->imgFillHp = p::Picture("FillHp", hpBar, {0, 0}, {250, 28}, true, Color(0.9f, 0.15f, 0.15f, 1));
    engine::RectTransform* progress = p::Rect("Progress", canvasRt, {500, -300}, {20, 600});
    // The track is raised by half its height, so y 0 in the group is its foot and 600 its top.
    // That matches maxPosYCurrent: half way through the level is y 300. Change the track's height
    // and that value together.
    p::Picture("Track", progress, {0, 300}, {12, 600}, false, panel);
    hud->objPosCurrent = p::Rect("PosCurrent", progress, {0, 0}, {40, 40});
    hud->txtPerPosCurrent = p::Label("TxtPerPosCurrent", hud->objPosCurrent.Get(), {-70, 0}, "0%");
    hud->maxPosYCurrent = 600;

    // Covers the whole reference screen. It is created after the readouts so that it is drawn over
    // them.
    engine::Image* flash = p::Picture("FlickScreen", canvasRt, {0, 0}, {1080, 1920}, false, Color(1, 0, 0, 0.35f));
    auto* flashFx = flash->gameObject()->AddComponent<Vedeva::Vfx>();
    flashFx->Time = 0.2f;
    flash->gameObject()->SetActive(false);
    hud->flickScreen = flashFx;

    engine::Ref<Utilities::Components::JustButton> btn;
    auto* complete = BuildPopup<PopupComplete>("PopupComplete", canvasRt, "LEVEL COMPLETE", "CONTINUE", btn);
    // Both popups are built through the same variable, and the second call overwrites it, so the
    // continue button must be stored before then.
    complete->btnContinue = btn;
    auto* lose = BuildPopup<PopupLose>("PopupLose", canvasRt, "YOU LOSE", "REPLAY", btn);
    lose->btnReplay = btn;
    hud->popupComplete = complete;
    hud->popupLose = lose;

    GameObject* flier = p::Rect("CoinFly", canvasRt, {0, 0}, {1080, 1920})->gameObject();
    auto* coins = flier->AddComponent<CoinFlyManager>();
    coins->canvas = canvasRt;
    coins->targetIcon = coinIcon->rectTransform();
    // If the template is not registered, coinPrefab stays unset and the rest of the HUD is still
    // built.
    if (auto* tmpl = engine::Resources::Load<GameObject>("CoinFly")) coins->coinPrefab = tmpl->GetComponent<engine::Image>();
    coins->poolSize = 20;
}

void BuildPools() {
    GameObject* holder = GameObject::Create("PoolManager");
    auto* pools = holder->AddComponent<PoolManager>();
    // Returns an inactive copy under the holder, so the loaded template stays untouched. The
    // result is null when the template is missing or has no particle system, and the callers then
    // add nothing, which keeps null entries out of the pools.
    auto take = [holder](const char* name) -> engine::ParticleSystem* {
        auto* tmpl = engine::Resources::Load<GameObject>(name);
        if (tmpl == nullptr) return nullptr;
        GameObject* copy = engine::Instantiate(tmpl, holder->transform());
        copy->SetName(name);
        copy->SetActive(false);
        return copy->GetComponent<engine::ParticleSystem>();
    };
    if (auto* ps = take("StoneSmall")) pools->poolStoneSmall.emplace_back(ps);
    if (auto* ps = take("StoneBreak")) pools->poolStoneBreak.emplace_back(ps);
}

}  // namespace

// Builds everything from the plan, so the same level and seed give the same scene. The fixed parts
// come first, then the level objects.
void BuildLevelScene(int level, uint32_t seed) {
    LevelPlan plan = MakeLevelPlan(level, seed);
    Level lv;
    // Taken from the plan and not from the argument: for level 9 the plan falls back to level 1,
    // and the number has to agree with what is built.
    lv.number = plan.level;
    lv.rock = p::StoneMaterial(Color(0.45f, 0.35f, 0.28f, 1));
    lv.crystal = p::StoneMaterial(Color(0.4f, 0.7f, 1.0f, 1));
    lv.barrel = p::StoneMaterial(Color(0.8f, 0.2f, 0.1f, 1));
    lv.bone = p::StoneMaterial(Color(0.9f, 0.9f, 0.85f, 1));
    lv.gold = p::StoneMaterial(Color(1.0f, 0.84f, 0.0f, 1));

    engine::RenderSettings::SetFogColor(Color(0.12f, 0.08f, 0.05f, 1));
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    // Linear fog grows evenly between the two distances: none up to 10, half at 35, full from 60
    // on.
    engine::RenderSettings::SetFogStartDistance(10);
    engine::RenderSettings::SetFogEndDistance(60);

    GameObject::Create("GameController")->AddComponent<GameController>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    BuildPools();
    BuildTunnel(lv);
    // The drill first: the sling and the camera look it up when they are created.
    lv.drill = BuildDrill(lv);
    BuildSling(lv);
    BuildCamera(lv);
    BuildHud(lv);

    // Must be set before the loop, since most Add functions use it as their parent.
    lv.objects = GameObject::Create("LevelObjects");
    GameObject* stones = GameObject::Create("StoneDrops");
    stones->AddComponent<StoneDropContainer>();
    int index = 0;
    // Items come in order of z, so objects are created in the order the drill meets them, with the
    // end obstacle last. The switch has no default: a new kind of item appears in the scene only
    // once it has a case here.
    for (const LevelItem& item : plan.items) {
        switch (item.kind) {
            case ItemKind::Block: AddBlock(lv, item, index); break;
            case ItemKind::Crystal: AddCrystal(lv, item, index); break;
            case ItemKind::Barrel: AddBarrel(lv, item, index); break;
            case ItemKind::Skeleton: AddSkeleton(lv, item, index); break;
            case ItemKind::FallingStone: AddFallingStone(lv, item, index, stones); break;
            case ItemKind::CoinRow: AddCoinRow(lv, item, index); break;
            case ItemKind::EndObstacle: AddEndObstacle(lv, item); break;
        }
        // Counts items of every kind, not per kind, so a level may hold Block0, Coin1 and Block2
        // but no Block1.
        ++index;
    }
}

}  // namespace content
