/*
 * Fills one row of the end-of-match statistics; unset widgets are skipped, and an empty tag hides
 * the tag object though its text is still written.
 */
#include "match/endscreen/kx_GameResumeProStat.h"

#include "platform/text/TextCase.h"

namespace Vantor::Addon::GameResumePro {

void kx_GameResumeProStat::SetStat(const std::string& name, const std::string& value, const std::string& tag) {
    if (nameText) nameText->SetText(engine::ToUpper(name));
    if (valueText) valueText->SetText(value);
    if (tagUI) tagUI->SetActive(!tag.empty());
    if (tagText) tagText->SetText(tag);
}

}  // namespace Vantor::Addon::GameResumePro
