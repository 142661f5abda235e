#pragma once
// A currency of the game: the game data's coin list holds them in index order.

#include <string>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class VantorCoin {
public:
    std::string CoinName;
    std::string Acronym;
    int Value = 1;
    int InitialCoins = 0;
    std::string Description;
    std::string Icon;  // sprite name

    VANTOR_FIELDS(VantorCoin, CoinName, Acronym, Value, InitialCoins, Description, Icon)
};

}  // namespace Vantor
