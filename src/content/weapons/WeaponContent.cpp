/*
 * Turns weapon data into objects: named template builders for bullets, grenades, blasts, pickups
 * and impacts, the guns a player carries, and the pools that feed a scene. RegisterTemplates
 * stores the builders by name, and AddWeaponPools refers to them by those names, so it registers
 * them first if need be. AddWeaponModels walks the catalogue and builds the first-person guns.
 * AddNetworkWeaponModels then walks the guns it finds under that holder and builds a third-person
 * twin for each, so it has to run second. The weapon's name ties catalogue entry, model record,
 * animation record and gun object together.
 */
#include "content/weapons/WeaponContent.h"

#include "content/effects/ParticleLooks.h"
#include "content/weapons/GunBodies.h"
#include "content/weapons/WeaponAnimationData.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/pool/kx_ObjectPooling.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_GrenadeLauncher.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_NetworkGun.h"
#include "weapons/guns/kx_WeaponModels.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "weapons/pickups/kx_GunPickUp.h"
#include "weapons/pickups/kx_GunPickUpManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/fx/kx_BulletDecal.h"
#include "weapons/fx/kx_BulletDecalManager.h"
#include "weapons/fx/kx_ProjectileProjection.h"
#include "weapons/fx/kx_SniperGlint.h"
#include "weapons/projectiles/kx_Bullet.h"
#include "weapons/projectiles/kx_DamageArea.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"
#include "weapons/projectiles/kx_GrenadeLauncherProjectile.h"
#include "weapons/projectiles/kx_Projectile.h"
#include "foundation/ui/HudIcons.h"
#include "match/hud/weapon/kx_SniperScope.h"

using namespace engine;
using namespace Vantor;

namespace content::weapons {

namespace {

// A hit on a surface; blood is red, the rest dust in the surface's tone.
Color ImpactColor(const std::string& name) {
    if (name == "Blood Effect") return Color(0.6f, 0.05f, 0.05f, 0.9f);
    if (name == "Wood Impact") return Color(0.55f, 0.4f, 0.25f, 0.8f);
    if (name == "Dirt Impact") return Color(0.45f, 0.38f, 0.3f, 0.8f);
    if (name == "Water Impact") return Color(0.75f, 0.85f, 0.95f, 0.7f);
    if (name == "Metal Impact") return Color(1.0f, 0.85f, 0.5f, 0.9f);
    // "Impact Effect" and "Concrete Impact" match no name above, so both get this light grey.
    return Color(0.7f, 0.7f, 0.68f, 0.8f);
}

// Where a team mate fell: a small red marker standing in the world, one
// white texture shared by every copy.
void DeathIcon(GameObject& root) {
    // Built by the first icon on each thread and kept for that thread's later ones. The pixels
    // stay white so that the renderer's colour alone decides the tint.
    thread_local std::shared_ptr<Sprite> mark;
    if (!mark) {
        auto texture = Texture2D::Create(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, Color::white());
        texture->Apply();
        // The pivot is the middle of the bottom edge, so the mark stands on its object's position
        // instead of being centred on it. 16 pixels at 32 per unit make it half a unit high.
        mark = Sprite::Create(texture, Rect(0, 0, 16, 16), {0.5f, 0.0f}, 32.0f);
        mark->SetName("deathicon");
    }
    auto* icon = root.AddComponent<SpriteRenderer>();
    icon->sprite = mark;
    icon->color = Color(0.9f, 0.15f, 0.1f, 0.8f);
}

// Common body of the three thrown kinds, which differ in type, in what sets them off and in what
// they leave behind. `explosion` is a template name, so it must match one registered in
// RegisterTemplates.
void ThrownProjectile(GameObject& root, kx_Projectile::ProjectileType type, kx_Projectile::ExplosionMethod method,
                      const char* explosion) {
    root.SetTag("Projectile");
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(0.4f);
    root.AddComponent<SphereCollider>()->SetRadius(0.08f);
    auto* trail = root.AddComponent<TrailRenderer>();
    auto* p = root.AddComponent<kx_Projectile>();
    p->m_Type = type;
    p->explosionMethod = method;
    // Set for every kind, including the Molotov, whose method is OnCollision and not Timer.
    p->TimeToExploit = 3;
    p->explosion = explosion;
    p->trailRenderer = trail;
    p->m_rigidBody = body;
}

// Common body of the four blast templates. The "Player" layer is cleared from `detectLayers` and
// is the one layer in `botLayers`, so the two masks never overlap; a change to one needs a
// matching change to the other. The particle look is the same whatever the radius.
void Explosion(GameObject& root, float damage, float radius) {
    root.AddComponent<AudioSource>()->playOnAwake = false;
    content::effects::Blast(*root.AddComponent<ParticleSystem>(), Color(1.0f, 0.55f, 0.15f, 0.85f), 1.2f, 40, true);
    auto* e = root.AddComponent<kx_ExplosionDamage>();
    e->explosionDamage = damage;
    e->explosionRadius = radius;
    e->DisappearIn = 3;
    // Players are reached by the player pass; their hit boxes (layer "Player") stay out of the collider search.
    e->detectLayers = Layers::DefaultRaycastLayers & ~Layers::Bit(LayerMask::NameToLayer("Player"));
    // Bots' boxes on that layer are found by their tag: blasts hurt bots through their hit boxes.
    e->botLayers = Layers::Bit(LayerMask::NameToLayer("Player"));
    e->shakerKey = "explosion";
}

// The flight preview of a grenade in hand: a line and a touch-point marker.
void AddThrowPreview(kx_Gun& gun) {
    // The line hangs under the gun and the marker under the line, so switching the gun object off
    // hides both. Parenting does not pass a layer on, hence the explicit copies from gun to line
    // and from line to marker.
    GameObject* go = GameObject::Create("Trajectory");
    go->SetLayer(gun.gameObject()->layer());
    go->transform()->SetParent(gun.transform(), false);
    // A thin, fading dotted-white line, not a wall across the view.
    auto* line = go->AddComponent<LineRenderer>();
    // The points are world positions, so the drawn path does not swing with the gun it is parented
    // to.
    line->useWorldSpace = true;
    line->startWidth = 0.05f;
    line->endWidth = 0.03f;
    line->startColor = Color(1, 1, 1, 0.6f);
    line->endColor = Color(1, 1, 1, 0.15f);
    auto lineLook = Material::Create("Unlit/Transparent");
    lineLook->SetName("Throw Preview");
    line->SetSharedMaterial(lineLook);
    GameObject* marker = GameObject::Create("Touch Point");
    marker->SetLayer(go->layer());
    marker->transform()->SetParent(go->transform(), false);
    marker->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    marker->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    marker->AddComponent<MeshRenderer>();
    // The marker starts hidden, as there is no touch point before a path has been worked out.
    marker->SetActive(false);
    auto* preview = go->AddComponent<kx_ProjectileProjection>();
    preview->weapon = &gun;
    preview->lineRenderer = line;
    preview->collisionIndicator = marker->transform();
}

// A weapon lying in the level: a small body that rests on the floor and a
// volume the local player walks into, carrying a full magazine and the
// weapon's starting spare.
void WeaponPickUp(GameObject& root, int gunID) {
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(2);
    root.AddComponent<BoxCollider>()->SetSize({0.8f, 0.2f, 0.3f});
    // Both ends of the range are tested before the ID is used as an index; without a catalogue or
    // with an ID outside it, the pickup falls back to the plain metal look.
    const kx_GameData* catalogue = kx_GameData::Instance();
    if (catalogue && gunID >= 0 && gunID < static_cast<int>(catalogue->AllWeapons.size())) {
        // Drawn as the weapon's own body (its size and material), lying along the collider.
        GameObject* look = GameObject::Create("Model");
        look->SetLayer(root.layer());
        look->transform()->SetParent(root.transform(), false);
        // The collider is 0.8 long on X, from -0.4 to 0.4, while a gun body runs from its grip
        // along +Z. The quarter turn about Y points +Z along +X, and the shift of -0.3 puts the
        // grip near one end, so the body lies along the box.
        look->transform()->SetLocalPosition({-0.3f, 0, 0});
        look->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        AddGunBody(*look->transform(), catalogue->AllWeapons[static_cast<std::size_t>(gunID)].Type);
    } else {
        // Drawn as its collider's box in gun metal.
        auto metal = Material::Create("Standard");
        metal->SetName("Weapon Pickup");
        metal->SetColor(Color(0.2f, 0.21f, 0.23f, 1.0f));
        root.AddComponent<MeshRenderer>()->SetSharedMaterial(metal);
    }
    // The solid box on the root keeps the weapon on the floor; this larger trigger only senses who
    // is near, so a player can walk through it. It sits on a child to stay apart from the root's
    // own collider.
    GameObject* volume = GameObject::Create("Volume");
    volume->transform()->SetParent(root.transform(), false);
    auto* sphere = volume->AddComponent<SphereCollider>();
    sphere->SetRadius(1.2f);
    sphere->SetIsTrigger(true);
    auto* pickup = root.AddComponent<kx_GunPickUp>();
    pickup->GunID = gunID;
    const kx_GameData* data = kx_GameData::Instance();
    const auto models = kx_WeaponModels::Instance();
    const WeaponModelRecord* model =
        data && gunID < static_cast<int>(data->AllWeapons.size()) ? models->Find(data->AllWeapons[gunID].Name) : nullptr;
    // Without a model record the pickup still has its GunID, but keeps the ammunition its
    // component started with.
    if (!model) return;
    pickup->Ammunition.Bullets = model->bulletsPerClip;
    // `Clips` changes its unit with the ammunition type. With 30 bullets per clip and 3 clips, the
    // Bullets type stores 90 spare rounds, and any other type stores 3 clips. The full magazine in
    // `Bullets` comes on top of that.
    pickup->Ammunition.Clips = data->AmmoType == AmmunitionType::Bullets ? model->numberOfClips * model->bulletsPerClip
                                                                          : model->numberOfClips;
}

}  // namespace

// The lambdas are only stored here; their bodies run when a template is built. The pickups are the
// exception in part: their names come from the catalogue during this call, so without a catalogue
// no pickup template is registered. Each pickup lambda copies its `id`, because the loop variable
// is gone by the time it runs.
void RegisterTemplates() {
    Templates::Register("Bullet", [](GameObject& root) {
        auto* trail = root.AddComponent<TrailRenderer>();
        auto* bullet = root.AddComponent<kx_Bullet>();
        bullet->Trail = trail;
        // Other players are hit through their hit boxes, never their movement capsule.
        const auto* tags = kx_GameData::TagsAndLayerSettings();
        // Clears the remote players' root layer from the default mask. Without tag settings
        // nothing is cleared and the default mask is used whole.
        bullet->HittableLayers = Layers::DefaultRaycastLayers & ~(tags ? tags->RemotePlayerRootLayer : 0);
    });
    Templates::Register("Grenade Projectile", [](GameObject& root) {
        ThrownProjectile(root, kx_Projectile::ProjectileType::Grenade, kx_Projectile::ExplosionMethod::Timer,
                         "Grenade Explosion");
    });
    Templates::Register("Molotov Projectile", [](GameObject& root) {
        ThrownProjectile(root, kx_Projectile::ProjectileType::Molotov, kx_Projectile::ExplosionMethod::OnCollision,
                         "Molotov Fire");
    });
    Templates::Register("Smoke Projectile", [](GameObject& root) {
        ThrownProjectile(root, kx_Projectile::ProjectileType::Smoke, kx_Projectile::ExplosionMethod::Timer,
                         "Smoke Cloud");
    });
    // Not built by ThrownProjectile: it has another component and is heavier, with a mass of 1
    // against 0.4.
    Templates::Register("rocket", [](GameObject& root) {
        root.SetTag("Projectile");
        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(1);
        root.AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* trail = root.AddComponent<TrailRenderer>();
        auto* p = root.AddComponent<kx_GrenadeLauncherProjectile>();
        p->explosionPrefab = "Rocket Explosion";
        // Matches the "rocket" entry in AddWeaponPools. The thrown grenades have no entry there
        // and so carry no such flag.
        p->Pooled = true;
        p->trailRenderer = trail;
    });
    // The two numbers are damage and radius. The grenade reaches further (10) than the rocket (8),
    // but the rocket hurts more (120 against 100).
    Templates::Register("Grenade Explosion", [](GameObject& root) { Explosion(root, 100, 10); });
    Templates::Register("Rocket Explosion", [](GameObject& root) { Explosion(root, 120, 8); });
    // A tank shell's blast: the shell sets its damage and radius.
    Templates::Register("Tank Explosion", [](GameObject& root) { Explosion(root, 150, 8); });
    // A wrecked vehicle's blast, taken from the pools ("explosion") and turned off after each use.
    Templates::Register("Pooled Explosion", [](GameObject& root) {
        Explosion(root, 100, 8);
        // Explosion adds the component and leaves this flag alone, so it is fetched and set
        // afterwards. The other three blast templates are not in the pool list and stay unflagged.
        root.GetComponent<kx_ExplosionDamage>()->pooled = true;
    });
    Templates::Register("Molotov Fire", [](GameObject& root) {
        content::effects::Cloud(*root.AddComponent<ParticleSystem>(), Color(1.0f, 0.5f, 0.1f, 0.8f), 0.6f, 30, 1.0f);
        auto* volume = root.AddComponent<SphereCollider>();
        volume->SetRadius(2.5f);
        // As a trigger the fire does not block anyone; it marks the volume in which the damage
        // area works.
        volume->SetIsTrigger(true);
        auto* area = root.AddComponent<kx_DamageArea>();
        area->m_Type = kx_DamageArea::AreaType::Repeting;
        area->Damage = 10;
        // One delayed destroy ends flames and damage together, since the particles, the volume and
        // the area all sit on this object. A pooled fire could not use it, because the pool would
        // lose its object.
        Destroy(&root, 8);
    });
    Templates::Register("Smoke Cloud", [](GameObject& root) {
        content::effects::Cloud(*root.AddComponent<ParticleSystem>(), Color(0.85f, 0.85f, 0.85f, 0.5f), 2.5f, 8, 4.0f);
        // The cloud has no collider or damage; it only has to be removed when its 12 seconds are
        // over.
        Destroy(&root, 12);
    });
    // A bullet hole: a small quad, laid on surfaces by the scene's decal ring.
    Templates::Register("Bullet Decal", [](GameObject& root) {
        root.transform()->SetLocalScale({0.08f, 0.08f, 0.08f});
        root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        auto* decal = root.AddComponent<Runtime::Level::kx_BulletDecal>();
        decal->meshRender = root.AddComponent<MeshRenderer>();
    });
    // One pickup template per catalogue entry that names one.
    if (const kx_GameData* data = kx_GameData::Instance())
        for (std::size_t id = 0; id < data->AllWeapons.size(); ++id)
            if (const std::string& name = data->AllWeapons[id].PickUpPrefab; !name.empty())
                Templates::Register(name, [id](GameObject& root) { WeaponPickUp(root, static_cast<int>(id)); });
    // The colour is worked out once per name at registration and copied into the lambda, so a
    // later build needs neither the name nor the lookup. A name added here without a case in
    // ImpactColor turns out grey.
    for (const char* name : {"Impact Effect", "Water Impact", "Wood Impact", "Concrete Impact", "Metal Impact",
                             "Dirt Impact", "Blood Effect"})
        Templates::Register(name, [color = ImpactColor(name)](GameObject& root) {
            content::effects::Impact(*root.AddComponent<ParticleSystem>(), color);
        });
    Templates::Register("Death Icon", DeathIcon);
}

// Needs the catalogue for order, name and type, and the model records for the numbers. With no
// holder or no catalogue it adds nothing.
void AddWeaponModels(Transform* holder) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!holder || !data) return;
    const auto models = kx_WeaponModels::Instance();
    const auto animations = WeaponAnimationData::Instance();
    for (std::size_t id = 0; id < data->AllWeapons.size(); ++id) {
        const std::string& name = data->AllWeapons[id].Name;
        const WeaponModelRecord* model = models->Find(name);
        if (!model) {
            Debug::LogWarningFormat("No weapon model record for {0}; the player carries no such gun.", name);
            // A skipped weapon leaves a gap and does not shift the others: GunID stays the
            // catalogue index. If entry 2 has no record, the guns carry 0, 1, 3 and so on, so a
            // child's position under the holder is not its GunID.
            continue;
        }
        GameObject* object = GameObject::Create(name);
        // Switched off before any component is added, so that the gun and its helpers do not wake
        // until all their references have been set.
        object->SetActive(false);
        object->SetLayer(holder->gameObject()->layer());
        object->transform()->SetParent(holder, false);
        GameObject* muzzle = GameObject::Create("Muzzle");
        muzzle->transform()->SetParent(object->transform(), false);
        muzzle->transform()->SetLocalPosition(model->muzzlePosition.ToVector3());
        auto* flash = muzzle->AddComponent<ParticleSystem>();
        content::effects::MuzzleFlash(*flash);
        GameObject* shell = GameObject::Create("Shell");
        shell->transform()->SetParent(object->transform(), false);
        auto* shells = shell->AddComponent<ParticleSystem>();
        content::effects::Shells(*shells);
        object->AddComponent<AudioSource>()->playOnAwake = false;
        auto* pump = GameObject::Create("Pump Audio");
        pump->transform()->SetParent(object->transform(), false);
        // A second source on a child of its own, so that the delayed sound does not share the gun
        // object's source.
        auto* delay = pump->AddComponent<AudioSource>();
        delay->playOnAwake = false;

        const GunType type = data->AllWeapons[id].Type;
        kx_GrenadeLauncher* launcher = type == GunType::Launcher ? object->AddComponent<kx_GrenadeLauncher>() : nullptr;
        auto* gun = object->AddComponent<kx_Gun>();
        gun->GunID = static_cast<int>(id);
        gun->ApplyModel(*model);
        // The launcher is handed the gun only after GunID and the model record have been applied,
        // so it starts from a gun that already has its numbers. Other types leave the pointer null
        // and skip this.
        if (launcher) {
            gun->customWeapon = launcher;
            launcher->Initialitate(gun);
        }
        // The knife's strike never meets its own player, and meets other players at their hit boxes.
        if (type == GunType::Knife)
            if (const auto* tags = kx_GameData::TagsAndLayerSettings())
                gun->layerToIgnore = Layers::Bit(tags->GetLocalPlayerLayerIndex()) | tags->RemotePlayerRootLayer;
        gun->muzzlePoint = muzzle->transform();
        gun->muzzleFlash = flash;
        gun->shell = shells;
        gun->DelaySource = delay;
        // Comes after the muzzle, flash and shell are set, because the animated model brings a
        // fire effect that takes the flash's place. A missing animation asset and a missing record
        // both end up as a null record here.
        GameObject* animated = AddAnimatedModel(*gun, animations ? animations->Find(name) : nullptr);
        // Under the animated model the body follows its movement; without one it hangs directly on
        // the gun object.
        AddGunBody(animated ? *animated->transform() : *object->transform(), type);
        if (data->AllWeapons[id].Type == GunType::Grenade) AddThrowPreview(*gun);
        if (data->AllWeapons[id].Type == GunType::Sniper) {
            auto* scope = object->AddComponent<kx_SniperScope>();
            scope->m_gun = gun;
            // The picture is looked up by the weapon's name plus " Scope", so renaming a sniper
            // rifle in the catalogue also changes the icon it asks for.
            scope->scopeTexture = HudIcons::Named(name + " Scope");
        }
    }
}

void AddNetworkWeaponModels(Transform* hand, Transform* fpHolder, kx_PlayerNetwork* sync) {
    if (!hand || !fpHolder) return;
    const auto models = kx_WeaponModels::Instance();
    // `true` includes inactive objects. AddWeaponModels leaves its guns switched off, so without
    // it this loop would find none of them.
    for (kx_Gun* gun : fpHolder->gameObject()->GetComponentsInChildren<kx_Gun>(true)) {
        // The gun object was named after its catalogue entry, and that name finds the model record
        // again below. Renaming the first-person object would cut the link.
        const std::string& name = gun->gameObject()->name();
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->SetLayer(hand->gameObject()->layer());
        object->transform()->SetParent(hand, false);
        auto* audio = object->AddComponent<AudioSource>();
        audio->playOnAwake = false;
        const WeaponModelRecord* model = models->Find(name);
        GameObject* muzzle = GameObject::Create("Muzzle Flash");
        muzzle->transform()->SetParent(object->transform(), false);
        // The same muzzle offset as in first person, or 0.6 ahead of the grip for a gun whose name
        // has no model record.
        muzzle->transform()->SetLocalPosition(model ? model->muzzlePosition.ToVector3() : Vector3(0, 0, 0.6f));
        auto* flash = muzzle->AddComponent<ParticleSystem>();
        content::effects::MuzzleFlash(*flash);
        GameObject* leftHand = GameObject::Create("Left Hand");
        leftHand->transform()->SetParent(object->transform(), false);
        leftHand->transform()->SetLocalPosition({0, 0, 0.3f});

        AddGunBody(*object->transform(), gun->Info().Type);
        auto* tp = object->AddComponent<kx_NetworkGun>();
        tp->LocalGun = gun;
        tp->Source = audio;
        // The topmost transform of the body the hand belongs to, so the hand must already be
        // attached to that body when this runs.
        tp->Root = hand->root();
        tp->MuzzleFlash = flash;
        tp->LeftHandPosition = leftHand->transform();
        if (gun->Info().Type == GunType::Grenade) {
            GameObject* inHand = GameObject::Create("Grenade In Hand");
            inHand->transform()->SetParent(object->transform(), false);
            tp->DesactiveOnOffAmmo = inHand;
            // Taken from the first-person gun, so that both twins refer to the same thrown
            // template.
            tp->Bullet = gun->grenade;
        }
        if (gun->Info().Type == GunType::Sniper) {
            // The scope glint others see while this player aims at them.
            GameObject* glintObject = GameObject::Create("Scope Glint");
            glintObject->SetLayer(object->layer());
            glintObject->transform()->SetParent(object->transform(), false);
            glintObject->transform()->SetLocalPosition({0, 0.08f, 0.25f});
            GameObject* mesh = GameObject::Create("Glint Mesh");
            mesh->SetLayer(object->layer());
            mesh->transform()->SetParent(glintObject->transform(), false);
            mesh->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
            auto* glint = glintObject->AddComponent<kx_SniperGlint>();
            glint->glintMesh = mesh->AddComponent<MeshRenderer>();
            // Only the renderer is off, not the object, so the glint component above it can still
            // run and switch it on.
            glint->glintMesh->SetEnabled(false);
        }
        // Without a network component the weapons are still built, just not listed. Nothing here
        // clears the list, so a second call for the same body would build and list a second set.
        if (sync) sync->NetworkGuns.emplace_back(tp);
    }
}

GameObject* AddPickUpManager() {
    GameObject* object = GameObject::Create("Pick Up Manager");
    object->AddComponent<kx_GunPickUpManager>();
    return object;
}

GameObject* AddWeaponPools() {
    // "Bullet" stands for the whole set, as RegisterTemplates registers it together with the
    // others. A template of that name registered elsewhere would keep the rest from being added.
    if (!Templates::Has("Bullet")) RegisterTemplates();
    // Each row gives the pool's key, its template and its size. The keys are what callers ask for
    // and need not resemble the template: "decals" is dirt, "decalw" wood and "decalwt" water. The
    // eight effect rows come to 8 x 12 = 96 objects, and with 120 bullets, 6 rockets and 4 blasts
    // the table asks for 226.
    std::vector<kx_ObjectPooling::PreRegister> pools = {
        {"bullet", "Bullet", kBulletPoolSize},
        {"rocket", "rocket", 6},
        {"decal", "Impact Effect", kEffectPoolSize},
        {"decalwt", "Water Impact", kEffectPoolSize},
        {"decalw", "Wood Impact", kEffectPoolSize},
        {"decalc", "Concrete Impact", kEffectPoolSize},
        {"decalm", "Metal Impact", kEffectPoolSize},
        {"decals", "Dirt Impact", kEffectPoolSize},
        {"blood", "Blood Effect", kEffectPoolSize},
        {"deathicon", "Death Icon", kEffectPoolSize},
        {"explosion", "Pooled Explosion", 4},
    };
    GameObject* object = GameObject::Create("Object Pooling");
    // The list is moved into the component and must not be used after this line.
    object->AddComponent<kx_ObjectPooling>(std::move(pools));
    // The scene's bullet holes.
    GameObject* decals = GameObject::Create("Bullet Decals");
    decals->transform()->SetParent(object->transform(), false);
    decals->AddComponent<Runtime::Level::kx_BulletDecalManager>();
    return object;
}

}  // namespace content::weapons
