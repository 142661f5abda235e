#pragma once
// The battle-pass settings (asset "BattlePassData").

#include "platform/data/JsonRecord.h"

namespace Vantor {

class BattlePassData {
public:
    int BaseXP = 100;  // pass experience per finished match

    static const BattlePassData* Instance();
    // Adds pass experience to the account metadata's season pass and saves the whole metadata
    // (nothing without a signed-in account).
    void AddPassXP(int xp) const;
    // The season pass experience of the signed-in account (0 without one).
    static int PassXP();

    VANTOR_FIELDS(BattlePassData, BaseXP)
};

}  // namespace Vantor
