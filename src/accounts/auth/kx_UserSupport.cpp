/*
 * Lets a signed-in player submit a support ticket, look up its answer and close it. Each request
 * starts from PlayerForm, whose type is 1 to submit, 2 to check and 5 to close, and goes through
 * Post, which holds the sending flag until the reply has been handled. A check runs on login and
 * fills the reply window along with PendingReplyID, the id that CloseTicket sends. The window
 * itself slides in and out independently of the requests.
 */
#include "accounts/auth/kx_UserSupport.h"

#include "accounts/admin/kx_SupportTicketManager.h"
#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/text/NumberParse.h"
#include "platform/text/Split.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vantor::Signwell {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void Pressable(const engine::Ref<engine::ui::Button>& button, bool pressable) {
    if (button) button->SetInteractable(pressable);
}
// Counts UTF-8 characters, not bytes, by skipping continuation bytes. The letter é is stored as C3
// A9: C3 is counted, A9 masks to 80 and is not. A missing field counts as empty.
std::size_t Characters(const engine::Ref<engine::ui::InputField>& input) {
    if (!input) return 0;
    std::size_t count = 0;
    for (unsigned char c : input->text())
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
}  // namespace

void kx_UserSupport::Start() {
    if (!Signwell) Signwell = engine::FindObjectOfType<kx_Signwell>(true);
    SetShown(LoginBlock, true);
    SetShown(ReplyWindow, false);
    SetShown(Loading, false);
    Pressable(SummitButton, false);
    Pressable(CloseButton, false);
    // Covers a player who was already signed in before this object started.
    if (kx_DataBase::IsUserLogged()) OnLogin();
}

void kx_UserSupport::OnLogin() {
    SetShown(LoginBlock, false);
    CheckTickets();
}

void kx_UserSupport::OnLogOut() {
    SetShown(LoginBlock, true);
    SetShown(ReplyWindow, false);
    // The id belongs to the account that is leaving and must not carry over to the next one.
    PendingReplyID = 0;
}

// The title needs at least 3 characters and the content at least 8.
void kx_UserSupport::CheckTexts() { Pressable(SummitButton, Characters(TitleInput) > 2 && Characters(ContentInput) > 7); }

void kx_UserSupport::Show() {
    ShowWindow = !ShowWindow;
    // Two slides running together would pull the window towards opposite targets, so the old one
    // is stopped first. The new one starts from wherever the window stands.
    if (slide_) StopCoroutine(slide_);
    slide_ = StartCoroutine(Slide(ShowWindow ? 0.0f : WindowSize));
    for (const engine::Ref<engine::Behaviour>& component : disableOnOpen)
        if (component) component->SetEnabled(!ShowWindow);
}

engine::Routine kx_UserSupport::Slide(float target) {
    for (;;) {
        co_await engine::NextFrame();
        engine::ui::RectTransform* rect = WindowTransform.get();
        if (!rect) co_return;
        engine::Vector2 at = rect->anchoredPosition();
        // A ShowSpeed of 100 moves the window 1000 units per second. The loop's end test is an
        // exact comparison and relies on MoveTowards landing on the target itself.
        at.x = engine::Mathf::MoveTowards(at.x, target, engine::Time::deltaTime() * ShowSpeed * 10);
        rect->SetAnchoredPosition(at);
        if (at.x == target) co_return;
    }
}

SignwellForm kx_UserSupport::PlayerForm(int type) const {
    std::shared_ptr<LoginUserInfo> me = kx_DataBase::LocalUserInstance();
    const std::string name = me ? me->NickName : std::string();
    SignwellForm form;
    form.AddField("hash", kx_DataBaseUtils::CreateSecretHash(name));
    form.AddField("name", name);
    form.AddField("type", type);
    return form;
}

// Sends one request and brings its reply back to the handler. The submit button goes off here, and
// Done does not turn it on again; that is left to CheckTexts.
void kx_UserSupport::Post(SignwellForm form, std::function<void(kx_UserSupport&, const SignwellResult&)> onReply) {
    SetShown(Loading, true);
    Pressable(SummitButton, false);
    sending = true;
    engine::Ref<kx_UserSupport> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Support), std::move(form),
                      [self, onReply = std::move(onReply)](const SignwellResult& result) {
                          kx_UserSupport* live = self.get();
                          // The window may be destroyed while the request is under way; the reply
                          // is then dropped.
                          if (!live) return;
                          // The handler runs before Done, so sending is still true inside it, and
                          // a call to Send, CheckTickets or CloseTicket from there would return at
                          // once.
                          onReply(*live, result);
                          live->Done();
                      });
}

void kx_UserSupport::Done() {
    sending = false;
    SetShown(Loading, false);
}

void kx_UserSupport::Send() {
    if (sending || !kx_DataBase::IsUserLogged()) return;
    const std::string title = TitleInput ? TitleInput->text() : std::string();
    const std::string content = ContentInput ? ContentInput->text() : std::string();
    if (title.empty() || content.empty()) return;
    SignwellForm form = PlayerForm(1);
    form.AddField("title", kx_SupportTicketManager::CleanTicketText(title));
    form.AddField("content", kx_SupportTicketManager::CleanTicketText(content));
    // Captures the text as typed, so the reply window shows the player's own wording and not the
    // cleaned version that was sent.
    Post(std::move(form), [content](kx_UserSupport& self, const SignwellResult& result) { self.OnSubmitReply(content, result); });
}

void kx_UserSupport::OnSubmitReply(const std::string& typed, const SignwellResult& result) {
    if (result.isError()) {
        result.PrintError();
        return;
    }
    if (result.RawText().find("success") == std::string::npos) {
        engine::Debug::LogWarning("Unexpected support reply: " + result.RawText());
        return;
    }
    if (Signwell) Signwell->SetLogText("Summited!");
    if (MessageText) MessageText->SetText(typed);
    if (ReplyText) ReplyText->SetText(kAwaiting);
    // A fresh ticket cannot be closed yet: its id arrives only with a later check.
    Pressable(CloseButton, false);
    SetShown(ReplyWindow, true);
}

void kx_UserSupport::CheckTickets() {
    if (sending || !kx_DataBase::IsUserLogged()) return;
    Post(PlayerForm(2), [](kx_UserSupport& self, const SignwellResult& result) { self.OnCheckReply(result); });
}

void kx_UserSupport::OnCheckReply(const SignwellResult& result) {
    if (result.isError()) {
        result.PrintError();
        return;
    }
    // A reply such as "reply|Hello|Hi|12" splits into the marker, the player's message, the answer
    // and the ticket id 12. An empty third part means no answer yet: the waiting text is shown and
    // closing stays disabled.
    const std::vector<std::string> parts = engine::Split(result.RawText(), '|');
    if (parts[0].find("reply") == std::string::npos) return;
    int id = 0;
    // The count is tested first, since parts[3] exists only with four parts or more.
    if (parts.size() < 4 || !engine::TryParseInt(parts[3], id)) {
        engine::Debug::LogWarning("The support ticket reply is not readable: " + std::to_string(parts.size()) + " parts.");
        return;
    }
    if (MessageText) MessageText->SetText(parts[1]);
    const std::string reply = parts[2].empty() ? std::string(kAwaiting) : parts[2];
    Pressable(CloseButton, !parts[2].empty());
    if (ReplyText) ReplyText->SetText(reply);
    PendingReplyID = id;
    SetShown(ReplyWindow, true);
}

void kx_UserSupport::CloseTicket() {
    if (sending) return;
    Pressable(CloseButton, false);
    SignwellForm form = PlayerForm(5);
    form.AddField("id", PendingReplyID);
    Post(std::move(form), [](kx_UserSupport& self, const SignwellResult& result) { self.OnCloseReply(result); });
}

void kx_UserSupport::OnCloseReply(const SignwellResult& result) {
    if (result.isError()) {
        result.PrintError();
        return;
    }
    // The reply window is hidden only on a confirmed close; after an error or an unexpected reply
    // it stays open.
    if (result.RawText().find("success") == std::string::npos) {
        engine::Debug::LogWarning("Unexpected support reply: " + result.RawText());
        return;
    }
    if (Signwell) Signwell->SetLogText("Close ticket!");
    SetShown(ReplyWindow, false);
}

}  // namespace Vantor::Signwell
