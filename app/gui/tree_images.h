// The images of the model and result tree: 29 item icons, the state images (check boxes and
// radio marks) and the colour swatches (black, white, then the 40 group colours), painted here.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <vector>

namespace gui {

inline constexpr int kTreeIconCount = 29;
inline constexpr int kGroupColorCount = 40;

// The 40 default group colours, {blue, green, red, reserved} each.
extern const std::uint8_t kGroupColors[kGroupColorCount][4];

// The normal image list: the icons, then the swatches of black, white and the group colours.
std::vector<QPixmap> CreateNormalImages();
// A swatch: the colour (0x00BBGGRR) inside a frame, transparent corners.
QPixmap ComposeSwatch(std::uint32_t colour);
// State image 1 to 7 (0: none), 14 x 13 pixels.
QPixmap StateImage(int state);

}  // namespace gui
