#include "content/lobby/ProfileWindow.h"

#include "accounts/lobby/kx_UserProfile.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

using Vantor::kx_UserProfile;

ui::InputField* Input(GameObject* parent, const std::string& name, bool password) {
    GameObject* field = Child(parent, name);
    ui::RectTransform::Of(field)->SetSizeDelta(Vector2(320, 34));
    Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    if (password) input->SetContentType(ui::InputField::ContentType::Password);
    return input;
}

ui::Text* Line(GameObject* parent, const std::string& name, const std::string& text = {}) {
    ui::Text* label = Label(parent, name, text);
    ui::RectTransform::Of(label->gameObject())->SetSizeDelta(Vector2(360, 28));
    return label;
}

// One menu window of the settings: a form that its Back hides again.
GameObject* Form(GameObject* settings, kx_UserProfile* profile, const std::string& name, const std::string& title,
                 const std::string& heading, ui::Button* openButton) {
    GameObject* form = Place(Child(settings, title), Vector2(0.5f, 0.5f), Vector2(0, -40), Vector2(380, 240));
    Fill(form, Color(0.08f, 0.09f, 0.12f, 0.98f));
    form->AddComponent<ui::VerticalLayoutGroup>();
    Line(form, "Title", heading);
    profile->windows.push_back({name, form, openButton});
    Ref<kx_UserProfile> self(profile);
    const int index = static_cast<int>(profile->windows.size()) - 1;
    profile->windows.back().onBack.Add(profile, [self, index] {
        kx_UserProfile* live = self.get();
        if (!live || index >= static_cast<int>(live->windows.size())) return;
        live->windows[static_cast<std::size_t>(index)].SetActive(false);
        live->CurrentWindow = -1;
    });
    return form;
}

void BuildSettings(GameObject* window, kx_UserProfile* profile) {
    Ref<kx_UserProfile> self(profile);
    GameObject* settings = Place(Child(window, "Settings Window"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(420, 360));
    Fill(settings, Color(0.05f, 0.06f, 0.09f, 0.98f));
    profile->SettingsWindow = Hidden(settings);
    GameObject* buttons = Place(Child(settings, "Buttons"), Vector2(0.5f, 1), Vector2(0, -30), Vector2(400, 40));
    buttons->AddComponent<ui::HorizontalLayoutGroup>();
    profile->ChangeNameButton = MakeButton(buttons, "Change Name", "NICKNAME", [self] {
        if (self) self->OpenWindow("name");
    });
    profile->ChangePassButton = MakeButton(buttons, "Change Password", "PASSWORD", [self] {
        if (self) self->OpenWindow("password");
    });

    GameObject* name = Form(settings, profile, "name", "Change Name", "CHANGE NICKNAME", profile->ChangeNameButton.get());
    profile->ChangeNameWindow = name;
    profile->CurrentPassNick = Input(name, "Current Password", true);
    profile->NewNickInput = Input(name, "New Nickname", false);
    MakeButton(name, "Save", "SAVE", [self] {
        if (self) self->ChangeName();
    });
    MakeButton(name, "Back", "BACK", [self] {
        if (self) self->OnBackSettingButton();
    });

    GameObject* password = Form(settings, profile, "password", "Change Password", "CHANGE PASSWORD", profile->ChangePassButton.get());
    profile->CurrentPassInput = Input(password, "Current Password", true);
    profile->NewPassInput = Input(password, "New Password", true);
    profile->RePassInput = Input(password, "Repeat Password", true);
    MakeButton(password, "Save", "SAVE", [self] {
        if (self) self->ChangePass();
    });
    MakeButton(password, "Back", "BACK", [self] {
        if (self) self->OnBackSettingButton();
    });
}

}  // namespace

void BuildProfileWindow(GameObject* canvas, GameObject* home) {
    GameObject* root = Layer(canvas, "Profile");
    auto* profile = root->AddComponent<kx_UserProfile>();
    Ref<kx_UserProfile> self(profile);

    GameObject* account = Place(Child(home, "Account"), Vector2(1, 1), Vector2(-170, -40), Vector2(320, 40));
    account->AddComponent<ui::HorizontalLayoutGroup>();
    profile->NameText = Label(account, "Name");
    MakeButton(account, "Profile", "PROFILE", [self] {
        if (self) self->OnProfile();
    });
    profile->accountUI = Hidden(account);

    GameObject* window = Place(Child(root, "Profile Window"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(460, 520));
    Fill(window, Color(0.04f, 0.05f, 0.08f, 0.97f));
    profile->ProfileWindow = Hidden(window);
    GameObject* details = Place(Child(window, "Details"), Vector2(0.5f, 1), Vector2(0, -150), Vector2(400, 280));
    details->AddComponent<ui::VerticalLayoutGroup>();
    profile->ProfileNameText = Line(details, "Nickname");
    profile->ScoreText = Line(details, "Score");
    profile->KillsText = Line(details, "Kills");
    profile->DeathsText = Line(details, "Deaths");
    profile->PlayTimeText = Line(details, "Play Time");
    GameObject* clan = Child(details, "Clan");
    ui::RectTransform::Of(clan)->SetSizeDelta(Vector2(360, 28));
    profile->ClanText = Stretch(Label(clan, "Clan Name")->gameObject())->GetComponent<ui::Text>();
    GameObject* email = Child(details, "Email");
    ui::RectTransform::Of(email)->SetSizeDelta(Vector2(360, 32));
    email->AddComponent<ui::HorizontalLayoutGroup>();
    profile->EmailText = Label(email, "Email State");
    MakeButton(email, "Copy", "COPY", [self] {
        if (self) self->DoCopy();
    });
    profile->Email = email;
    profile->LogText = Line(details, "Log");

    GameObject* buttons = Place(Child(window, "Buttons"), Vector2(0.5f, 0), Vector2(0, 30), Vector2(440, 40));
    buttons->AddComponent<ui::HorizontalLayoutGroup>();
    MakeButton(buttons, "Settings", "SETTINGS", [self] {
        if (self) self->OnSettings();
    });
    MakeButton(buttons, "Ranking", "RANKING", [self] {
        if (self) self->OpenRanking();
    });
    MakeButton(buttons, "Sign Out", "SIGN OUT", [self] {
        if (self) self->SignOut();
    });
    MakeButton(buttons, "Close", "CLOSE", [self] {
        if (self) self->OnProfile();
    });
    BuildSettings(window, profile);

    GameObject* success = Place(Child(root, "Success Window"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(320, 140));
    Fill(success, Color(0.05f, 0.05f, 0.05f, 0.95f));
    Place(Label(success, "Text", "DONE!")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(280, 30));
    Ref<GameObject> successRef(success);
    Place(MakeButton(success, "Ok", "OK", [successRef] {
              if (successRef) successRef->SetActive(false);
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 16), Vector2(120, 36));
    profile->SuccessWindow = Hidden(success);
}

}  // namespace content::lobby
