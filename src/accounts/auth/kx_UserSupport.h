#pragma once
// The player's support window of the sign-in scene: a slide-in panel to write one ticket, read
// the staff's reply and close the ticket. Requests carry the signed-in session; the backend
// keeps one open ticket an account.

#include <string>
#include <vector>

#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Vantor {
class kx_Signwell;
}

namespace Vantor::Signwell {

class kx_UserSupport : public kx_SignwellBase {
public:
    static constexpr const char* kAwaiting = "AWAITING FOR REPLY...";

    float WindowSize = 141;
    float ShowSpeed = 100;
    std::vector<engine::Ref<engine::Behaviour>> disableOnOpen;
    engine::Ref<engine::GameObject> LoginBlock;
    engine::Ref<engine::GameObject> ReplyWindow;
    engine::Ref<engine::ui::InputField> TitleInput, ContentInput;
    engine::Ref<engine::ui::Button> SummitButton, CloseButton;
    engine::Ref<engine::ui::Text> MessageText, ReplyText;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::ui::RectTransform> WindowTransform;
    engine::Ref<kx_Signwell> Signwell;
    bool sending = false;
    int PendingReplyID = 0;
    bool ShowWindow = false;

    void OnLogin();
    void OnLogOut();
    void Show();
    void CheckTexts();
    void Send();
    void CheckTickets();
    void CloseTicket();

    // The replies, as they arrive.
    void OnSubmitReply(const std::string& typed, const SignwellResult& result);
    void OnCheckReply(const SignwellResult& result);
    void OnCloseReply(const SignwellResult& result);

    void Start() override;

private:
    engine::Routine Slide(float target);
    SignwellForm PlayerForm(int type) const;
    void Post(SignwellForm form, std::function<void(kx_UserSupport&, const SignwellResult&)> onReply);
    void Done();
    engine::Coroutine slide_;
};

}  // namespace Vantor::Signwell
