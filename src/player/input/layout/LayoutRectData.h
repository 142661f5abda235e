#pragma once
// The placement of one customisable control and the stored arrangement of
// all of them (the touch layout) under one setup key.

#include <optional>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor::Addon::LayoutCustomizer {

class kx_ModifiableLayout;

struct LayoutVector2 {
    float x = 0, y = 0;
    LayoutVector2() = default;
    LayoutVector2(engine::Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: a plain copy of the engine's vector
    operator engine::Vector2() const { return {x, y}; }
    VANTOR_FIELDS(LayoutVector2, x, y)
};

struct LayoutVector3 {
    float x = 0, y = 0, z = 0;
    LayoutVector3() = default;
    LayoutVector3(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
    operator engine::Vector3() const { return {x, y, z}; }
    VANTOR_FIELDS(LayoutVector3, x, y, z)
};

class LayoutRectData {
public:
    LayoutVector2 AnchorPosition, SizeDelta, AnchorMin, AnchorMax, Pivot;
    LayoutVector3 Rotation;                    // world Euler angles, degrees
    LayoutVector3 Scale{engine::Vector3{1, 1, 1}};  // local scale
    float Opacity = 1;

    LayoutRectData() = default;
    explicit LayoutRectData(const engine::ui::RectTransform* rect) { Fetch(rect); }

    // Everything but the opacity, from or onto a rectangle (nothing for none).
    void Fetch(const engine::ui::RectTransform* rect);
    void Apply(engine::ui::RectTransform* rect) const;

    VANTOR_FIELDS(LayoutRectData, AnchorPosition, SizeDelta, AnchorMin, AnchorMax, Pivot, Rotation, Scale, Opacity)
};

class LayoutSetupData {
public:
    struct LayoutData {
        std::string Key;
        LayoutRectData Data;
        VANTOR_FIELDS(LayoutData, Key, Data)
    };
    std::vector<LayoutData> Layouts;

    // The data of the first entry with that key, or none.
    const LayoutRectData* GetDataFor(const std::string& layoutKey) const;
    // Appends the control's key and current data; a key already present is
    // logged and nothing is added.
    bool AddData(kx_ModifiableLayout& control);

    // The preference key: product name + ".layoutsetup." + setup key.
    static std::string StoreKey(const std::string& setupKey);
    static void SaveFor(const std::string& setupKey, const LayoutSetupData& data);
    // The stored setup, or none when nothing is stored or the stored text does
    // not parse (logged; the text stays stored until the next save).
    static std::optional<LayoutSetupData> LoadSetup(const std::string& setupKey);
    static std::optional<LayoutSetupData> LoadSetupFromJson(const std::string& json);

    VANTOR_FIELDS(LayoutSetupData, Layouts)
};

}  // namespace Vantor::Addon::LayoutCustomizer
