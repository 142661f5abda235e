#pragma once
// Localizes one label or one dropdown and follows language changes.

#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_LocalizationUI : public engine::Behaviour {
public:
    enum class UIType { Text = 0, DropDown = 1 };

    std::string StringID;
    std::vector<std::string> StringIDs;
    std::string ExtraString;
    UIType m_UIType = UIType::Text;
    int StringCase = 0;  // 0 as is, 1 upper, 2 lower, 3 first letter upper and the rest lower
    bool Plural = false;
    bool Extra = false;
    bool FormatedText = false;
    bool ManuallyAssignId = false;
    int _arrayID = 0;
    std::vector<engine::Ref<engine::ui::Text>> labels;
    engine::Ref<engine::ui::Dropdown> dropdown;
    bool localized = false;
    int localizedId = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Localize();

    static std::string ApplyCase(const std::string& text, int stringCase);

private:
    kx_ListenerId listener_ = 0;
};

}  // namespace Vantor
