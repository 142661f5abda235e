// What the brain decides on the master, frame by frame: by the distance to
// its target it follows, contests, confronts, takes and switches covers.

#include <cmath>

#include "modes/bots/covers/kx_AICoverPoint.h"
#include "modes/bots/covers/kx_AICovertPointManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"

namespace Vantor {

using Reason = kx_AIShooterAttackBase::FireReason;

namespace {
// A roll against a probability: 0 or less never passes, and 0.5 passes about half the time.
bool Chance(float p) { return engine::Random::value() < p; }

// The searches differ in what they use: CloseOther is the one given the current cover, and
// OnRadius the one given a radius. The other two look only at the reference.
enum class CoverSearch { Close, CloseOther, Forced, OnRadius };

// The cover a search of the scene's manager hands out, or none.
kx_AICoverPoint* FindCover(CoverSearch search, engine::Transform* reference, kx_AICoverPoint* current, float radius) {
    kx_AICovertPointManager* covers = kx_AICovertPointManager::Instance();
    // A scene without a cover manager gives the same answer as a search that finds nothing, so
    // Cover and RandomPatrol run their fallbacks there.
    if (!covers) return nullptr;
    switch (search) {
        case CoverSearch::Close: return covers->GetCloseCover(reference);
        case CoverSearch::CloseOther: return covers->GetCloseCover(reference, current);
        case CoverSearch::Forced: return covers->GetCloseCoverForced(reference);
        case CoverSearch::OnRadius: return covers->GetCoverOnRadius(reference, radius);
    }
    return nullptr;
}

engine::Vector3 CoverPosition(kx_AICoverPoint* cover) { return cover->Position(); }
}  // namespace

void kx_AIShooterAgent::OnUpdate() {
    // Both clocks are refreshed before the early returns, so they stay current on a dead bot,
    // before the match and off the master. The cover, hold and path timers all compare against
    // this cached time.
    time = engine::Time::time();
    delta = engine::Time::deltaTime();
    if (isDeath || !isGameStarted) return;
    if (!isMaster) return;
    // A finished round leaves the match state Finishing with the clock still Started: the elapsed match
    // time stops the decisions (and so the shots) here as it stops the slow tick.
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance(); timer && timer->IsTimeUp()) return;
    // Covering and HoldingPosition have their own handlers, so a bot in either state skips the
    // distance bands of TargetControll until its state changes. Without a target no decision runs
    // here, only the look control.
    if (Target) {
        switch (AgentState) {
            case AIAgentState::Covering: OnCovering(); break;
            case AIAgentState::HoldingPosition: OnHoldingPosition(); break;
            default: TargetControll(); break;
        }
    }
    LookAtControl();
}

// Sorts the target's distance into four bands and sets how often the next decision comes. With
// closeRange 10, mediumRange 30 and limitRange 60, a target at 8 is followed, at 20 contested
// without override, at 30 or 45 contested with override, and at 60 is out of range.
void kx_AIShooterAgent::TargetControll() {
    // A precisionRate of 4 decides on frames divisible by 4. The rate is a divisor, so it must
    // never become 0.
    if (engine::Time::frameCount() % precisionRate != 0) return;
    Trace(1);
    engine::Transform* target = Target.get();
    if (!target) return;
    const float d = engine::Vector3::Distance(transform()->position(), target->position());
    SetCachedTargetDistance(d);
    const kx_AISoldierSettings& s = Soldier();
    if (d >= s.limitRange) {
        WhenTargetOutOfRange();
        precisionRate = 8;
    } else if (d > s.closeRange && d < s.mediumRange) {
        // The rate is set before the call because OnDirectConfrontation may lower it to 1. Setting
        // it afterwards would undo that and slow the confrontation down.
        precisionRate = 4;
        OnTargeContest(false);
    } else if (d <= s.closeRange) {
        precisionRate = 2;
        Follow();
    } else {
        OnTargeContest(true);
        precisionRate = 1;
    }
}

// Switches to a nearer enemy if the behaviour asks for it. Failing that, a following or
// single-target bot keeps its target, a searching one patrols around it, and in other states the
// target is dropped.
void kx_AIShooterAgent::WhenTargetOutOfRange() {
    Trace(2);
    if (Behavior().targetOutRangeBehave == AITargetOutRangeBehave::SearchNewNearestTarget) {
        engine::Transform* nearest = GetNearestEnemy();
        if (nearest && nearest != Target.get()) {
            SetTarget(nearest);
            return;
        }
    }
    precisionRate = 8;
    if (AgentState == AIAgentState::Following || FocusOnSingleTarget) {
        if (isOneTeamMode()) {
            RandomPatrol(true);
        } else if (engine::NavMeshAgent* agent = m_agent.get()) {
            // A new order needs a lost path or a frame divisible by 300, and a target more than 1
            // unit from the current destination. At the decision rate of 8 the frame test passes
            // only every 600 frames, the first multiple of both numbers.
            if ((!HasPath() || engine::Time::frameCount() % 300 == 0) &&
                engine::Vector3::Distance(agent->destination(), TargetPosition()) > 1)
                SetDestination(TargetPosition(), 3);
        }
    } else if (AgentState == AIAgentState::Searching) {
        RandomPatrol(true);
    } else {
        // The target is cleared before the patrol because RandomPatrol lets an aggressive bot pick
        // the nearest enemy only when it has none.
        Target = nullptr;
        RandomPatrol(false);
        AgentState = AIAgentState::Patroling;
    }
    SetSpeed(Behavior().agentBehave == AIAgentBehave::Agressive ? Soldier().runSpeed : Soldier().walkSpeed);
    kx_AIShooterAttackBase* weapon = AIWeapon.get();
    if (!(weapon && weapon->IsFiring()))
        if (engine::Animator* animator = Anim.get()) animator->SetInteger("UpperState", 4);
}

// Chooses between cover, pursuit and confrontation from the current state. overrideCover goes on
// to Cover, where it asks for a cover other than the nearest one.
void kx_AIShooterAgent::OnTargeContest(bool overrideCover) {
    Trace(3);
    if (AgentState == AIAgentState::Following || ForceFollowAtHalfHealth()) {
        // Cover runs first and acts even when the later tests fail: it can change the state, the
        // destination and the speed. On success it sets CoverTime to now, so the time test then
        // compares 0 with maxCoverTime.
        if (Cover(overrideCover, AIAgentCoverArea::ToPoint) && time - CoverTime < Behavior().maxCoverTime &&
            !AllOrNothing) {
            TriggerFire(CachedTargetDistance() < 12 ? Reason::Forced : Reason::OnMove);
            StopAgent();
        } else if (CachedTargetDistance() > 3) {
            Follow();
        } else {
            Cover(true, AIAgentCoverArea::ToRandomPoint);
        }
    } else if (AgentState == AIAgentState::Covering) {
        if (time - CoverTime >= 5 && CachedTargetDistance() >= 7) Cover(true, AIAgentCoverArea::ToPoint);
    } else {
        OnDirectConfrontation();
    }
}

void kx_AIShooterAgent::Follow() {
    Trace(4);
    // A bot in cover ignores half of the calls, so it does not leave its cover at the first
    // decision.
    if (AgentState == AIAgentState::Covering && Chance(0.5f)) return;
    SetLookAtState(AILookAt::Target);
    SetDestination(TargetPosition(), 3);
    if (CachedTargetDistance() > 3) {
        DetermineSpeedBaseOnRange();
        TriggerFire(Reason::Normal);
        return;
    }
    // Zeroing CoverTime lets the cooldown test in Cover pass: at time 100 with a cooldown of 5,
    // 100 - 0 is greater than 5. It also makes OnCovering see a very long stay if no cover is
    // found.
    CoverTime = 0;
    SetSpeed(Soldier().walkSpeed);
    bool covered = false;
    if (Chance(0.5f)) covered = Cover(true, AIAgentCoverArea::ToTarget);
    if (!covered) covered = Cover(true, AIAgentCoverArea::ToRandomPoint);
    // With no cover, the bot backs off 3 units against its facing. This replaces the order towards
    // the target that a failed Cover has just given.
    if (!covered) SetDestination(transform()->position() - transform()->forward() * 3, 0.1f);
    // Set after the cover attempts because a failed Cover leaves the state at Searching or
    // Following. It also makes CheckConfrontation take its covering branch, which fires without
    // touching lookTime.
    AgentState = AIAgentState::Covering;
    CheckConfrontation();
    TriggerFire(Reason::Forced);
}

// Above 25 health the bot stands its ground, otherwise it runs for the closest cover. The rate of
// 1 brings the next decision on the next frame.
void kx_AIShooterAgent::OnDirectConfrontation() {
    Trace(5);
    precisionRate = 1;
    if (CachedTargetDistance() > 15) DetermineSpeedBaseOnRange();
    if (Health() > 25) {
        if (time > lastHoldPositionTime) HoldPosition(kHoldTime);
        DetermineSpeedBaseOnRange();
    } else {
        AgentState = AIAgentState::Covering;
        Cover(false, AIAgentCoverArea::ToRandomPoint);
        SetSpeed(Soldier().runSpeed);
    }
    CheckConfrontation();
}

void kx_AIShooterAgent::HoldPosition(float duration) {
    Trace(6);
    AgentState = AIAgentState::HoldingPosition;
    // This stores the end of the hold, not its start: a hold of 10 begun at time 50 gives 60, and
    // OnDirectConfrontation starts no other until time is past 60.
    lastHoldPositionTime = time + duration;
    lastDestinationTime = time + duration;
}

void kx_AIShooterAgent::OnHoldingPosition() {
    if (time <= lastHoldPositionTime) return;
    AgentState = Target ? AIAgentState::Following : AIAgentState::Searching;
}

void kx_AIShooterAgent::CheckConfrontation() {
    if (AgentState == AIAgentState::Covering) {
        TriggerFire(Reason::Normal);
        return;
    }
    if (lookTime < 5) {
        // lookTime adds the delta of the frames in which this method runs, so it matches real
        // seconds only when called every frame. Once it reaches 5, the next call goes to Following
        // and resets it without firing.
        lookTime += delta;
        AgentState = AIAgentState::Looking;
        TriggerFire(Reason::Normal);
    } else {
        AgentState = AIAgentState::Following;
        lookTime = 0;
    }
}

// Handles a covered bot in two parts: a target in front within mediumRange is answered at once by
// temperament, and the rest is decided by distance and time in cover. The order of the later
// branches matters, since the first match wins.
void kx_AIShooterAgent::OnCovering() {
    if (engine::Time::frameCount() % precisionRate != 0) return;
    Trace(7);
    SetCachedTargetDistance(TargetDistance());
    const kx_AISoldierSettings& s = Soldier();
    const AIAgentBehave behave = Behavior().agentBehave;
    const float sinceCover = time - CoverTime;
    if (CachedTargetDistance() <= s.mediumRange && playerInFront) {
        if (behave != AIAgentBehave::Agressive) {
            AgentState = AIAgentState::Covering;
            if (!HasPath()) Cover(false, AIAgentCoverArea::ToPoint);
            TriggerFire(Reason::OnMove);
        } else if (!HasPath()) {
            AgentState = AIAgentState::Following;
            SetDestination(TargetPosition(), 3);
            TriggerFire(Reason::OnMove);
        } else {
            if (!ObstacleBetweenTarget) TriggerFire(Reason::Forced);
            if (Health() <= 30 && CachedTargetDistance() < s.closeRange) {
                AgentState = AIAgentState::Following;
                // A weakened aggressive bot close to its target heads for a random point up to 35
                // units around it. The flat offset goes into x and z, leaving the height to the
                // target's position.
                const engine::Vector2 offset = engine::Random::insideUnitCircle() * 35;
                SetDestination(TargetPosition() + engine::Vector3{offset.x, 0, offset.y}, 5);
            }
            TriggerFire(Reason::OnMove);
        }
        return;
    }
    if (CachedTargetDistance() > s.limitRange && sinceCover >= 7) {
        AgentState = AIAgentState::Searching;
        TriggerFire(Reason::OnMove);
    } else if (ForceCoverFire && !ObstacleBetweenTarget) {
        // ForceCoverFire is raised by OnGetHit when the bot is hit with the player in front, and a
        // patrol that is not precise lowers it.
        SetLookAtState(AILookAt::Target);
        TriggerFire(Reason::Forced);
        if ((behave == AIAgentBehave::Protective || CachedTargetDistance() > s.mediumRange) &&
            sinceCover >= Behavior().maxCoverTime)
            SwitchCover();
    } else if (sinceCover >= Behavior().maxCoverTime && CachedTargetDistance() >= 7) {
        SwitchCover();
        TriggerFire(Reason::OnMove);
    } else if (playerInFront) {
        // Targets in front within mediumRange have already returned above, so this one is farther
        // away; the bot walks while it shoots.
        SetSpeed(s.walkSpeed);
        TriggerFire(Reason::Forced);
    } else {
        SetSpeed(s.runSpeed);
        CheckConfrontation();
        SetLookAtState(AILookAt::Target);
        TriggerFire(Reason::OnMove);
    }
}

// Returns true only when a cover was taken and its timer started. A false result is not neutral:
// the bot may already have a new state, speed and destination, so callers that want something else
// must set it afterwards.
bool kx_AIShooterAgent::Cover(bool overridePoint, AIAgentCoverArea area) {
    Trace(8);
    const AIAgentBehave behave = Behavior().agentBehave;
    if (behave == AIAgentBehave::Agressive && Target && TargetDistance() > 20) {
        AgentState = AIAgentState::Following;
        return false;
    }
    engine::Transform* reference = area == AIAgentCoverArea::ToTarget && Target ? Target.get() : transform();
    kx_AICoverPoint* cover = nullptr;
    // Without override the closest cover is taken whatever the area says, apart from the reference
    // point. With override an unfinished path means no search at all, and the fallbacks below
    // apply.
    if (!overridePoint)
        cover = FindCover(CoverSearch::Close, reference, nullptr, 0);
    else if (PathComplete())
        cover = area == AIAgentCoverArea::ToRandomPoint ? FindCover(CoverSearch::OnRadius, reference, nullptr, 30)
                                                        : FindCover(CoverSearch::CloseOther, reference, CurrentCover(), 0);
    // The comparison is strict: with a cooldown of 5 and the last cover taken at 100, time 105 is
    // still refused.
    if (cover && time - CoverTime > Behavior().coverColdDown) {
        SetSpeed(playerInFront ? Soldier().walkSpeed : Soldier().runSpeed);
        SetCurrentCover(cover);
        SetDestination(CoverPosition(cover), 0.1f);
        AgentState = AIAgentState::Covering;
        CoverTime = time;
        TriggerFire(behave == AIAgentBehave::Agressive ? Reason::Normal : Reason::OnMove);
        return true;
    }
    if (Target) {
        SetDestination(TargetPosition(), 3);
        DetermineSpeedBaseOnRange();
        FocusOnSingleTarget = true;
        AgentState = AIAgentState::Searching;
        return false;
    }
    // This last resort only sends the bot towards a cover. It records neither CoverPoint nor
    // CoverTime, so the result stays false and no cooldown starts.
    if (kx_AICoverPoint* nearest = FindCover(CoverSearch::Forced, transform(), nullptr, 0)) {
        SetDestination(CoverPosition(nearest), 0.1f);
        SetSpeed(Chance(0.5f) ? Soldier().walkSpeed : Soldier().runSpeed);
    }
    return false;
}

kx_AICoverPoint* kx_AIShooterAgent::CurrentCover() const { return CoverPoint.get(); }

void kx_AIShooterAgent::SetCurrentCover(kx_AICoverPoint* cover) { CoverPoint = cover; }

void kx_AIShooterAgent::SwitchCover() {
    if (!PathComplete()) return;
    Trace(9);
    // Calls with the counter at 0 to 3 look for another cover near the target, and the count rises
    // even if none is found. The fifth call charges the target instead and sets AllOrNothing,
    // which closes the cover branch of OnTargeContest.
    if (SwitchCoverTimes > 3) {
        AgentState = AIAgentState::Following;
        SetDestination(TargetPosition(), 3);
        SwitchCoverTimes = 0;
        AllOrNothing = true;
        return;
    }
    Cover(true, AIAgentCoverArea::ToTarget);
    ++SwitchCoverTimes;
}

// Picks a point to wander to and keeps it in finalPosition across calls. A precise patrol stays
// within 5 or 8 units around the target and sets the state by temperament; the other roams within
// farRange.
void kx_AIShooterAgent::RandomPatrol(bool precise) {
    if (!isMaster || isDeath) return;
    Trace(10);
    const kx_AISoldierSettings& s = Soldier();
    const AIAgentBehave behave = Behavior().agentBehave;
    float radius = s.farRange;
    if (precise) {
        engine::Transform* reference = Target ? Target.get() : GetNearestEnemy();
        if (reference && engine::Vector3::Distance(transform()->position(), reference->position()) < s.mediumRange) {
            if (!Target) SetTarget(GetNearestEnemy());
            radius = 5;
            AgentState = behave == AIAgentBehave::Protective ? AIAgentState::Covering : AIAgentState::Looking;
        } else {
            radius = 8;
            AgentState = behave == AIAgentBehave::Agressive ? AIAgentState::Following : AIAgentState::Searching;
        }
    } else {
        AgentState = AIAgentState::Patroling;
        if (behave == AIAgentBehave::Agressive && !Target)
            if (engine::Transform* nearest = GetNearestEnemy()) SetTarget(nearest);
        ForceCoverFire = false;
    }
    SetLookAtState(AILookAt::Path);
    if (kx_AIShooterAttackBase* weapon = AIWeapon.get()) weapon->SetIsFiring(false);
    if (!HasPath() || time - lastPathTime > 5) {
        engine::Vector3 point;
        bool fromCover = false;
        // The roll is inverted, but the odds are those of randomCoverProbability: at 0.3 it
        // succeeds for values from 0.7 up, about three times in ten.
        if (!Chance(1 - Behavior().randomCoverProbability))
            if (kx_AICoverPoint* cover = FindCover(CoverSearch::OnRadius, transform(), nullptr, 20)) {
                point = CoverPosition(cover);
                fromCover = true;
            }
        if (!fromCover) point = TargetPosition() + engine::Random::insideUnitSphere() * radius;
        if (isOneTeamMode() && !Target) point += transform()->position();
        engine::NavMeshHit hit;
        // Moves the point onto the navigation mesh; if no mesh lies within the radius, the raw
        // point is kept.
        if (engine::NavMesh::SamplePosition(point, hit, radius, engine::NavMesh::AllAreas)) point = hit.position;
        finalPosition = point;
        // The stored time lies in the future, which lengthens the 5 second wait: an added 3 means
        // a new point after 8 seconds, unless the path ends sooner.
        lastPathTime = time + static_cast<float>(engine::Random::Range(1, 5));
        DetermineSpeedBaseOnRange();
    }
    SetDestination(finalPosition, 1, true);
}

// In cover, a hit from a player in front is answered with forced fire, and otherwise the bot
// changes cover. A follower with a clear view in mediumRange just faces its target; in other cases
// the bot seeks the closest cover.
void kx_AIShooterAgent::OnGetHit(const engine::Vector3& direction) {
    LastHitDirection = direction;
    if (AgentState == AIAgentState::Covering) {
        if (playerInFront) {
            ForceCoverFire = true;
            SetLookAtState(AILookAt::HitDirection);
        } else {
            SetLookAtState(AILookAt::Target);
            Cover(true, AIAgentCoverArea::ToPoint);
        }
        if (Health() <= 50 && PathComplete()) Cover(true, AIAgentCoverArea::ToPoint);
    } else if (AgentState == AIAgentState::Following && Target && CachedTargetDistance() <= Soldier().mediumRange &&
               !ObstacleBetweenTarget) {
        SetLookAtState(AILookAt::Target);
    } else {
        Cover(false, AIAgentCoverArea::ToPoint);
    }
}

}  // namespace Vantor
