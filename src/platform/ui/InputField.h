#pragma once
// An editable text field. Selecting it (click, tap, navigation) starts
// editing; while focused it takes the characters typed each frame, limited
// by the character limit and filtered by the content type. Return ends the
// edit of a single-line field (on submit, then on end edit), Escape ends it
// restoring the text it had, and deselecting ends it too. Passwords and PINs
// show asterisks in the text component.

#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
    enum class CharacterValidation { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };

    UIEvent<const std::string&> onValueChanged{"onValueChanged", this};
    UIEvent<const std::string&> onEndEdit{"onEndEdit", this};
    UIEvent<const std::string&> onSubmit{"onSubmit", this};

    const std::string& text() const { return text_; }
    // Filtered and cut to the character limit like typed text.
    void SetText(std::string_view value) { Assign(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }

    // Characters (not bytes); 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    ContentType contentType() const { return contentType_; }
    // Sets line type, input type and validation to match (except for Custom).
    void SetContentType(ContentType type);
    LineType lineType = LineType::SingleLine;
    InputType inputType = InputType::Standard;
    CharacterValidation characterValidation = CharacterValidation::None;
    char asteriskChar = '*';
    bool readOnly = false;
    bool onFocusSelectAll = true;
    bool multiLine() const { return lineType != LineType::SingleLine; }

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    // What the text component shows (asterisks for passwords).
    std::string visibleText() const;

    bool isFocused() const { return focused_; }
    bool wasCanceled() const { return wasCanceled_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret and selection, in characters.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int pos);
    int selectionAnchorPosition() const { return anchor_; }

    // Feeds characters as if typed ('\b' backspace, '\n' / '\r' Return).
    void ProcessText(std::string_view typed);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

    // The character to insert for `c` at `pos` of `text` under a validation
    // (names capitalise words), or 0 when it may not be inserted.
    static char32_t Validate(CharacterValidation v, const std::u32string& text, int pos, char32_t c);

private:
    void Assign(std::string_view value, bool notify);
    void Insert(char32_t c);
    void Backspace();
    void DeleteForward();
    void DeleteSelection();
    void Submit();
    void EndEdit(bool canceled);
    void UpdateLabel();
    void Changed();
    int Length() const { return static_cast<int>(chars_.size()); }

    std::string text_;
    std::u32string chars_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    bool wasCanceled_ = false;
    std::string originalText_;
    int caret_ = 0;
    int anchor_ = 0;
};

}  // namespace engine::ui
