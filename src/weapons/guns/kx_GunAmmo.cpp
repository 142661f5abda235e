// The gun's ammunition: magazine and spare, reloads, infinite ammunition and
// ammunition pickups.

#include <algorithm>
#include <exception>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/VantorLocalNotification.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "player/input/kx_TouchHelper.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"

namespace Vantor {

namespace {
void SetReloadBar(float fill) {
    if (kx_TouchHelper* touch = kx_TouchHelper::Instance())
        if (auto* bar = touch->reloadFillBar.get()) bar->SetFillAmount(fill);
}
}  // namespace

// Whole magazines in the spare, rounded down: 75 bullets at 30 a magazine give 2, and the other 15
// are not counted. A magazine size of 0 gives 0 instead of a division by zero.
int kx_Gun::GetCompactClips(int spare, int magazineSize) { return magazineSize == 0 ? 0 : spare / magazineSize; }

int kx_Gun::GetCompactClips() const { return GetCompactClips(m_remainingClips, BulletsPerMagazine()); }

bool kx_Gun::CanReload() {
    if (bulletsLeft() >= BulletsPerMagazine() || m_remainingClips <= 0 || isReloading) return false;
    if (WeaponType() == GunType::Knife) return nextFireTime >= engine::Time::time();
    return true;
}

void kx_Gun::Reload(float delay) {
    if (isReloading || !gameObject()->activeInHierarchy()) return;
    // isReloading is still false while an earlier DoReload sits in its start delay, so such a
    // request gets past the test above. The earlier routine is stopped here, and the delay of the
    // newest request counts.
    StopCoroutine("DoReload");
    reloadRunning_ = false;
    StartCoroutine(DoReload(delay), "DoReload");
}

void kx_Gun::CheckBullets(float delay) {
    if (bulletsLeft() <= 0 && m_remainingClips > 0 && AutoReload) Reload(delay);
}

// The bullets a one-bullet-at-a-time reload inserts. Spare counted in
// magazines (Clips) pays for the whole reload with one magazine, so any spare
// magazine loads every missing bullet.
static int BulletsToInsert(AmmunitionType type, int spare, int missing) {
    // With 12 bullets missing, 2 spare magazines give 12, while 5 spare bullets give 5. The floor
    // of 0 covers a magazine that already holds more than its size.
    if (type == AmmunitionType::Clips) return spare > 0 ? std::max(0, missing) : 0;
    return std::max(0, std::min(spare, missing));
}

// Holds fire through the delay, then either hands the reload to the animation or times it here and
// ends with FillMagazine. A per-bullet gun without an animation takes the timed way.
engine::Routine kx_Gun::DoReload(float waitTime) {
    m_canFire = false;
    isAiming = false;
    if (isReloading) co_return;
    co_await engine::WaitForSeconds(waitTime);

    // The spare is tested after the wait because it can change meanwhile. With nothing to load the
    // routine skips to its end, which gives back firing and aiming. inReloadMode lets a reload run
    // without spare.
    if (m_remainingClips > 0 || inReloadMode) {
        kx_EventHandler::DispatchReload();
        isReloading = true;
        if (kx_WeaponAnimationBase* anim = Animation()) {
            if (reloadPer == ReloadPer::Bullet) {
                const int n = BulletsToInsert(AmmoType, m_remainingClips, BulletsPerMagazine() - bulletsLeft());
                anim->PlayReload(ReloadTime(), {n}, AnimationFlags::SplitReload, nullptr);
                // Leaves isReloading set and firing blocked. AddBullet moves the bullets in, and
                // FinishReload clears the flags.
                co_return;
            }
            anim->PlayReload(ReloadTime(), {}, AnimationFlags::None, nullptr);
        }
        if (!SoundReloadByAnim) StartCoroutine(ReloadSoundRoutine(), "ReloadSound");
        // Magazines are paid for here, before the timer, because FillMagazine leaves the spare
        // alone in Clips mode.
        if (!inReloadMode && AmmoType == AmmunitionType::Clips && !HaveInfinityAmmo) m_remainingClips -= 1;
        if (WeaponType() == GunType::Grenade)
            for (const auto& o : OnAmmoLauncher)
                if (o) o->SetActive(true);
        reloadProgress = 0;
        const float length = ReloadTime();
        float elapsed = 0;
        while (elapsed < length) {
            elapsed += engine::Time::deltaTime();
            // The last frame can overshoot, for example 2.01 s of a 2 s reload, hence the clamp.
            reloadProgress = length > 0 ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
            SetReloadBar(reloadProgress);
            co_await engine::NextFrame();
        }
        SetReloadBar(1);
        FillMagazine();
    }
    SetReloadBar(0);
    UpdateAmmoHUD();
    inReloadMode = false;
    isReloading = false;
    m_canFire = true;
    m_canAim = true;
}

engine::Routine kx_Gun::ReloadSoundRoutine() {
    const float t = ReloadTime() / 3;
    kx_GunManager* gm = GunManager();
    if (ReloadSound) {
        PlayClip(ReloadSound, 1);
        if (gm) gm->HeadAnimation(1, 0);
    }
    if (ReloadSound2) {
        if (WeaponType() == GunType::Shotgun) {
            const int r = BulletsPerMagazine() - bulletsLeft();
            for (int i = 0; i < r; ++i) {
                // The missing shells share one third of the reload time: with 5 missing and 3 s in
                // all, t is 1 s and a shell sounds every 0.225 s. When none is missing, the
                // division by r is not reached.
                co_await engine::WaitForSeconds(t / static_cast<float>(r) + 0.025f);
                PlayClip(ReloadSound2, 1);
            }
        } else {
            co_await engine::WaitForSeconds(t);
            PlayClip(ReloadSound2, 1);
        }
    }
    if (ReloadSound3) {
        co_await engine::WaitForSeconds(t);
        PlayClip(ReloadSound3, 1);
        if (gm) gm->HeadAnimation(2, 0);
    }
    co_await engine::WaitForSeconds(0.65f);
    if (gm) gm->HeadAnimation(0, 0);
}

void kx_Gun::FillMagazine() {
    if (AmmoType == AmmunitionType::Clips) {
        SetBulletsLeft(BulletsPerMagazine());
        return;
    }
    // A 30-bullet magazine holding 12 with 10 in spare takes all 10 and ends at 22.
    const int n = std::max(0, std::min(m_remainingClips, BulletsPerMagazine() - bulletsLeft()));
    SetBulletsLeft(bulletsLeft() + n);
    if (!HaveInfinityAmmo) m_remainingClips -= n;
}

void kx_Gun::AddBullet(int n) {
    // In Clips mode the spare is not touched per bullet; FinishReload takes one magazine for the
    // whole reload.
    if (AmmoType == AmmunitionType::Bullets) m_remainingClips -= n;
    SetBulletsLeft(bulletsLeft() + n);
    UpdateAmmoHUD();
}

void kx_Gun::FinishReload() {
    if (AmmoType == AmmunitionType::Clips && !HaveInfinityAmmo) m_remainingClips -= 1;
    isReloading = false;
    m_canFire = true;
    m_canAim = true;
    inReloadMode = false;
}

void kx_Gun::SetInifinityAmmo(bool on) {
    HaveInfinityAmmo = on;
    SetBulletsLeft(BulletsPerMagazine());
    // The start value in the mode's unit, however often this runs.
    m_remainingClips = AmmoType == AmmunitionType::Bullets ? numberOfClips * BulletsPerMagazine() : numberOfClips;
    if (gameObject()->activeInHierarchy()) UpdateAmmoHUD();
}

// Returns false when nothing was taken. A gunID of -1 fits any gun but a knife.
bool kx_Gun::OnPickUpAmmo(int bullets, int projectiles, int gunID) {
    if ((gunID != -1 && gunID != GunID) || WeaponType() == GunType::Knife) return false;
    const std::string& name = Info().Name;
    if (AmmoType == AmmunitionType::Bullets) {
        if (WeaponType() == GunType::Grenade) {
            m_remainingClips += projectiles;
            VantorLocalNotification(engine::Format("+{0} {1}", projectiles, name));
        } else {
            const int cap = maxNumberOfClips * BulletsPerMagazine();
            if (m_remainingClips >= cap) return false;
            const int before = m_remainingClips;
            m_remainingClips = std::clamp(m_remainingClips + bullets, 0, cap);
            // The notice shows what fitted, not what the box held: with a cap of 120 and 110 in
            // spare, a box of 30 reports +10.
            VantorLocalNotification(engine::Format("+{0} {1} Bullets", m_remainingClips - before, name));
        }
    } else {
        if (m_remainingClips >= maxNumberOfClips) return false;
        // Full magazines count and the rest does not: 45 bullets at 30 a magazine add 1, and 20
        // add none.
        const int magazines = BulletsPerMagazine() == 0 ? 0 : bullets / BulletsPerMagazine();
        // A box that would add no magazine stays in the level.
        if (magazines <= 0) return false;
        m_remainingClips = std::min(m_remainingClips + magazines, maxNumberOfClips);
    }
    UpdateAmmoHUD();
    return true;
}

float kx_Gun::GetReloadTime() {
    if (reloadPer == ReloadPer::Bullet) {
        if (kx_WeaponAnimationBase* anim = Animation()) {
            try {
                // The same count that DoReload passes to PlayReload, so the duration belongs to
                // the reload that would play now.
                const int n = BulletsToInsert(AmmoType, m_remainingClips, BulletsPerMagazine() - bulletsLeft());
                return anim->GetAnimationDuration(WeaponAnimationType::Reload, {static_cast<float>(n)});
            } catch (const std::exception&) {
                // the animation cannot tell: the catalogue's time
            }
        }
    }
    return ReloadTime();
}

void kx_Gun::PlayReloadAudio(int part) {
    if (SoundReloadByAnim) return;
    switch (part) {
        case 0: PlayClip(ReloadSound, 1); break;
        case 1: PlayClip(ReloadSound2, 1); break;
        case 2: PlayClip(ReloadSound3, 1); break;
        default: break;
    }
}

}  // namespace Vantor
