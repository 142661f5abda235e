/*
 * Turns a bone value into its name by using the enum's number as an index into a table. The table
 * and the enum must therefore list the bones in the same order.
 */
#include "platform/animation/HumanBodyBones.h"

namespace engine {

namespace {
// Hips is entry 0, Jaw entry 23 and UpperChest entry 54, as in the enum.
constexpr const char* kNames[] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest",
    "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw", "LeftThumbProximal",
    "LeftThumbIntermediate", "LeftThumbDistal", "LeftIndexProximal", "LeftIndexIntermediate", "LeftIndexDistal",
    "LeftMiddleProximal", "LeftMiddleIntermediate", "LeftMiddleDistal", "LeftRingProximal", "LeftRingIntermediate",
    "LeftRingDistal", "LeftLittleProximal", "LeftLittleIntermediate", "LeftLittleDistal", "RightThumbProximal",
    "RightThumbIntermediate", "RightThumbDistal", "RightIndexProximal", "RightIndexIntermediate", "RightIndexDistal",
    "RightMiddleProximal", "RightMiddleIntermediate", "RightMiddleDistal", "RightRingProximal",
    "RightRingIntermediate", "RightRingDistal", "RightLittleProximal", "RightLittleIntermediate",
    "RightLittleDistal", "UpperChest"};
// Catches a bone added on one side only; two swapped names would still compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kHumanBoneCount);
}  // namespace

const char* HumanBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    // LastBone and values cast from outside the range give an empty string, not null.
    return i >= 0 && i < kHumanBoneCount ? kNames[i] : "";
}

}  // namespace engine
