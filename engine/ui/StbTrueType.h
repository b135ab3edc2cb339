#pragma once
// stb_truetype (with stb_rect_pack for its packer), declarations only; StbTrueType.cpp holds
// the implementation, private to this module.

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
