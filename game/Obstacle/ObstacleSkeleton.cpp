#include "game/Obstacle/ObstacleSkeleton.h"

#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "game/Base/LogicGame.h"
#include "game/Obstacle/LevelFx.h"
#include "game/Player/DiggerVisual.h"
#include "zedad/Core/ManagerEvent.h"

using Vedeva::LogicGame;

// Turns about the vertical only, towards the drill, over 0.5 s.
void ObstacleSkeleton::FacePlayer() {
    if (!player) {
        engine::Debug::LogError("ObstacleSkeleton '" + gameObject()->name() + "': no drill to face");
        return;
    }
    engine::Vector3 target = player->transform()->position();
    target.y = transform()->position().y;
    engine::TweenLookAt(transform(), target, 0.5f);
}

void ObstacleSkeleton::PlayAnim(const char* state) {
    if (anim) anim->Play(state);
}

// Pending steps are not cancelled by the death (a short fight still sees the blow and the stagger); only a
// skeleton that is switched off or gone with its scene no longer acts.
bool ObstacleSkeleton::CanStrike() const { return gameObject()->activeInHierarchy(); }

void ObstacleSkeleton::OnHit() {
    ObstacleEmemy::OnHit();
    FacePlayer();
    PlayAnim("attack");
    // A pending blow is dropped once the skeleton is gone (a scene change): it must not hurt the next level's drill.
    engine::Ref<ObstacleSkeleton> self(this);
    LogicGame::SetTime(timeDelayActtack, [self] {
        if (!self || !self->CanStrike()) return;
        levelfx::Play(self->effectHit);
        Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_PLAYER_HIT, 1);
        LogicGame::SetTime(0.1f, [self] {
            if (!self || !self->CanStrike()) return;
            if (self->anim) self->anim->CrossFadeInFixedTime("onhit", 0.25f);
        });
    });
}

void ObstacleSkeleton::Attack() {
    FacePlayer();
    PlayAnim("attack");
    engine::Ref<ObstacleSkeleton> self(this);
    LogicGame::SetTime(timeDelayActtack, [self] {
        if (!self || !self->CanStrike()) return;
        Zedad::ManagerEvent::RaiseEvent(Zedad::EventCMD::EVENT_PLAYER_HIT, 1);
    });
}

void ObstacleSkeleton::Die() {
    engine::TweenMoveZ(transform(), transform()->position().z + 2.0f, 1.0f);
    PlayAnim("die");
}
