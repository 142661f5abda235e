// Reading animator controllers from JSON data.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationService.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Turns parsed JSON into parts of a controller and reports what it can't use through Warn, naming
// the source. A bad field falls back to a default and a bad entry is skipped, so one mistake
// doesn't lose the rest. The methods are const, so FromJson can use one Reader for the whole
// document.
struct Reader {
    std::string source;

    void Warn(const std::string& what) const { Debug::LogWarning("Animator controller '" + source + "': " + what); }

    // A missing field and an explicit null both give the fallback silently; a value nlohmann can't
    // convert gives it with a warning. Numbers convert among themselves without one, so 2.7 read
    // as an int becomes 2.
    template <class T>
    T Get(const json& j, const char* key, T fallback) const {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return fallback;
        try {
            return it->get<T>();
        } catch (const json::exception&) {
            Warn(std::string("field '") + key + "' has the wrong type; default used");
            return fallback;
        }
    }

    // The pointer leads into the parsed document, so it is valid only while that document lives
    // unchanged. A missing key gives null quietly, while a value of another type, even an explicit
    // null, also logs a warning.
    const json* Array(const json& j, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Warn(std::string("field '") + key + "' is not a list; ignored");
            return nullptr;
        }
        return &*it;
    }

    std::optional<AnimatorControllerParameterType> ParamType(const std::string& t) const {
        if (t == "float" || t == "Float") return AnimatorControllerParameterType::Float;
        if (t == "int" || t == "Int" || t == "integer") return AnimatorControllerParameterType::Int;
        if (t == "bool" || t == "Bool") return AnimatorControllerParameterType::Bool;
        if (t == "trigger" || t == "Trigger") return AnimatorControllerParameterType::Trigger;
        return std::nullopt;
    }

    std::optional<AnimatorConditionMode> Mode(const std::string& m) const {
        static const std::map<std::string, AnimatorConditionMode> kModes = {
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
        auto it = kModes.find(m);
        if (it == kModes.end()) return std::nullopt;
        return it->second;
    }

    std::shared_ptr<AnimationClip> Clip(const json& j) const {
        auto clip = AnimationClip::Create(Get<std::string>(j, "name", ""), Get<float>(j, "length", 1.0f),
                                          Get<bool>(j, "loop", false));
        // The velocity is taken only from a list of exactly three numbers. Something like [0, 1]
        // is passed over without a warning and leaves the clip's own value.
        if (const json* v = Array(j, "rootVelocity");
            v && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number())
            clip->rootVelocity = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        clip->rootAngularSpeed = Get<float>(j, "rootAngularSpeed", 0.0f);
        if (const json* events = Array(j, "events")) {
            for (const json& e : *events) {
                if (!e.is_object() || Get<std::string>(e, "function", "").empty()) {
                    Warn("event without a function in clip '" + clip->name() + "' skipped");
                    continue;
                }
                clip->AddEvent({Get<float>(e, "time", 0.0f), Get<std::string>(e, "function", ""), Get<int>(e, "int", 0),
                                Get<float>(e, "float", 0.0f), Get<std::string>(e, "string", "")});
            }
        }
        return clip;
    }

    // Fills t from j and returns false when the target is unknown, in which case the caller must
    // drop t. The target is stored as an index into the layer's states, so those must already be
    // in place.
    bool Transition(const json& j, const AnimatorControllerLayer& layer, AnimatorStateTransition& t) const {
        const std::string to = Get<std::string>(j, "to", "");
        t.destinationState = layer.FindState(to);
        if (t.destinationState < 0) {
            Warn("transition to unknown state '" + to + "' in layer '" + layer.name + "' skipped");
            return false;
        }
        t.hasExitTime = Get<bool>(j, "hasExitTime", false);
        t.exitTime = Get<float>(j, "exitTime", 0.75f);
        // Without fixedDuration, StepLayer multiplies this by the length of the source state, so
        // the default 0.25 on a 2 second state blends for 0.5 seconds.
        t.duration = Get<float>(j, "duration", 0.25f);
        t.hasFixedDuration = Get<bool>(j, "fixedDuration", false);
        t.offset = Get<float>(j, "offset", 0.0f);
        t.canTransitionToSelf = Get<bool>(j, "canTransitionToSelf", true);
        t.name = Get<std::string>(j, "name", "");
        if (const json* conditions = Array(j, "conditions")) {
            for (const json& c : *conditions) {
                auto mode = c.is_object() ? Mode(Get<std::string>(c, "mode", "If")) : std::nullopt;
                if (!mode) {
                    // Just the condition is dropped; the transition stays with the others. If none
                    // remain and hasExitTime is false, StepLayer never takes it.
                    Warn("condition with an unknown mode skipped");
                    continue;
                }
                t.AddCondition(*mode, Get<float>(c, "threshold", 0.0f), Get<std::string>(c, "parameter", ""));
            }
        }
        return true;
    }

    void Layer(const json& j, const std::map<std::string, std::shared_ptr<AnimationClip>>& clips,
               AnimatorController& controller) const {
        AnimatorControllerLayer& layer = controller.AddLayer(Get<std::string>(j, "name", "Base Layer"));
        // AddLayer has already counted the new layer, so a size of 1 means this is the base layer,
        // whose "weight" field is ignored.
        if (controller.layers().size() > 1) layer.defaultWeight = Get<float>(j, "weight", 0.0f);
        layer.ikPass = Get<bool>(j, "ikPass", false);
        if (Get<std::string>(j, "blending", "override") == "additive") layer.blendingMode = AnimatorLayerBlendingMode::Additive;
        const json* states = Array(j, "states");
        if (!states) return;
        // States first, so that transitions can name any of them.
        std::vector<const json*> stateJson;
        for (const json& s : *states) {
            const std::string name = s.is_object() ? Get<std::string>(s, "name", "") : "";
            // The first state of a given name wins. Transitions find their target by name, so a
            // second one could not be told apart.
            if (name.empty() || layer.FindState(name) >= 0) {
                Warn("state without a name, or named twice, skipped in layer '" + layer.name + "'");
                continue;
            }
            std::shared_ptr<AnimationClip> clip;
            if (s.contains("clip")) {
                auto it = clips.find(Get<std::string>(s, "clip", ""));
                if (it == clips.end()) Warn("state '" + name + "' plays an unknown clip; it plays an empty one");
                else clip = it->second;
            }
            // A state can have timing without a known clip: {"name": "Wait", "length": 2} gets a 2
            // second clip called Wait, to which no events are added.
            if (!clip && s.contains("length")) clip = AnimationClip::Create(name, Get<float>(s, "length", 1.0f), false);
            AnimatorState& state = layer.AddState(name, clip);
            // Passing state.loop as the fallback keeps the value AddState left there when the
            // field is absent.
            state.loop = Get<bool>(s, "loop", state.loop);
            state.speed = Get<float>(s, "speed", 1.0f);
            state.speedParameter = Get<std::string>(s, "speedParameter", "");
            state.tag = Get<std::string>(s, "tag", "");
            state.cycleOffset = Get<float>(s, "cycleOffset", 0.0f);
            if (const json* behaviours = Array(s, "behaviours")) {
                for (const json& b : *behaviours) {
                    const std::string bn = b.is_string() ? b.get<std::string>() : "";
                    // What is stored is the factory, not an instance; Animator::CallBehaviours
                    // creates the instances when the state first needs them.
                    if (auto factory = StateMachineBehaviour::Find(bn)) state.behaviours.push_back(factory);
                    else Warn("state '" + name + "' names an unknown behaviour '" + bn + "'");
                }
            }
            // Only accepted states are pushed, which keeps stateJson in step with layer.states: if
            // the second of three entries is skipped, index 1 means the third entry in both.
            stateJson.push_back(&s);
        }
        for (std::size_t i = 0; i < stateJson.size(); ++i) {
            if (const json* ts = Array(*stateJson[i], "transitions")) {
                for (const json& tj : *ts) {
                    AnimatorStateTransition t;
                    if (tj.is_object() && Transition(tj, layer, t)) layer.states[i].transitions.push_back(std::move(t));
                }
            }
        }
        if (const json* any = Array(j, "anyState")) {
            for (const json& tj : *any) {
                AnimatorStateTransition t;
                if (tj.is_object() && Transition(tj, layer, t)) layer.anyStateTransitions.push_back(std::move(t));
            }
        }
        const std::string def = Get<std::string>(j, "defaultState", "");
        if (!def.empty()) {
            // An unknown name falls back to index 0, while an absent field leaves the value the
            // layer was created with.
            const int d = layer.FindState(def);
            if (d < 0) Warn("unknown default state '" + def + "'; the first state is used");
            layer.defaultState = d < 0 ? 0 : d;
        }
    }
};

}  // namespace

// Builds the controller in the order parameters, clips, layers. Clips must come before layers
// because a state looks its clip up in the map by name. Text that isn't a JSON object gives null;
// smaller errors give warnings and a usable controller.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string_view sourceName) {
    Reader r{std::string(sourceName)};
    // The final false turns exceptions off, so malformed text comes back as a discarded value,
    // which the next line tests.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Animator controller '" + r.source + "' is not a JSON object; not loaded");
        return nullptr;
    }
    auto controller = Create(r.Get<std::string>(doc, "name", r.source));
    if (const json* params = r.Array(doc, "parameters")) {
        for (const json& p : *params) {
            const std::string name = p.is_object() ? r.Get<std::string>(p, "name", "") : "";
            auto type = p.is_object() ? r.ParamType(r.Get<std::string>(p, "type", "float")) : std::nullopt;
            if (name.empty() || !type) {
                r.Warn("parameter without a name or with an unknown type skipped");
                continue;
            }
            AnimatorControllerParameter& param = controller->AddParameter(name, *type);
            switch (*type) {
                case AnimatorControllerParameterType::Float: param.defaultFloat = r.Get<float>(p, "default", 0.0f); break;
                case AnimatorControllerParameterType::Int: param.defaultInt = r.Get<int>(p, "default", 0); break;
                // Bool and Trigger share this branch, so a trigger can also carry a default of
                // true.
                default: param.defaultBool = r.Get<bool>(p, "default", false); break;
            }
        }
    }
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    if (const json* cs = r.Array(doc, "clips")) {
        for (const json& c : *cs) {
            if (!c.is_object() || r.Get<std::string>(c, "name", "").empty()) {
                r.Warn("clip without a name skipped");
                continue;
            }
            auto clip = r.Clip(c);
            // A repeated clip name replaces the earlier clip, the reverse of states, where the
            // first one stays.
            clips[clip->name()] = clip;
        }
    }
    if (const json* layers = r.Array(doc, "layers")) {
        for (const json& l : *layers) {
            if (l.is_object()) r.Layer(l, clips, *controller);
            else r.Warn("layer that is not an object skipped");
        }
    }
    // Gives the controller at least one layer even when the list is missing or has no usable
    // entry.
    if (controller->layers().empty()) controller->AddLayer("Base Layer");
    return controller;
}

// Returns the cached controller if the service has one, otherwise reads the asset file, parses it
// and caches the result. Callers get a pointer to const because the same controller can be handed
// out again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    AnimationService& service = AnimationService::Get();
    if (auto cached = service.FindController(name)) return cached;
    const std::filesystem::path path = Assets::PathOf(name);
    if (path.empty()) {
        Debug::LogError("Animator controller name '" + std::string(name) + "' is not a valid asset name");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Animator controller '" + std::string(name) + "' not found at '" + path.string() + "'");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::shared_ptr<const AnimatorController> controller = FromJson(text.str(), name);
    // Failures are not cached, so a later Load of the same name tries the file again.
    if (controller) service.CacheController(std::string(name), controller);
    return controller;
}

}  // namespace engine
