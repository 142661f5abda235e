/*
 * Checks a registration form and hands it to the controller. While the user types, Update strips
 * characters a login name may not hold and OnPasswordChanged recolours the rule labels. SignUp
 * then collects the fields into a Form, asks Refusal for the first failed check, and either shows
 * that message or calls SinUp. The settings decide whether an e-mail is needed and how long a
 * password must be, with fallback values when there are none.
 */
#include "accounts/auth/kx_SignUp.h"

#include <algorithm>
#include <cctype>

#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/text/Format.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"

namespace Vantor {

namespace {

constexpr const char* kNamePattern = "^[a-zA-Z0-9_ ]+$";
// Before the @, dots may not come first, last or doubled. After it at least two dot-separated
// labels are needed, each starting with a letter, with hyphens only singly between letters or
// digits.
constexpr const char* kEmailPattern =
    "^[-!#$%&'*+/0-9=?A-Z^_a-z{|}~](\\.?[-!#$%&'*+/0-9=?A-Z^_a-z{|}~])*@[a-zA-Z](-?[a-zA-Z0-9])*"
    "(\\.[a-zA-Z](-?[a-zA-Z0-9])*)+$";
constexpr int kMinCharacterText = 235;

enum class Kind { Lower, Upper, Digit };

bool Has(const std::string& text, Kind kind) {
    return std::any_of(text.begin(), text.end(), [kind](char c) {
        // The ctype functions take only unsigned char values or EOF; a byte of a multi-byte UTF-8
        // character can be negative as a plain char.
        const auto u = static_cast<unsigned char>(c);
        switch (kind) {
            case Kind::Lower: return std::islower(u) != 0;
            case Kind::Upper: return std::isupper(u) != 0;
            case Kind::Digit: return std::isdigit(u) != 0;
        }
        return false;
    });
}

std::string Reversed(const std::string& text) { return kx_DataBaseUtils::ReverseChars(text); }

}  // namespace

bool kx_SignUp::IsValidEmailAddress(const std::string& email) { return engine::Regex::IsMatch(email, kEmailPattern); }

std::string kx_SignUp::FilterName(const std::string& typed) {
    return engine::Regex::Replace(typed, "[^a-zA-Z0-9_ ]", "");
}

// The order decides which message the user sees, as only the first failure is returned. Empty
// fields come first, and the later comparisons rely on the name and password being non-empty.
std::string kx_SignUp::Refusal(const Form& f, bool emailVerification, int minPassword, bool passwordCondition) {
    if (f.user.empty()) return "Login name is empty";
    if (f.password.empty()) return "Password is empty";
    if (f.rePassword.empty()) return "Re-password is empty";
    if (emailVerification) {
        if (f.email.empty()) return "Email is empty";
        if (!IsValidEmailAddress(f.email)) return "The given email is not a email format.";
    }
    // Length is in characters, not bytes, the same measure OnPasswordChanged uses for its label.
    const int length = static_cast<int>(engine::Utf8Length(f.password));
    if (length < minPassword) return engine::Format("your password must be at least <b>{0}</b> characters", minPassword);
    if (f.password != f.rePassword) return "Passwords doesn't match.";
    if (engine::Utf8Length(f.user) < 3) return "Login name need have at least 3 or more characters length.";
    if (!engine::Regex::IsMatch(f.user, kNamePattern)) return "Login Name contain not allowed characters.";
    // All three kinds are needed when the condition is on: "abcDEF" is refused for its missing
    // digit, while "abcDE1" passes this check if it is long enough.
    if (passwordCondition && (!Has(f.password, Kind::Lower) || !Has(f.password, Kind::Upper) ||
                              !Has(f.password, Kind::Digit) || length < minPassword))
        return "Password doesn't match all the conditions";
    // With the name "abc12" the password "21cba" is refused here.
    if (f.password == Reversed(f.user)) return "Password cannot be the reverse of the username.";
    if (f.password == f.user) return "Password cannot be the same as the username.";
    if (f.password == Reversed(f.email)) return "Password cannot be the reverse of the email.";
    // When no e-mail is required the form carries an empty one, which cannot equal the name, as
    // that was found non-empty above.
    if (f.user == f.email) return "Username cannot be the same as email.";
    if (f.password == f.email) return "Password cannot be the same as the email.";
    return {};
}

int kx_SignUp::MinPassword() const {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    return settings ? settings->MinPasswordLenght : 5;
}

void kx_SignUp::Awake() {
    if (!Login) Login = kx_Signwell::Instance();
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (UserNameInput) UserNameInput->SetCharacterLimit(settings ? settings->maxNickNameLenght : 16);
    // The parent is hidden rather than the input alone, so whatever else sits under it goes too.
    if (settings && !settings->RequiredEmailVerification && EmailInput) {
        engine::Transform* parent = EmailInput->transform()->parent();
        if (parent) parent->gameObject()->SetActive(false);
    }
}

void kx_SignUp::Start() {
    if (container) container->SetActive(usePasswordCondition);
    if (usePasswordCondition && PasswordInput) {
        // The listener belongs to the input field and may be called after this form is gone, so it
        // tests the reference before use.
        engine::Ref<kx_SignUp> self(this);
        PasswordInput->onValueChanged.AddListener([self](const std::string& password) {
            if (self) self->OnPasswordChanged(password);
        });
    }
    // The labels start in the invalid colour because no change has been reported yet to judge them
    // by.
    for (engine::ui::Text* label : {lowercase.get(), uppercase.get(), number.get(), minCharacter.get()})
        if (label) label->SetColor(invalid);
    if (minCharacter) {
        std::string text = kx_Extensions::Localized("Minimum {0} characters", kMinCharacterText);
        // A translation without the placeholder would drop the number, so the English text takes
        // its place. With a minimum of 5 it reads "Minimum 5 characters".
        if (text.find("{0}") == std::string::npos) text = "Minimum {0} characters";
        minCharacter->SetText(engine::Format(text, MinPassword()));
    }
}

void kx_SignUp::Update() {
    if (!UserNameInput) return;
    const std::string& typed = UserNameInput->text();
    const std::string kept = FilterName(typed);
    // Written back only when something was removed, so the field is not reset on every frame:
    // "a-b!" becomes "ab" once and then stays.
    if (kept != typed) UserNameInput->SetText(kept);
}

void kx_SignUp::OnPasswordChanged(const std::string& password) {
    auto mark = [this](engine::ui::Text* label, bool ok) {
        if (label) label->SetColor(ok ? valid : invalid);
    };
    mark(lowercase.get(), Has(password, Kind::Lower));
    mark(uppercase.get(), Has(password, Kind::Upper));
    mark(number.get(), Has(password, Kind::Digit));
    mark(minCharacter.get(), static_cast<int>(engine::Utf8Length(password)) >= MinPassword());
}

void kx_SignUp::SignUp() {
    if (!Login) Login = kx_Signwell::Instance();
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    // Without settings no e-mail is asked for, and the form then carries an empty one whatever the
    // field holds.
    const bool verification = settings && settings->RequiredEmailVerification;
    auto text = [](const engine::Ref<engine::ui::InputField>& input) { return input ? input->text() : std::string(); };
    const Form form{text(UserNameInput), verification ? text(EmailInput) : std::string(), text(PasswordInput),
                    text(RePasswordInput)};
    const std::string refusal = Refusal(form, verification, MinPassword(), usePasswordCondition);
    if (!refusal.empty()) {
        // These strings are compared with Refusal's own messages, so a message reworded there must
        // be reworded here too or it drops out of the log. The other refusals reach only the
        // status text.
        if (refusal == "Login name is empty" || refusal == "Password is empty" || refusal == "Re-password is empty" ||
            refusal == "Email is empty" || refusal == "The given email is not a email format.")
            engine::Debug::Log(refusal);
        if (Login) Login->SetLogText(refusal);
        return;
    }
    if (!Login) {
        engine::Debug::LogError("The registration form has no sign-in controller.");
        return;
    }
    // The one typed name fills both of the first two arguments. The referral code is read here
    // because it is not part of the Form and is not checked.
    Login->SinUp(form.user, form.user, form.password, form.email, text(ReferralInput));
}

}  // namespace Vantor
