/*
 * Gathers the display texts as compile-time constants that any includer can use without an object.
 * The constexpr members need no definition elsewhere, while the two name tables are only declared
 * here and get their contents in the source file. Many texts are templates: {0}, {1} and {2} mark
 * where the code that shows them puts its values, and nothing here does that replacement. Tags
 * such as <b>, <color> and <size> are part of the text, so the label that shows it must understand
 * rich text.
 */
#pragma once
// The kit's built-in English texts, the bot nicknames and the city names that
// random room names are drawn from.

#include <array>
#include <string_view>

namespace Vantor {

// The numbers in the placeholders, not their position in the sentence, decide which value goes
// where, so a rewording may move them but must keep their numbers.
struct kx_GameTexts {
    static constexpr std::string_view Players = "Players";
    static constexpr std::string_view TDM = "Team Death Match";
    static constexpr std::string_view FFA = "Free For All";
    static constexpr std::string_view CTF = "Capture The Flag";
    static constexpr std::string_view SND = "Search And Destroy";
    static constexpr std::string_view CP = "Cover Point";
    static constexpr std::string_view GR = "Gun Race";
    static constexpr std::string_view LSM = "Last Man Standing";
    static constexpr std::string_view ELIM = "Elimination";
    static constexpr std::string_view KC = "Kill Confirmed";
    static constexpr std::string_view FPP = "First Person Perspective";
    static constexpr std::string_view TPP = "Third Person Perspective";
    static constexpr std::string_view PickUpMedicalKit = "Pick up medical kit";
    static constexpr std::string_view PickUpAmmoKit = "Pick up Ammo";
    // Here {1} comes before {0}: the item is value 0 and the input to press is value 1. With
    // "Rifle" and "F" it reads "Press F to pick up Rifle", the item's name in colour.
    static constexpr std::string_view PickUpWeapon = "Press {1} to pick up <color=#70ABFF>{0}</color>";
    static constexpr std::string_view PickUpWeaponEquipped = "<color=#70ABFF>{0}</color> is already equipped.";
    static constexpr std::string_view Touch = "Touch";
    static constexpr std::string_view OutOfAmmo = "Out of ammo";
    static constexpr std::string_view Reload = "Reload";
    static constexpr std::string_view LowAmmo = "Low Ammo";
    static constexpr std::string_view PlayerStart = "PLAYER WINNING:<size=8><color=yellow>{0}</color></size>";
    static constexpr std::string_view Killed = "Killed";
    static constexpr std::string_view HeadShot = "HeadShot!";
    // This and the next text have no placeholder for the player, so the code that shows them has
    // to add who joined or left.
    static constexpr std::string_view JoinedInMatch = "joined the server";
    static constexpr std::string_view LeftOfMatch = "Left the server";
    static constexpr std::string_view CommittedSuicide = "has committed suicide";
    static constexpr std::string_view DeathByFall = "death by fall";
    static constexpr std::string_view KilledEnemy = "Killed Enemy";
    static constexpr std::string_view HeatShotBonus = "HeadShot Bonus";
    // The trailing space is part of the text and separates it from whatever is appended.
    static constexpr std::string_view JoinIn = "Join in ";
    // Takes three values: with "Ana", 3 and 10 the second line reads "Ana | 3/10".
    static constexpr std::string_view GRPlayerWinning = "PLAYER WINNING:\n<size=10><color=yellow>{0} | {1}/{2}</color></size>";
    static constexpr std::string_view NoLimit = "No Limit";
    static constexpr std::string_view Spectating = "Spectating";
    static constexpr std::string_view KillingInAction = "KILLED IN ACTION";
    // The "s" after the size tag is the unit, so {0} takes the bare number: 5 shows as "5s".
    static constexpr std::string_view KillZoneMessage = "Return to the battlefield in\n<color=red><size=25>{0}</size>s</color>";
    static constexpr std::string_view ServerMesagge = "[Server]";
    // Repeats the tag of ServerMesagge as plain text, so a change to that tag has to be made here
    // too.
    static constexpr std::string_view OpenChatStart = "[Server]: Welcome to Korvane";
    static constexpr std::string_view NoOneWonName = "No One";
    static constexpr std::string_view AFKWarning = "You are AFK, you will be kicked in: {0}";
    static constexpr std::string_view FinalOneMatch = "Return to Lobby in";
    static constexpr std::string_view FinalRounds = "Won this round!";
    static constexpr std::string_view FinalWinner = "Won this match!";
    static constexpr std::string_view NoRoomsCreated = "THERE ARE NO ROOMS CREATED YET, CREATE ONE TO PLAY.";
    static constexpr std::string_view Spectators = "<b>{0}</b> SPECTATORS";
    // Value 0 is the first number and value 1 the total: 2 and 4 give "2 OF 4".
    static constexpr std::string_view WaitingPlayers = "WAITING FOR PLAYERS <b>{0} OF {1}</b>";
    static constexpr std::string_view RespawnIn = "RESPAWNING IN: {0}";
    static constexpr std::string_view LoadingLocalContent = "PREPARING FOR BATTLE...";
    static constexpr std::string_view ConnectingToGameServer = "CONNECTING TO THE SERVER...";
    static constexpr std::string_view DisconnectCause = "CAUSE: {0}";
    static constexpr std::string_view StartingOfflineRoom = "STARTING OFFLINE ROOM...";
    static constexpr std::string_view StartingMatch = "STARTING MATCH...";
    static constexpr std::string_view QuitGameConfirmation = "<b>Quit game?</b>\n\nAre you sure you want to quit the game?";
    static constexpr std::string_view WaitingTeamBalance = "Waiting to balance team players";
    static constexpr std::string_view CaptureTheFlag = "Has captured the Flag";
    static constexpr std::string_view ObtainedFlag = "Obtained at the {0} flag";
    static constexpr std::string_view CoverPointTime = "TAKING POINT IN: <b>{0}</b>";
    static constexpr std::string_view FireTypeAuto = "AUTO";
    static constexpr std::string_view FireTypeSemi = "SEMI";
    static constexpr std::string_view FireTypeSingle = "SINGLE";
    // The entries are told apart only by position: 0 is "Disable", 1 "Enable" and 2 "Force
    // Enable". Reordering them changes what a stored index shows.
    static constexpr std::array<std::string_view, 3> AntiStropicOptions = {"Disable", "Enable", "Force Enable"};
    // The quotes around white belong to the tag and are escaped for C++; the space before {0}
    // keeps the count off the label.
    static constexpr std::string_view RoomsCreated = "<b>ROOMS:</b><color=\"white\"> {0}</color>";
    static constexpr std::string_view PlayersOnline = "<b>ONLINE:</b><color=\"white\"> {0}</color>";
    static constexpr std::string_view PlayersPlaying = "<b>PLAYING:</b><color=\"white\"> {0}</color>";
    static constexpr std::string_view PlayersInLobby = "<b>LOBBY:</b><color=\"white\"> {0}</color>";
    static constexpr std::string_view KickConfirmation = "{0} HAS BEEN KICKED!";
    static constexpr std::string_view KickFailed = "{0} HAS NOT BEEN KICKED!";
    static constexpr std::string_view VoteBy = "VOTE BY: {0}";
    static constexpr std::string_view KickQuestion = "KICK '{0}'?";
    static constexpr std::string_view YouVote = "YOU VOTE {0}";
    static constexpr std::string_view Kills = "Kills";
    static constexpr std::string_view Deaths = "Deaths";
    static constexpr std::string_view Score = "Score";
    static constexpr std::string_view TimePlayed = "Time Played";
    // The plus sign is fixed, so the value goes in unsigned: 50 gives "Win Match: +50".
    static constexpr std::string_view WinMatch = "Win Match: +{0}";
    static constexpr std::string_view TotalScore = "Total Score";

    // Nicknames of bots and generated player names.
    static const std::array<std::string_view, 115> RandomNames;
    // City names in alphabetical order, for random room names.
    static const std::array<std::string_view, 203> RandomRoomNames;
};

}  // namespace Vantor
