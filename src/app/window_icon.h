#pragma once
// The window's icon: the planet of the group's logo, cut from blorvik.gif at build time by
// tools/mkicon (the same picture as the desktop's icon).

#include "platform/video/render.h"

namespace zv {

const RgbaImage& WindowIcon();

}  // namespace zv
