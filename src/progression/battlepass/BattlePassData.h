#pragma once
// The battle-pass settings (asset "BattlePassData").

#include "platform/data/JsonRecord.h"

namespace Vantor {

class BattlePassData {
public:
    int BaseXP = 100;  // pass experience per finished match

    static const BattlePassData* Instance();

    VANTOR_FIELDS(BattlePassData, BaseXP)
};

}  // namespace Vantor
