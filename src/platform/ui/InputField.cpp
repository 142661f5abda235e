/*
 * Edits a line or block of text from keyboard input and reports changes to listeners. chars_ holds
 * the text as code points, which caret_ and anchor_ index; text_ is its UTF-8 copy and must be
 * rebuilt after every edit. Typed text goes from OnUpdateSelected() through ProcessText() to
 * Insert() or the delete methods, and on to Changed(), which updates the label and calls
 * onValueChanged. An edit starts in ActivateInputField() and finishes in EndEdit(). Listeners may
 * destroy the field or end the edit, so code that continues after a callback checks for that
 * first.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/core/CallGame.h"
#include "platform/text/Utf8.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine::ui {
namespace {

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Decoded d = DecodeUtf8(s, i);
        out.push_back(d.codePoint);
        i += d.length;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters beyond ASCII count as letters for names.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }
// Changes ASCII letters only; accented letters pass through both case functions as typed.
char32_t Upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

constexpr std::u32string_view kEmailSpecials = U"!#$%&'*+-/=?^_`{|}~";

}  // namespace

// Decides what becomes of c if it is typed at pos in text: the result is the character to insert,
// perhaps with its case changed, or 0 to refuse it. A pos outside the text is moved to the nearest
// end.
char32_t InputField::Validate(CharacterValidation v, const std::u32string& text, int pos, char32_t c) {
    const std::size_t p = static_cast<std::size_t>(std::clamp(pos, 0, static_cast<int>(text.size())));
    // The caret stands in front of a leading minus, where nothing may go: typing 3 at the start of
    // "-5" is refused, as "3-5" is no number.
    const bool negativeAhead = p == 0 && !text.empty() && text[0] == '-';
    switch (v) {
        case CharacterValidation::None:
            return c;
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal:
            if (IsDigit(c)) return negativeAhead ? 0 : c;
            if (c == '-') return p == 0 && !negativeAhead ? c : 0;
            if (v == CharacterValidation::Decimal && (c == '.' || c == ',')) {
                // Point and comma both count as the decimal mark, so "1.5" takes neither a second
                // point nor a comma.
                const bool hasPoint = text.find(U'.') != std::u32string::npos || text.find(U',') != std::u32string::npos;
                return !hasPoint && !negativeAhead ? c : 0;
            }
            return 0;
        case CharacterValidation::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
        case CharacterValidation::Name: {
            // The start of the text counts as following a space, so "ann lee" becomes "Ann Lee".
            // Letters inside a word are lowered, which turns "McDonald" into "Mcdonald".
            const char32_t prev = p > 0 ? text[p - 1] : U' ';
            if (IsLetter(c)) return prev == U' ' ? Upper(c) : Lower(c);
            // A space is refused at the start and next to another space on either side, so words
            // stay separated by one.
            if (c == U' ') return p > 0 && prev != U' ' && (p >= text.size() || text[p] != U' ') ? c : 0;
            if (c == U'\'') return p > 0 && prev != U'\'' && prev != U' ' ? c : 0;
            return 0;
        }
        case CharacterValidation::EmailAddress: {
            if (IsAsciiLetter(c) || IsDigit(c)) return c;
            if (c == U'@') return text.find(U'@') == std::u32string::npos ? c : 0;
            if (kEmailSpecials.find(c) != std::u32string_view::npos) return c;
            if (c == U'.') {
                const char32_t prev = p > 0 ? text[p - 1] : U' ';
                // c will go in before text[p], so that character becomes its right-hand neighbour;
                // a point may not touch another point on either side.
                const char32_t next = p < text.size() ? text[p] : U' ';
                return prev != U'.' && next != U'.' ? c : 0;
            }
            return 0;
        }
    }
    return 0;
}

// Applies a preset to the separate settings. Standard and Autocorrected leave lineType alone, and
// Custom changes none of them. Text already in the field is not validated again; the label is
// refreshed because inputType decides whether it is masked.
void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    switch (type) {
        case ContentType::Standard:
            inputType = InputType::Standard;
            characterValidation = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            inputType = InputType::AutoCorrect;
            characterValidation = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
        case ContentType::Alphanumeric:
        case ContentType::Name:
        case ContentType::EmailAddress:
            lineType = LineType::SingleLine;
            inputType = InputType::Standard;
            characterValidation = type == ContentType::IntegerNumber   ? CharacterValidation::Integer
                                  : type == ContentType::DecimalNumber ? CharacterValidation::Decimal
                                  : type == ContentType::Alphanumeric  ? CharacterValidation::Alphanumeric
                                  : type == ContentType::Name          ? CharacterValidation::Name
                                                                       : CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            lineType = LineType::SingleLine;
            inputType = InputType::Password;
            characterValidation = CharacterValidation::None;
            break;
        case ContentType::Pin:
            lineType = LineType::SingleLine;
            inputType = InputType::Password;
            characterValidation = CharacterValidation::Integer;
            break;
        case ContentType::Custom:
            break;
    }
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    // A limit of 0 means no limit, and negative values are treated the same way.
    characterLimit_ = std::max(0, limit);
    if (characterLimit_ > 0 && Length() > characterLimit_) {
        chars_.resize(static_cast<std::size_t>(characterLimit_));
        // Both ends of the selection must stay within the shortened text, since later edits use
        // them as indexes.
        caret_ = std::min(caret_, Length());
        anchor_ = std::min(anchor_, Length());
        Changed();
    }
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    // With rich text off, tags typed by the player show up as plain characters.
    if (t) t->supportRichText = false;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

std::string InputField::visibleText() const {
    // One mask character per code point, not per byte: an accented letter that takes two bytes in
    // UTF-8 still shows as one.
    if (inputType == InputType::Password) return std::string(chars_.size(), asteriskChar);
    return text_;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) t->SetText(visibleText());
    if (Graphic* p = placeholder_.get()) p->SetEnabled(chars_.empty());
}

void InputField::Changed() {
    // text_ has to be current before the label and the listeners read it. The callback comes last,
    // so no member is touched after it.
    text_ = Encode(chars_);
    UpdateLabel();
    const std::string value = text_;  // a listener may change or destroy the field
    onValueChanged.Invoke(value);
}

void InputField::Assign(std::string_view value, bool notify) {
    // Builds the new text one character at a time, checking each against what was accepted so far,
    // as if it were typed at the end. With Integer validation "12a-3" becomes "123": the letter is
    // refused, and so is a minus that is not at the start.
    std::u32string next;
    for (char32_t c : Decode(value)) {
        if (c == 0) continue;
        if (!multiLine() && (c == U'\n' || c == U'\r' || c == U'\t')) continue;
        if (characterLimit_ > 0 && static_cast<int>(next.size()) >= characterLimit_) break;
        const char32_t v = Validate(characterValidation, next, static_cast<int>(next.size()), c);
        if (v) next.push_back(v);
    }
    // Compared after filtering, so a value that comes down to the current text leaves the caret
    // alone and raises no event.
    if (next == chars_) return;
    chars_ = std::move(next);
    caret_ = std::min(caret_, Length());
    anchor_ = std::min(anchor_, Length());
    if (notify) {
        Changed();
    } else {
        text_ = Encode(chars_);
        UpdateLabel();
    }
}

void InputField::SetCaretPosition(int pos) { caret_ = anchor_ = std::clamp(pos, 0, Length()); }

void InputField::DeleteSelection() {
    // The caret may be on either side of the anchor, so the range is put in order first. text_ and
    // the label are left stale here; callers finish with Changed() or put the old text back.
    const int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    chars_.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    caret_ = anchor_ = a;
}

void InputField::Insert(char32_t c) {
    if (readOnly) return;
    const bool hadSelection = caret_ != anchor_;
    std::u32string before = chars_;
    const int caretBefore = caret_, anchorBefore = anchor_;
    if (hadSelection) DeleteSelection();
    // The limit is checked after the selection is gone, so a full field can still have text
    // replaced: with limit 3, typing x over the b in "abc" gives "axc".
    const char32_t v = (characterLimit_ > 0 && Length() >= characterLimit_)
                           ? 0
                           : Validate(characterValidation, chars_, caret_, c);
    if (!v) {
        // Nothing typed: a rejected character leaves the selection as it was.
        chars_ = std::move(before);
        caret_ = caretBefore;
        anchor_ = anchorBefore;
        return;
    }
    // Stores v and not c, because validation may have changed the case.
    chars_.insert(chars_.begin() + caret_, v);
    caret_ = anchor_ = caret_ + 1;
    Changed();
}

void InputField::Backspace() {
    if (readOnly) return;
    // A selection is removed as a whole; otherwise the character before the caret goes. At the
    // start of the text there is nothing to delete, and no event is raised.
    if (caret_ != anchor_) {
        DeleteSelection();
    } else if (caret_ > 0) {
        chars_.erase(static_cast<std::size_t>(caret_ - 1), 1);
        caret_ = anchor_ = caret_ - 1;
    } else {
        return;
    }
    Changed();
}

void InputField::DeleteForward() {
    if (readOnly) return;
    if (caret_ != anchor_) {
        DeleteSelection();
    } else if (caret_ < Length()) {
        // The caret stays where it is, as the text after it moves up.
        chars_.erase(static_cast<std::size_t>(caret_), 1);
    } else {
        return;
    }
    Changed();
}

void InputField::ProcessText(std::string_view typed) {
    if (!focused_) return;
    GamePass pass;  // listeners may destroy the field, which ends the edit
    for (char32_t c : Decode(typed)) {
        if (isDestroying() || !focused_) return;  // a Return ended the edit
        if (c == U'\b') {
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            // Only MultiLineNewline takes Return as text, stored as a newline even if a carriage
            // return was typed; the other line types submit.
            if (lineType == LineType::MultiLineNewline) Insert(U'\n');
            else Submit();
        } else if (c == 0x7F) {
            // Control characters not handled by one of these branches are dropped.
            DeleteForward();
        } else if (c >= 0x20 || (c == U'\t' && multiLine())) {
            Insert(c);
        }
    }
}

void InputField::Submit() {
    GamePass pass;
    const std::string value = text_;
    onSubmit.Invoke(value);
    // onSubmit comes before onEndEdit. If a listener has already ended the edit, EndEdit() returns
    // at once, so onEndEdit is not raised a second time.
    if (!isDestroying()) EndEdit(false);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Activating a field that is already being edited must not move the caret or replace the text
    // that Escape goes back to.
    if (!focused_) {
        focused_ = true;
        wasCanceled_ = false;
        originalText_ = text_;
        caret_ = Length();
        // An anchor at 0 with the caret at the end selects everything, so the first key typed
        // replaces the old text.
        anchor_ = onFocusSelectAll ? 0 : caret_;
    }
    EventSystem* es = EventSystem::current();
    // focused_ is already set here, so coming back in through OnSelect() skips the setup above.
    // The check on alreadySelecting() avoids starting a selection in the middle of another one.
    if (es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool canceled) {
    if (!focused_) return;
    // Cleared before any listener runs, so a listener that ends the edit again, or disables the
    // field, finds nothing left to do.
    focused_ = false;
    wasCanceled_ = canceled;
    GamePass pass;
    // Puts back the text from when the edit began, and raises onValueChanged if that differs from
    // the current text. onEndEdit follows either way, unless the field was destroyed.
    if (canceled) Assign(originalText_, true);
    if (isDestroying()) return;
    caret_ = anchor_ = Length();
    const std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    // While editing, Return is handled through OnUpdateSelected(), so a submit event just starts
    // an edit.
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    EndEdit(false);
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    // Disabling the field keeps the typed text and still raises onEndEdit, since this does not
    // count as a cancel.
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    const BaseInputModule* module = eventData.currentInputModule();
    // Stands in when the event carries no input module, so that in can be bound either way.
    const BaseInput fallback;
    const BaseInput& in = module ? module->input() : fallback;
    eventData.Use();
    // Checked before the typed text is read, so characters arriving together with Escape are
    // discarded.
    if (in.GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    const std::string typed = in.inputString();
    GamePass pass;  // listeners may destroy the field
    ProcessText(typed);
    if (isDestroying() || !focused_) return;
    // Return can arrive both as a typed character and as a key press. The key is used only if the
    // text had no line break, so one press does not act twice; Backspace below is treated the same
    // way.
    const bool typedReturn = typed.find('\n') != std::string::npos || typed.find('\r') != std::string::npos;
    if (!typedReturn && (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter))) {
        ProcessText("\n");
        if (isDestroying() || !focused_) return;
    }
    if (typed.find('\b') == std::string::npos && in.GetKeyDown(KeyCode::Backspace)) Backspace();
    if (isDestroying()) return;
    if (in.GetKeyDown(KeyCode::Delete)) DeleteForward();
    if (isDestroying()) return;
    // With a selection, an arrow key drops it and goes to its edge: caret 2 and anchor 5 give 2
    // for left and 5 for right. Without one the caret moves by a single character, and
    // SetCaretPosition() keeps it inside the text.
    if (in.GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(std::min(caret_, anchor_) - (caret_ == anchor_ ? 1 : 0));
    if (in.GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(std::max(caret_, anchor_) + (caret_ == anchor_ ? 1 : 0));
    if (in.GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (in.GetKeyDown(KeyCode::End)) SetCaretPosition(Length());
}

}  // namespace engine::ui
