#pragma once
// Where a listener runs among the listeners of one event, lowest first. The
// game's reactions to one fact run in this order, whichever object the scene
// built first:
//   Records      the game manager marks the dead in its records before anyone reads them;
//   KillFeed     the kill line and the suicide notice show first;
//   KillCam      the kill camera takes the local player's death (over the feed);
//   Hud          crosshair, damage arrow and the other panels;
//   KillStreak   the kill-streak counter ends the streak at the local death;
//   Mode         gun race, zombie waves and the other modes' own rules;
//   Bots         the bot manager's statistics (a bot's kill, a bot's death);
//   GameManager  records, respawn and the round check, once every kill is credited
//                (the credit itself is given by the health before the fact is raised);
//   HudHub       the HUD hub closes the menus and pauses, last of the match's reactions;
//   Default      every listener that does not ask for a place, in subscription order.
// Listeners with the same key run in subscription order.

namespace Vantor {

enum class kx_ListenerOrder : int {
    Records = 50,
    KillFeed = 100,
    KillCam = 200,
    Hud = 300,
    KillStreak = 400,
    Mode = 500,
    Bots = 600,
    GameManager = 700,
    HudHub = 800,
    Default = 1000,
};

}  // namespace Vantor
