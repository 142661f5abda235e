/*
 * Builds the profile screen and hands its widgets to one profile component, which the buttons call
 * through guarded references. The account line hangs on the home window, while the profile window
 * and the success box live in a layer of their own on the canvas. Settings lie inside the profile
 * window and contain two forms, each registered in the component's window list with a name, its
 * root and its opening button. A form is opened by that name, and its back event hides it again by
 * list index. Sibling order matters throughout, since later children draw over earlier ones.
 */
#include "content/lobby/ProfileWindow.h"

#include "accounts/lobby/kx_UserProfile.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

using Vantor::kx_UserProfile;

// A text input with a grey hint while it is empty.
ui::InputField* Input(GameObject* parent, const std::string& name, const std::string& hint, float y, bool password) {
    // The y offset counts from the top edge of the parent, so it is negative. Fields are 34 high
    // and the forms step them by 44 (-60, -104, -148), which leaves 10 between them.
    GameObject* field = Place(Child(parent, name), Vector2(0.5f, 1), Vector2(0, y), Vector2(320, 34));
    Fill(field, Color(1, 1, 1, 0.1f));
    auto* input = field->AddComponent<ui::InputField>();
    // Label creates its own object, which is stretched over the field; Stretch returns that
    // object, so the text component is fetched from it again.
    input->SetTextComponent(Stretch(Label(field, "Text")->gameObject())->GetComponent<ui::Text>());
    ui::Text* placeholder = Stretch(Label(field, "Placeholder", hint)->gameObject())->GetComponent<ui::Text>();
    placeholder->SetColor(Color(1, 1, 1, 0.4f));
    input->SetPlaceholder(placeholder);
    if (password) input->SetContentType(ui::InputField::ContentType::Password);
    return input;
}

// Places a 26 high text line measured from the parent's top edge. The profile's figures at -98,
// -128, -158 and -188 are therefore 4 apart.
ui::Text* Line(GameObject* parent, const std::string& name, float y, const std::string& text = {}) {
    ui::Text* label = Label(parent, name, text);
    Place(label->gameObject(), Vector2(0.5f, 1), Vector2(0, y), Vector2(400, 26));
    return label;
}

// Combines creation and placement, and returns the button for callers that must store it in the
// profile.
ui::Button* Button(GameObject* parent, const std::string& name, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, std::function<void()> action) {
    ui::Button* button = MakeButton(parent, name, label, std::move(action));
    Place(button->gameObject(), anchor, pos, size);
    return button;
}

// One menu window of the settings: a form that its Back hides again.
GameObject* Form(GameObject* settings, kx_UserProfile* profile, const std::string& name, const std::string& title,
                 const std::string& heading, ui::Button* openButton) {
    // Both forms take this same rectangle, so two open at once would cover each other.
    GameObject* form = Place(Child(settings, title), Vector2(0.5f, 1), Vector2(0, -100), Vector2(420, 280));
    Fill(form, Color(0.08f, 0.09f, 0.12f, 1));
    Line(form, "Title", -20, heading);
    profile->windows.push_back({name, form, openButton});
    Ref<kx_UserProfile> self(profile);
    // The index is kept instead of a pointer to the entry, because adding the next form can
    // reallocate the list and leave such a pointer dangling.
    const int index = static_cast<int>(profile->windows.size()) - 1;
    // Runs when the entry's back event fires. The component may be gone or its list shorter by
    // then, so both are checked before indexing. CurrentWindow becomes -1, a value no entry can
    // have.
    profile->windows.back().onBack.Add(profile, [self, index] {
        kx_UserProfile* live = self.get();
        if (!live || index >= static_cast<int>(live->windows.size())) return;
        live->windows[static_cast<std::size_t>(index)].SetActive(false);
        live->CurrentWindow = -1;
    });
    return form;
}

// Save and Back at the bottom of a form.
void FormButtons(GameObject* form, std::function<void()> save, const Ref<kx_UserProfile>& self) {
    // The centres are 160 apart and the buttons 140 wide, leaving 20 between them. Save differs
    // per form, while Back always calls the same method, which is not told which form it came
    // from.
    Button(form, "Save", "SAVE", Vector2(0.5f, 0), Vector2(-80, 26), Vector2(140, 36), std::move(save));
    Button(form, "Back", "BACK", Vector2(0.5f, 0), Vector2(80, 26), Vector2(140, 36), [self] {
        if (self) self->OnBackSettingButton();
    });
}

void BuildSettings(GameObject* window, kx_UserProfile* profile) {
    Ref<kx_UserProfile> self(profile);
    // Over the details, between the title and the window's buttons.
    GameObject* settings = Place(Child(window, "Settings Window"), Vector2(0.5f, 1), Vector2(0, -50), Vector2(440, 400));
    Fill(settings, Color(0.05f, 0.06f, 0.09f, 1));
    profile->SettingsWindow = Hidden(settings);
    Line(settings, "Title", -20, "SETTINGS");
    // Both opening buttons must exist before the forms are built, because Form copies them into
    // the window entries.
    profile->ChangeNameButton = Button(settings, "Change Name", "NICKNAME", Vector2(0.5f, 1), Vector2(-80, -56),
                                       Vector2(150, 36), [self] {
                                           // This key has to equal the name given to Form below;
                                           // the same holds for "password".
                                           if (self) self->OpenWindow("name");
                                       });
    profile->ChangePassButton = Button(settings, "Change Password", "PASSWORD", Vector2(0.5f, 1), Vector2(80, -56),
                                       Vector2(150, 36), [self] {
                                           if (self) self->OpenWindow("password");
                                       });

    GameObject* name = Form(settings, profile, "name", "Change Name", "CHANGE NICKNAME", profile->ChangeNameButton.get());
    profile->ChangeNameWindow = name;
    // A nickname change takes the current password too, so this form mixes a masked field with a
    // readable one.
    profile->CurrentPassNick = Input(name, "Current Password", "CURRENT PASSWORD", -60, true);
    profile->NewNickInput = Input(name, "New Nickname", "NEW NICKNAME", -104, false);
    FormButtons(name, [self] {
        if (self) self->ChangeName();
    }, self);

    GameObject* password = Form(settings, profile, "password", "Change Password", "CHANGE PASSWORD",
                                profile->ChangePassButton.get());
    profile->CurrentPassInput = Input(password, "Current Password", "CURRENT PASSWORD", -60, true);
    profile->NewPassInput = Input(password, "New Password", "NEW PASSWORD", -104, true);
    profile->RePassInput = Input(password, "Repeat Password", "REPEAT THE NEW PASSWORD", -148, true);
    FormButtons(password, [self] {
        if (self) self->ChangePass();
    }, self);
}

}  // namespace

// Takes two parents: the account line goes on the home window, everything else under the canvas,
// so the profile does not depend on the home window being visible.
void BuildProfileWindow(GameObject* canvas, GameObject* home) {
    GameObject* root = Layer(canvas, "Profile");
    auto* profile = root->AddComponent<kx_UserProfile>();
    Ref<kx_UserProfile> self(profile);

    // Below the e-mail panel at the top right of the home window.
    GameObject* account = Place(Child(home, "Account"), Vector2(1, 1), Vector2(-20, -210), Vector2(320, 40));
    profile->NameText = Label(account, "Name");
    Place(profile->NameText->gameObject(), Vector2(0, 0.5f), Vector2(0, 0), Vector2(170, 30));
    Button(account, "Profile", "PROFILE", Vector2(1, 0.5f), Vector2(0, 0), Vector2(140, 36), [self] {
        if (self) self->OnProfile();
    });
    // The account line starts hidden and nothing here shows it; the component gets the handle to
    // do so.
    profile->accountUI = Hidden(account);

    GameObject* window = Place(Child(root, "Profile Window"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(480, 540));
    Fill(window, Color(0.04f, 0.05f, 0.08f, 1));
    profile->ProfileWindow = Hidden(window);
    Line(window, "Title", -24, "PROFILE");
    profile->ProfileNameText = Line(window, "Nickname", -64);
    profile->ScoreText = Line(window, "Score", -98);
    profile->KillsText = Line(window, "Kills", -128);
    profile->DeathsText = Line(window, "Deaths", -158);
    profile->PlayTimeText = Line(window, "Play Time", -188);
    GameObject* clan = Place(Child(window, "Clan"), Vector2(0.5f, 1), Vector2(0, -218), Vector2(400, 26));
    profile->ClanText = Stretch(Label(clan, "Clan Name")->gameObject())->GetComponent<ui::Text>();
    GameObject* email = Place(Child(window, "Email"), Vector2(0.5f, 1), Vector2(0, -256), Vector2(400, 36));
    profile->EmailText = Label(email, "Email State");
    Place(profile->EmailText->gameObject(), Vector2(0, 0.5f), Vector2(140, 0), Vector2(280, 28));
    Button(email, "Copy", "COPY", Vector2(1, 0.5f), Vector2(-50, 0), Vector2(100, 32), [self] {
        if (self) self->DoCopy();
    });
    // The whole row is stored, not only the text, so switching it off takes the copy button along.
    profile->Email = email;

    GameObject* buttons = Place(Child(window, "Buttons"), Vector2(0.5f, 0), Vector2(0, 30), Vector2(460, 40));
    const std::pair<const char*, const char*> names[] = {
        {"Settings", "SETTINGS"}, {"Ranking", "RANKING"}, {"Sign Out", "SIGN OUT"}, {"Close", "CLOSE"}};
    // Matched to the names by position, so both arrays must change together. Close calls the same
    // OnProfile as the PROFILE button on the home window, so that one method serves both opening
    // and closing.
    const std::function<void()> actions[] = {
        [self] {
            if (self) self->OnSettings();
        },
        [self] {
            if (self) self->OpenRanking();
        },
        [self] {
            if (self) self->SignOut();
        },
        [self] {
            if (self) self->OnProfile();
        }};
    // The four centres are -171, -57, 57 and 171. At a width of 108 the buttons leave gaps of 6
    // and span 450 of the 460 wide strip.
    for (int i = 0; i < 4; ++i)
        Button(buttons, names[i].first, names[i].second, Vector2(0.5f, 0.5f), Vector2(-171.0f + 114.0f * i, 0),
               Vector2(108, 36), actions[i]);
    BuildSettings(window, profile);
    // After the settings, so that the status line stays in sight over their forms.
    profile->LogText = Line(window, "Log", -462);

    // A child of the layer and not of the profile window: it can show while that window is hidden,
    // and being created later it draws over it.
    GameObject* success = Place(Child(root, "Success Window"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(320, 140));
    Fill(success, Color(0.05f, 0.05f, 0.05f, 1));
    Place(Label(success, "Text", "DONE!")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(280, 30));
    // OK only hides the box, so it needs a reference to the object and not to the profile
    // component.
    Ref<GameObject> successRef(success);
    Button(success, "Ok", "OK", Vector2(0.5f, 0), Vector2(0, 30), Vector2(120, 36), [successRef] {
        if (successRef) successRef->SetActive(false);
    });
    profile->SuccessWindow = Hidden(success);
}

}  // namespace content::lobby
