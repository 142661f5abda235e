/*
 * Stores shader parameters in one ordered map per value type, so the same property name can hold
 * both a colour and a float. Setters insert or overwrite, while getters look up and fall back to a
 * default without adding an entry. A texture, its offset and its scale share one slot per name:
 * setters reach it through Slot, which creates it, and getters through FindSlot, which does not.
 * Copying a material duplicates the maps but shares the textures they point to.
 */
#include "platform/render/Material.h"

#include <cstdint>

namespace engine {

// Bytes are read as unsigned char because a signed 0xFF would widen to 0xFFFFFFFF and flip the
// high bits of the hash. The multiplication wraps modulo 2^32, and the id can come out negative.
int Shader::PropertyToID(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// The name is copied before the argument is moved into shader_. This relies on name_ being
// declared before shader_ in the class.
Material::Material(std::string shaderName) : name_(shaderName), shader_(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->name_ = source.name_ + " (Instance)";
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) || floats_.count(name) || ints_.count(name) || vectors_.count(name) ||
           textures_.count(name);
}

void Material::SetColor(std::string_view name, const Color& value) { colors_.insert_or_assign(std::string(name), value); }

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetInt(std::string_view name, int value) { ints_.insert_or_assign(std::string(name), value); }

int Material::GetInt(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    vectors_.insert_or_assign(std::string(name), value);
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

// Setting just an offset or a scale leaves a slot with a null texture, which HasProperty and
// GetTexturePropertyNames still report.
Material::TextureSlot& Material::Slot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Slot(name).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const TextureSlot* s = FindSlot(name);
    return s ? s->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) { Slot(name).offset = offset; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* s = FindSlot(name);
    return s ? s->offset : Vector2{0.0f, 0.0f};
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) { Slot(name).scale = scale; }

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* s = FindSlot(name);
    return s ? s->scale : Vector2{1.0f, 1.0f};
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> out;
    for (const auto& [name, slot] : textures_) out.push_back(name);
    return out;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

// The whole-object assignment also replaces the shader name, render queue and keywords, so the
// name is saved first and put back afterwards.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    std::string keep = name_;
    *this = other;
    name_ = std::move(keep);
}

}  // namespace engine
