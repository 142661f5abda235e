/*
 * Lays a strip of degree markers and target icons along one axis according to where the registered
 * view faces. OnEnable puts this object's handlers into the shared callback slots and starts Run,
 * which calls UpdateCompass once a frame. Marks arrive through OnMark, which builds the icon, and
 * stay listed until OnDestroyMark removes them or a pass finds their target gone. Bearing, markers
 * and icons are refreshed in the same pass, and none of them changes until a view is set.
 */
#include "match/hud/compass/kx_Compass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::Compass {

// Empty until a compass on this thread is enabled; a mark or view sent before that is dropped,
// since the senders call only a filled slot.
thread_local std::function<void(std::shared_ptr<CompassMark>)> CompassMarkEvent::CompassMarkAction;
thread_local std::function<void(engine::Transform*)> CompassMarkEvent::ChangeCompassCameraAction;
thread_local std::function<void(engine::Transform*)> CompassMarkEvent::ActionDestroyMark;
thread_local std::function<void(engine::Transform*, bool)> CompassMarkEvent::ActionShowMark;

namespace {
constexpr float kRadToDeg = 57.29578f;

// Changes one coordinate and keeps the other, so the layout's placement across the bar survives.
void SetAlong(engine::ui::RectTransform* rect, kx_Compass::CompassType type, float value) {
    engine::Vector2 at = rect->anchoredPosition();
    if (type == kx_Compass::CompassType::Horizontal) at.x = value;
    else at.y = value;
    rect->SetAnchoredPosition(at);
}
}  // namespace

void kx_Compass::Awake() {
    Alphas.clear();
    for (const auto& marker : UIDregres) {
        engine::ui::RectTransform* rect = marker.get();
        // A missing marker still gets a null entry, which keeps Alphas index for index with
        // UIDregres.
        Alphas.emplace_back(rect ? rect->GetComponent<engine::ui::CanvasGroup>() : nullptr);
    }
}

void kx_Compass::OnEnable() {
    // Each slot holds one function, so a compass enabled later on the same thread takes the events
    // over.
    CompassMarkEvent::CompassMarkAction = [this](std::shared_ptr<CompassMark> mark) { OnMark(std::move(mark)); };
    CompassMarkEvent::ChangeCompassCameraAction = [this](engine::Transform* view) { OnChangeCamera(view); };
    CompassMarkEvent::ActionDestroyMark = [this](engine::Transform* target) { OnDestroyMark(target); };
    CompassMarkEvent::ActionShowMark = [this](engine::Transform* target, bool show) { OnShowMark(target, show); };
    StartCoroutine(Run(), "Run");
}

void kx_Compass::OnDisable() {
    // The handlers hold a bare pointer to this object, so they must not outlast its enabled time.
    CompassMarkEvent::CompassMarkAction = nullptr;
    CompassMarkEvent::ChangeCompassCameraAction = nullptr;
    CompassMarkEvent::ActionDestroyMark = nullptr;
    CompassMarkEvent::ActionShowMark = nullptr;
}

engine::Routine kx_Compass::Run() {
    while (true) {
        UpdateCompass();
        co_await engine::NextFrame();
    }
}

// The result points into Marks' own storage and holds only until that vector changes. A null
// target matches nothing.
std::shared_ptr<CompassMark>* kx_Compass::Find(const engine::Transform* target) {
    for (auto& mark : Marks)
        if (mark && mark->Target && mark->Target.get() == target) return &mark;
    return nullptr;
}

void kx_Compass::OnMark(std::shared_ptr<CompassMark> mark) {
    if (!mark || MarkPrefab.empty() || !Panel) return;
    // The first mark of a target wins; a second one is ignored and gets no icon.
    if (Find(mark->Target.get())) return;
    engine::GameObject* icon = engine::Templates::Instantiate(MarkPrefab, Panel.get(), false);
    if (!icon) return;
    if (auto* image = icon->GetComponentInChildren<engine::ui::Image>(true)) {
        if (mark->Icon) image->SetSprite(mark->Icon);  // else the template's own mark
        image->SetColor(mark->IconColor);
    }
    mark->MarkUI = engine::ui::RectTransform::Of(icon);
    mark->Alpha = icon->GetComponentInChildren<engine::ui::CanvasGroup>(true);
    // Moving empties the local pointer, so the icon's parts have to be stored in the mark before
    // this.
    Marks.push_back(std::move(mark));
}

void kx_Compass::OnDestroyMark(engine::Transform* target) {
    std::shared_ptr<CompassMark>* mark = Find(target);
    if (!mark) {
        engine::Debug::Log("This target: " + (target ? target->gameObject()->name() : std::string("null")) +
                           " doesn't have a mark.");
        return;
    }
    if (engine::ui::RectTransform* ui = (*mark)->MarkUI.get()) engine::Destroy(ui->gameObject());
    // The entry's distance from the start of the vector is its index. The icon is destroyed first
    // because erasing ends the use of this pointer.
    Marks.erase(Marks.begin() + (mark - Marks.data()));
}

void kx_Compass::OnShowMark(engine::Transform* target, bool show) {
    std::shared_ptr<CompassMark>* mark = Find(target);
    if (!mark) {
        engine::Debug::Log("This target: " + (target ? target->gameObject()->name() : std::string("null")) +
                           " doesn't have a mark.");
        return;
    }
    // The icon's active state is the only record of being hidden; UpdateCompass reads it and
    // leaves hidden icons where they are.
    if (engine::ui::RectTransform* ui = (*mark)->MarkUI.get()) ui->gameObject()->SetActive(show);
}

void kx_Compass::ShowMark(bool show, engine::Transform* target) {
    std::shared_ptr<CompassMark>* mark = Find(target);
    if (!mark) {
        engine::Debug::Log("This transform doesn't have any mark created.");
        return;
    }
    if (engine::ui::RectTransform* ui = (*mark)->MarkUI.get()) ui->gameObject()->SetActive(show);
}

// The first half counts up from 0, the rest down from one step below it. With n = 8 the step is
// 45: markers 0 to 4 give 0 to 180, markers 5, 6 and 7 give -45, -90 and -135. The step is a whole
// number, so n = 7 gives 51.
int kx_Compass::MarkerDegrees(int i, int n) {
    if (n <= 0) return 0;
    const int step = 360 / n;
    return i <= n / 2 ? i * step : -(i - n / 2) * step;
}

void kx_Compass::UpdateCompass() {
    engine::Transform* view = CameraView.get();
    if (!view) return;
    const int rate = std::max(UpdateRate, 1);
    // The counter starts at -1, so the first pass with a view works at once and then every rate-th
    // one. The lower limit of 1 on the rate prevents a remainder by zero.
    currentFrame = (currentFrame + 1) % rate;
    if (currentFrame != 0) return;

    const engine::Vector3 forward = view->forward();
    cameraAngle = forward;
    // Height is dropped so that pitch does not alter the bearing. A view straight up or down
    // leaves no length to divide by and reads as 0.
    engine::Vector3 flat{forward.x, 0, forward.z};
    const float length = flat.magnitude();
    float angle = 0;
    if (length > 0.00001f) {
        flat = flat / length;
        const engine::Vector3 far = FarForward.normalized();
        // Rounding can push the product of two unit vectors just past 1, where acos gives no
        // number.
        const float dot = std::clamp(engine::Vector3::Dot(flat, far), -1.0f, 1.0f);
        // acos covers only 0 to 180. With north along +z, east and west both give 90 here, and the
        // cross product then turns west into 270.
        angle = std::acos(dot) * kRadToDeg;
        // The other side of north: the cross product points down.
        if (engine::Vector3::Cross(far, flat).y < 0) angle = 360 - angle;
    }
    angle_ = angle;
    // shownAngle_ starts at -1, which no bearing takes, so the first pass writes. Comparing the
    // text as well restores a label changed elsewhere.
    if (engine::ui::Text* text = DegreeText.get()) {
        // The same bearing on a text that still shows it is not written (and formatted) again.
        if (angle_ != shownAngle_ || text->text() != shownDegrees_) {
            shownDegrees_ = engine::Format("{0:F0}", angle_);
            shownAngle_ = angle_;
            text->SetText(shownDegrees_);
        }
    }

    const int n = static_cast<int>(UIDregres.size());
    // Degrees from the centre at which the fade input reaches 0. The default 0.5 gives 90, so at
    // bearing 0 the 45 marker evaluates the curve at 0.5.
    const float range = (1 - FadeAmount) * 180;
    for (int i = 0; i < n; ++i) {
        engine::ui::RectTransform* marker = UIDregres[static_cast<std::size_t>(i)].get();
        if (!marker) continue;
        float offset = static_cast<float>(MarkerDegrees(i, n)) - angle_;
        bool raised = false;
        // Takes the short way round: marker 45 at bearing 350 is -305 off, which becomes 55.
        if (offset > 180) offset -= 360;
        else if (offset < -180) {
            offset += 360;
            raised = true;
        }
        if (FadeEdges && static_cast<std::size_t>(i) < Alphas.size())
            if (engine::ui::CanvasGroup* group = Alphas[static_cast<std::size_t>(i)].get())
                group->alpha = FadeCurve.Evaluate(raised ? 1 - offset / range : 1 - std::fabs(offset) / range);
        // Space is the distance per degree: at the default 2, an offset of 45 lands 90 from the
        // centre.
        SetAlong(marker, m_CompassType, Space * offset);
    }

    // Must precede the loop, which reads each target's position without checking it.
    Marks.erase(std::remove_if(Marks.begin(), Marks.end(), [](const auto& m) { return !m || !m->Target; }), Marks.end());
    for (const auto& mark : Marks) {
        engine::ui::RectTransform* ui = mark->MarkUI.get();
        if (!ui || !ui->gameObject()->activeSelf()) continue;
        engine::Vector3 d = mark->Target.get()->position() - view->position();
        d.y = 0;
        const float dl = d.magnitude();
        d = dl < 0.00001f ? engine::Vector3::zero() : d / dl;
        // Gives 0 ahead, 90 at the side and 180 behind for a level view. In between it follows the
        // cosine, not the angle: 60 degrees off gives 45.
        float v = (1 - engine::Vector3::Dot(d, forward)) * 90;
        if (FadeEdges)
            if (engine::ui::CanvasGroup* group = mark->Alpha.get()) group->alpha = FadeCurve.Evaluate(1 - v / range);
        // Negative means the target lies to the left. The sign comes after the fade, which needs
        // the bare distance from the centre.
        if (d.x * forward.z - d.z * forward.x < 0) v = -v;
        SetAlong(ui, m_CompassType, Space * v);
    }
}

}  // namespace Vantor::Addon::Compass
