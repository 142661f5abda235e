/*
 * Rasterises HUD pictures on the CPU and hands them out as textures. Draw sorts a name into a kind
 * by trying weapon, level, scope and map in turn, with the emblem as the last resort. The drawing
 * functions lay shapes on a Canvas from back to front, and Finish copies its pixels into a
 * texture. Shapes are distance functions that share one coverage and blending loop. Colours that
 * depend on a name come from a hash of it, so the same name gives the same picture.
 */
#include "foundation/ui/HudIconArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "platform/math/Color.h"
#include "platform/render/Texture2D.h"
#include "platform/text/TextCase.h"

namespace Vantor::HudIconArt {

namespace {

struct Point {
    float x, y;
};

// A picture being drawn: shapes laid over each other with one pixel of
// anti-aliasing, in pixel units from the bottom-left corner.
class Canvas {
public:
    // Clear to begin with.
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), engine::Color(0, 0, 0, 0)) {}

    // Lays `colour` over every pixel by the coverage `inside` gives (signed distance, negative inside).
    void Shape(const std::function<float(float, float)>& distance, const engine::Color& colour) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                // Sampled at the pixel's centre, hence the half.
                const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The edge fades over one pixel: distance -0.5 gives full cover, 0 gives half and
                // 0.5 gives none.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                engine::Color& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
                // Erasing lowers alpha and ignores the colour passed in.
                if (erase_) pixel.a *= 1 - cover;
                else Over(pixel, colour, cover);
            }
    }
    // Keep radius within half the shorter side, or the rounded corners no longer fit the box.
    void Box(float x0, float y0, float x1, float y1, const engine::Color& colour, float radius = 0) {
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
        Shape([=](float x, float y) { return BoxDistance(x - cx, y - cy, hx, hy, radius); }, colour);
    }
    // Clears the box's pixels (a hole through what is drawn).
    void CutBox(float x0, float y0, float x1, float y1) {
        // The flag turns Shape from blending to erasing for this one call; left set, later shapes
        // would erase as well.
        erase_ = true;
        Box(x0, y0, x1, y1, kClear);
        erase_ = false;
    }
    void CutCircle(float cx, float cy, float r) {
        erase_ = true;
        Circle(cx, cy, r, kClear);
        erase_ = false;
    }
    void Circle(float cx, float cy, float r, const engine::Color& colour) {
        Shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, colour);
    }
    void Ring(float cx, float cy, float r, float width, const engine::Color& colour) {
        // The width straddles the radius: r 6 with width 3 covers distances 4.5 to 7.5 from the
        // centre.
        Shape([=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; }, colour);
    }
    void Polygon(std::vector<Point> points, const engine::Color& colour) {
        Shape([points = std::move(points)](float x, float y) { return PolygonDistance(points, x, y); }, colour);
    }
    // A vertical blend from `bottom` to `top` over the whole picture.
    void Gradient(const engine::Color& bottom, const engine::Color& top) {
        // Overwrites pixels instead of blending, so it has to come before any shape.
        for (int y = 0; y < height_; ++y) {
            const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
            const engine::Color c = engine::Color::Lerp(bottom, top, t);
            for (int x = 0; x < width_; ++x) pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
        }
    }

    std::shared_ptr<engine::Texture2D> Finish(const std::string& name) const {
        auto texture = engine::Texture2D::Create(width_, height_);
        texture->SetName(name);
        // Clamping keeps bilinear filtering from blending opposite edges of the picture.
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        texture->filterMode = engine::FilterMode::Bilinear;
        texture->SetPixels(pixels_);
        texture->Apply(false);
        return texture;
    }

private:
    // Source-over blending with colours not premultiplied by alpha, hence the division by the
    // resulting alpha. White at half cover over a clear pixel gives alpha 0.5 and stays pure
    // white, without a dark fringe.
    static void Over(engine::Color& under, const engine::Color& colour, float cover) {
        const float a = colour.a * cover;
        const float out = a + under.a * (1 - a);
        // Nothing visible results, and mix would divide by zero.
        if (out <= 0) return;
        auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / out; };
        under = engine::Color(mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), out);
    }
    // Measures from a box shrunk by radius, then subtracts radius to round the corners. The first
    // term counts outside the shrunk box, the second inside it. With half sizes 10 and radius 2,
    // the point (12, 0) gives 4 + 0 - 2 = 2, and the centre gives 0 - 8 - 2 = -10.
    static float BoxDistance(float px, float py, float hx, float hy, float radius) {
        const float qx = std::fabs(px) - (hx - radius), qy = std::fabs(py) - (hy - radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    }
    // Distance to the outline, negative inside (even-odd rule).
    static float PolygonDistance(const std::vector<Point>& p, float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // Starting j at the last point includes the closing edge, so callers need not repeat the
        // first point. With no points the loop is skipped and the large distance covers nothing.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const Point a = p[j], b = p[i];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float len2 = ex * ex + ey * ey;
            // Projects the point onto the edge and clamps to its ends; a zero-length edge uses its
            // start and avoids dividing by zero.
            const float t = len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - (a.x + ex * t), y - (a.y + ey * t)));
            // Counts edges crossed by a ray to the right. The uneven comparison counts a vertex
            // shared by two edges properly, and it skips horizontal edges, so ey is not zero in
            // the division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    }

    static constexpr engine::Color kClear{0, 0, 0, 0};
    int width_, height_;
    std::vector<engine::Color> pixels_;
    bool erase_ = false;
};

const engine::Color kWhite = engine::Color::white();

// Weapons face right in a 128 x 48 picture: stock or handle on the left, muzzle on the right.
constexpr int kWeaponWidth = 128, kWeaponHeight = 48;

// Ends at x 30, where the bodies of the weapons that use it begin.
void Stock(Canvas& c) { c.Polygon({{4, 15}, {30, 21}, {30, 32}, {4, 34}}, kWhite); }
// x is the left end of the top edge; the grip slants back to the left as it goes down.
void Grip(Canvas& c, float x) { c.Polygon({{x, 22}, {x + 10, 22}, {x + 6, 8}, {x - 3, 9}}, kWhite); }

// Pieces may overlap freely because they share one opaque white. Cuts are the exception: they
// remove what is already drawn, so their place in the order matters. A value outside the
// enumeration leaves the picture clear.
void DrawWeapon(Canvas& c, GunType type) {
    switch (type) {
        case GunType::Shotgun:
            Stock(c);
            c.Box(30, 21, 72, 30, kWhite, 1.5f);
            Grip(c, 36);
            c.Box(72, 26, 124, 30, kWhite);   // the barrel
            c.Box(78, 19, 104, 26, kWhite, 2);  // the pump under it
            break;
        case GunType::Machinegun:
            Stock(c);
            c.Box(30, 21, 86, 34, kWhite, 1.5f);
            c.Box(40, 34, 72, 37, kWhite);      // the rail
            c.Box(86, 27, 120, 31, kWhite);     // the barrel
            c.Box(110, 31, 114, 36, kWhite);    // the front sight
            c.Polygon({{58, 21}, {69, 21}, {74, 6}, {63, 4}}, kWhite);  // the curved magazine
            Grip(c, 38);
            break;
        case GunType::Sniper:
            c.Polygon({{2, 14}, {26, 20}, {30, 31}, {2, 33}}, kWhite);
            c.Box(26, 21, 82, 31, kWhite, 1.5f);
            c.Box(82, 26, 126, 29, kWhite);     // the long barrel
            c.Box(40, 34, 74, 42, kWhite, 4);   // the scope
            c.Box(48, 31, 52, 35, kWhite);
            c.Box(64, 31, 68, 35, kWhite);
            c.Box(56, 13, 64, 21, kWhite);      // the magazine
            Grip(c, 32);
            break;
        case GunType::Pistol:
            c.Box(34, 26, 96, 39, kWhite, 2);   // the slide
            c.Polygon({{38, 26}, {54, 26}, {50, 5}, {33, 7}}, kWhite);  // the grip
            c.Ring(60, 22, 6, 3, kWhite);       // the trigger guard
            break;
        case GunType::Burst:
            Stock(c);
            c.Box(30, 21, 92, 33, kWhite, 1.5f);
            c.Box(44, 33, 70, 41, kWhite, 2);   // the carry handle
            // Must follow the handle, or there would be nothing to open up.
            c.CutBox(48, 35, 66, 38);
            c.Box(92, 26, 116, 30, kWhite);
            c.Box(60, 8, 70, 21, kWhite);       // the straight magazine
            c.Box(84, 12, 90, 21, kWhite, 1);   // the fore grip
            Grip(c, 38);
            break;
        case GunType::Grenade:
            c.Circle(64, 20, 15, kWhite);
            c.Box(57, 33, 71, 40, kWhite, 2);   // the fuse
            c.Polygon({{70, 40}, {74, 40}, {82, 14}, {78, 13}}, kWhite);  // the lever
            c.Ring(52, 40, 4, 2, kWhite);       // the pin's ring
            break;
        case GunType::Knife:
            c.Box(8, 22, 40, 32, kWhite, 4);    // the handle
            c.Box(40, 16, 46, 38, kWhite, 1);   // the guard
            c.Polygon({{46, 22}, {104, 22}, {124, 30}, {112, 33}, {46, 33}}, kWhite);  // the blade
            break;
        case GunType::Launcher:
            Stock(c);
            c.Box(30, 20, 118, 36, kWhite, 6);  // the wide tube
            c.Circle(54, 22, 11, kWhite);       // the drum
            // Goes through the tube as well as the drum, so the background shows in the middle.
            c.CutCircle(54, 22, 4);
            Grip(c, 36);
            break;
        case GunType::Aid:
            c.Box(8, 16, 12, 36, kWhite, 1);    // the plunger's end
            c.Box(12, 24, 34, 28, kWhite);      // the plunger
            c.Box(34, 12, 38, 40, kWhite, 1);   // the finger rest
            c.Box(38, 19, 96, 33, kWhite, 3);   // the barrel
            // Hollows the barrel before the dose is drawn inside it; the other way round, the cut
            // would wipe out the dose. The space from x 70 to 84 stays empty.
            c.CutBox(46, 22, 84, 30);
            c.Box(46, 23, 70, 29, kWhite);      // the dose
            c.Box(96, 25, 122, 27, kWhite);     // the needle
            break;
    }
}

// The seed modulo 360 is the hue in degrees. Callers add an offset to get a related colour: 400
// gives 40 degrees, and 400 + 180 gives 220, the opposite hue.
engine::Color Hue(std::uint32_t seed, float saturation, float value) {
    return engine::Color::HSVToRGB(static_cast<float>(seed % 360) / 360.0f, saturation, value);
}

std::uint32_t Seed(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a: the same colours for a name on every run
    // Reading bytes as unsigned keeps non-ASCII characters from being sign-extended; the product
    // wraps at 32 bits by design of the hash.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return h;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius to make five tips.
// The first angle is a quarter turn, so one tip points straight up: centre (32, 32) with outer 18
// puts it at (32, 50).
std::vector<Point> Star(float cx, float cy, float outer, float inner) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + std::cos(angle) * r, cy + std::sin(angle) * r});
    }
    return points;
}

bool Contains(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

}  // namespace

std::optional<GunType> WeaponTypeOf(const std::string& iconName) {
    if (iconName.empty()) return std::nullopt;
    // The catalogue goes first, so an icon whose name reveals nothing still gets its gun's type.
    // This match is exact, including case; without a catalogue the words below decide.
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const kx_GunInfo& gun : data->AllWeapons)
            if (gun.GunIcon == iconName || gun.GunFlatIcon == iconName) return gun.Type;
    const std::string lower = engine::ToLower(iconName);
    // A weapon word alone is not enough: "Sniper Map" gets no type here, and Draw goes on to make
    // it a map card.
    if (!Contains(lower, "icon")) return std::nullopt;
    // Checked in this order: "grenade launcher" is a launcher, "burst rifle" a burst gun.
    const std::pair<std::string_view, GunType> words[] = {
        {"launcher", GunType::Launcher}, {"burst", GunType::Burst},   {"sniper", GunType::Sniper},
        {"shotgun", GunType::Shotgun},   {"pistol", GunType::Pistol}, {"knife", GunType::Knife},
        {"grenade", GunType::Grenade},   {"molotov", GunType::Grenade}, {"adrenaline", GunType::Aid},
        {"rifle", GunType::Machinegun}};
    // The general word "rifle" is last, so "Sniper Rifle Icon" has already matched as a sniper.
    for (const auto& [word, type] : words)
        if (Contains(lower, word)) return type;
    return std::nullopt;
}

int LevelOf(const std::string& iconName) {
    constexpr std::string_view prefix = "level_";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (iconName.rfind(prefix, 0) != 0 || iconName.size() == prefix.size()) return 0;
    int level = 0;
    for (std::size_t i = prefix.size(); i < iconName.size(); ++i) {
        // The limit is tested before multiplying, so the result is at most 1000009 and cannot
        // overflow. "level_0" also returns 0 and therefore counts as no level in Draw.
        if (iconName[i] < '0' || iconName[i] > '9' || level > 100000) return 0;
        level = level * 10 + (iconName[i] - '0');
    }
    return level;
}

std::shared_ptr<engine::Texture2D> WeaponSilhouette(GunType type) {
    Canvas c(kWeaponWidth, kWeaponHeight);
    DrawWeapon(c, type);
    return c.Finish("Weapon " + std::to_string(static_cast<int>(type)));
}

std::shared_ptr<engine::Texture2D> LevelBadge(int level) {
    // Bronze, silver, gold, then platinum; one to three chevrons within a tier.
    static const std::array<engine::Color, 4> tiers = {engine::Color(0.72f, 0.45f, 0.22f, 1), engine::Color(0.7f, 0.74f, 0.8f, 1),
                                                       engine::Color(0.95f, 0.75f, 0.2f, 1), engine::Color(0.4f, 0.85f, 0.9f, 1)};
    // Levels below 1 are drawn as level 1. Level 5 gives step 4: tier 1 (silver) with 4 % 3 + 1 =
    // 2 chevrons. From level 10 the tier stays platinum with three chevrons.
    const int step = std::max(level, 1) - 1;
    const engine::Color metal = tiers[static_cast<std::size_t>(std::min(step / 3, 3))];
    const int chevrons = step / 3 >= 3 ? 3 : step % 3 + 1;
    Canvas c(64, 64);
    const std::vector<Point> shield = {{8, 56}, {56, 56}, {56, 30}, {32, 4}, {8, 30}};
    c.Polygon(shield, engine::Color(0.1f, 0.11f, 0.14f, 1));
    // The smaller metal shield on top leaves the dark one showing as a rim.
    c.Polygon({{12, 52}, {52, 52}, {52, 31}, {32, 10}, {12, 31}}, metal);
    for (int i = 0; i < chevrons; ++i) {
        // Chevrons point down and stack downwards, with their upper corners at y 44, 34 and 24.
        const float top = 44 - 10.0f * static_cast<float>(i);
        c.Polygon({{18, top}, {32, top - 8}, {46, top}, {46, top - 5}, {32, top - 13}, {18, top - 5}},
                  engine::Color(0.1f, 0.11f, 0.14f, 0.85f));
    }
    return c.Finish("level_" + std::to_string(level));
}

std::shared_ptr<engine::Texture2D> ScopeReticle() {
    // Dark around a clear lens, thin cross hairs thickening toward the rim.
    Canvas c(256, 256);
    const engine::Color dark(0, 0, 0, 0.95f);
    // The circle's distance is negated, so the outside gets filled: the centre gives 118 and stays
    // clear, while a corner gives about -62 and turns dark.
    c.Shape([](float x, float y) { return 118.0f - std::hypot(x - 128, y - 128); }, dark);
    c.Ring(128, 128, 118, 3, dark);
    c.Box(127, 8, 129, 248, dark);
    c.Box(8, 127, 248, 129, dark);
    c.Box(124, 8, 132, 60, dark);
    c.Box(124, 196, 132, 248, dark);
    c.Box(8, 124, 60, 132, dark);
    c.Box(196, 124, 248, 132, dark);
    // Drawn last so that the dot lies over the crossing hairs.
    c.Circle(128, 128, 2, engine::Color(0.9f, 0.1f, 0.1f, 1));
    return c.Finish("Scope");
}

std::shared_ptr<engine::Texture2D> MapCard(const std::string& name) {
    const std::uint32_t seed = Seed(name);
    Canvas c(128, 72);
    // The sky replaces the whole picture, so it comes first; sun, buildings, ground and road
    // follow from back to front.
    c.Gradient(Hue(seed, 0.35f, 0.85f), Hue(seed, 0.55f, 0.45f));
    c.Circle(100, 54, 7, engine::Color(1, 0.95f, 0.8f, 0.9f));
    // Buildings along the horizon, then the ground.
    float x = 0;
    // Runs until the width is filled, not for a fixed count. A building and its gap take 12 to 25
    // pixels, so at most 11 are drawn; Shape visits only canvas pixels, which clips the last one.
    for (int i = 0; x < 128; ++i) {
        // The shift stays below 24, within the 32-bit range, and the multiplied index varies the
        // buildings even where shifted bits repeat.
        const std::uint32_t r = (seed >> (i % 24)) ^ static_cast<std::uint32_t>(i * 2654435761u);
        const float w = 10 + static_cast<float>(r % 14), h = 12 + static_cast<float>((r >> 5) % 26);
        // Buildings start at y 20 and the ground reaches 22, so the overlap hides their lower
        // edges.
        c.Box(x, 20, x + w, 20 + h, Hue(seed + 180, 0.25f, 0.25f + 0.1f * static_cast<float>(i % 3)));
        x += w + 2;
    }
    c.Box(0, 0, 128, 22, Hue(seed + 90, 0.4f, 0.35f));
    // Narrows from 48 pixels at the bottom to 8 at the horizon for depth.
    c.Polygon({{40, 0}, {88, 0}, {68, 22}, {60, 22}}, engine::Color(0.2f, 0.2f, 0.22f, 1));  // the road
    return c.Finish(name);
}

std::shared_ptr<engine::Texture2D> Emblem(const std::string& name) {
    const std::uint32_t seed = Seed(name);
    Canvas c(64, 64);
    c.Circle(32, 32, 30, engine::Color(0.1f, 0.11f, 0.14f, 1));
    c.Circle(32, 32, 26, Hue(seed, 0.65f, 0.8f));
    // The star's hue is offset by 150 degrees to stand out from the disc.
    c.Polygon(Star(32, 32, 18, 8), Hue(seed + 150, 0.3f, 1.0f));
    return c.Finish(name);
}

std::shared_ptr<engine::Texture2D> Draw(const std::string& iconName) {
    if (iconName.empty()) return nullptr;
    // Weapons are tried before the words below, so "Sniper Scope Icon" gives a rifle silhouette,
    // not a reticle.
    if (const auto type = WeaponTypeOf(iconName)) return WeaponSilhouette(*type);
    if (const int level = LevelOf(iconName)) return LevelBadge(level);
    const std::string lower = engine::ToLower(iconName);
    if (Contains(lower, "scope")) return ScopeReticle();
    // Only the test uses lower case; the original name is passed on, so names differing in case
    // can get different colours.
    if (Contains(lower, "preview") || Contains(lower, "map") || Contains(lower, "card")) return MapCard(iconName);
    return Emblem(iconName);
}

}  // namespace Vantor::HudIconArt
