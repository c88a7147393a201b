// Where the play HUD's parts sit among its children. The scene builds them in this order; the
// play-mode record, the contact rules and the HUD controller reach them by position.
#pragma once

namespace hud {

// The HUD's direct children.
inline constexpr int kEagleVisionChild = 0;
inline constexpr int kJoystickChild = 3;
inline constexpr int kLightChild = 4;
inline constexpr int kVictoryChild = 6;
inline constexpr int kPowerUpGroup = 7;      // 7/0 slow-down, 7/1 anti-wall, 7/2 anti-obstacle
inline constexpr int kTutorialGateChild = 9; // 9/0 is hidden while the tutorial runs
inline constexpr int kCountdownImages = 11;  // 11/0, 11/1, 11/2 in the order of the group

// The power-up group's buttons, and their countdown images in the same order.
inline constexpr int kSlowDownButton = 0;
inline constexpr int kAntiWallButton = 1;
inline constexpr int kAntiObstacleButton = 2;

}  // namespace hud
