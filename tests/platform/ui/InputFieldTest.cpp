/*
 * Checks what an input field stores, shows and reports during an edit. The fixture tests go
 * through simulated keyboard and mouse input in a full scene, while the validation tests feed
 * characters straight to ProcessText. Stored and visible text are compared separately because
 * password and PIN fields show asterisks in place of what they hold. Change, submit and
 * end-of-edit events are logged in separate lists, so a missing or repeated event is caught as
 * well as a wrong text.
 */
#include "UITestScene.h"

namespace engine::ui::testing {
namespace {

// The lists are never cleared, so they hold the events of a whole test, across several edits.
class InputFieldTest : public UITest {
protected:
    InputFieldTest() {
        field = MakeField(canvasObject, "Password", {0, 0});
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ended.push_back(v); });
        field->onSubmit.AddListener([this](const std::string& v) { submitted.push_back(v); });
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ended, submitted;
};

TEST_F(InputFieldTest, CharacterLimitAndPasswordTypedThroughTheKeyboard) {
    field->SetCharacterLimit(5);
    field->SetContentType(InputField::ContentType::Password);
    // Eight characters meet a limit of five: the last three are dropped and raise no change event,
    // which leaves five entries in changes. Submitting also ends the edit, so both lists get the
    // text.
    ASSERT_TRUE(driver.Type("Password", "hunter22", true));
    EXPECT_EQ(field->text(), "hunte");
    EXPECT_EQ(driver.ReadText("Password"), "*****");
    EXPECT_EQ(field->textComponent()->text(), "*****");
    EXPECT_FALSE(field->placeholder()->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"h", "hu", "hun", "hunt", "hunte"}));
    EXPECT_EQ(submitted, std::vector<std::string>{"hunte"});
    EXPECT_EQ(ended, std::vector<std::string>{"hunte"});
    EXPECT_FALSE(field->isFocused());

    // Focusing selects everything; a backspace clears it and the placeholder returns.
    driver.Click("Password");
    EXPECT_TRUE(field->isFocused());
    input.TypeText("\b");
    driver.Step();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder()->enabled());
    // Escape restores the text the edit started with.
    input.TypeText("xy");
    driver.Step();
    // This edit began with the click, when the text was "hunte", so cancelling goes back past both
    // the backspace and the typed "xy".
    driver.Cancel();
    EXPECT_EQ(field->text(), "hunte");
    EXPECT_TRUE(field->wasCanceled());
    EXPECT_EQ(ended.back(), "hunte");
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEditAndTheSetterKeepsTheLimit) {
    // Without the submit argument the field stays focused, which leaves the click on empty canvas
    // to end the edit. That counts as an end but not as a submit.
    driver.Type("Password", "abc");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(driver.ReadText("Password"), "abc");
    driver.ClickAt(At({700, 400}));  // empty canvas
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
    EXPECT_TRUE(submitted.empty());

    // Lowering the limit cuts the stored text at once, without waiting for more typing.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "ab");
    field->SetText("line\none");  // single line: no line breaks
    EXPECT_EQ(field->text(), "li");
    // Zero lifts the limit, so the full three characters are stored in five bytes. The limit of
    // two then leaves three bytes; counting bytes would have kept the first letter alone.
    field->SetCharacterLimit(0);
    field->SetText("\xC3\xA9t\xC3\xA9");  // limits count characters, not bytes
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "\xC3\xA9t");
}

TEST(InputFieldValidation, ContentTypesFilterCharacters) {
    // These tests have no fixture, so each keeps its own Engine alive while its objects exist.
    Engine e{EngineOptions{1, "", false}};
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* expected;
        const char* visible;
    };
    // Refused characters are dropped one by one and the rest goes on. A minus counts only at the
    // start, a number takes one decimal point, and an address takes one @ and no double dot. Name
    // also changes case and drops a repeated space or apostrophe, so "jOHN  o''neil" becomes "John
    // O'neil".
    const Case cases[] = {
        {InputField::ContentType::Standard, "Any <b>thing</b>!", "Any <b>thing</b>!", "Any <b>thing</b>!"},
        {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234", "-1234"},
        {InputField::ContentType::DecimalNumber, "3.1.4x", "3.14", "3.14"},
        {InputField::ContentType::Alphanumeric, "ab_c 12!", "abc12", "abc12"},
        {InputField::ContentType::Name, "jOHN  o''neil", "John O'neil", "John O'neil"},
        {InputField::ContentType::EmailAddress, "a@b@c..d", "a@bc.d", "a@bc.d"},
        {InputField::ContentType::Pin, "12a34", "1234", "****"},
        {InputField::ContentType::Password, "p4 ss!", "p4 ss!", "******"},
    };
    for (const auto& c : cases) {
        GameObject* go = CreateUIObject("Field");
        auto* f = go->AddComponent<InputField>();
        f->SetContentType(c.type);
        f->ActivateInputField();
        f->ProcessText(c.typed);
        EXPECT_EQ(f->text(), c.expected) << c.typed;
        EXPECT_EQ(f->visibleText(), c.visible) << c.typed;
        DestroyImmediate(go);
    }
}

TEST(InputFieldValidation, MultiLineNewlineKeepsReturnsAndReadOnlyIgnoresTyping) {
    Engine e{EngineOptions{1, "", false}};
    auto* f = CreateUIObject("Notes")->AddComponent<InputField>();
    // With this line type a return is stored as text, so it neither submits nor takes the focus
    // away.
    f->lineType = InputField::LineType::MultiLineNewline;
    int submits = 0;
    f->onSubmit.AddListener([&](const std::string&) { ++submits; });
    f->ActivateInputField();
    f->ProcessText("a\nb");
    EXPECT_EQ(f->text(), "a\nb");
    EXPECT_TRUE(f->isFocused());
    EXPECT_EQ(submits, 0);
    f->readOnly = true;
    // The backspace matters here: read-only has to block deleting as well as inserting.
    f->ProcessText("zz\b");
    EXPECT_EQ(f->text(), "a\nb");
}

}  // namespace
}  // namespace engine::ui::testing
