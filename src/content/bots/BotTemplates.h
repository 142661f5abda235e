#pragma once
// The bot templates "Bot Team1" and "Bot Team2": the body the master client
// creates as a room object for every bot, with the instantiation data
// [name, team]. The root takes the bot's name; its colliders are hit boxes
// tagged "AI" (the head counts five times), moved by a navigation agent,
// animated by "BotAnimator" and thrown as a ragdoll on death.

namespace content::bots {

inline constexpr const char* kBotTeam1 = "Bot Team1";
inline constexpr const char* kBotTeam2 = "Bot Team2";

// The point of a bot others aim at, above its root.
inline constexpr float kAimHeight = 1.3f;

// Registers both templates with the current client (and the player layers they use).
void RegisterTemplates();

}  // namespace content::bots
