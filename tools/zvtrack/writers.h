#pragma once
// The three module writers. Each turns a Song into the bytes of one file and throws
// ModuleError when the song does not fit the format.

#include <cstdint>
#include <vector>

#include "song.h"

namespace zv::modwriter {

// The format named in song.format. MOD files carry "M.K." for 4 channels, "nCHN" for 6 and 8,
// and "nnCH" for every other count; S3M files hold up to 32 channels, MTM files up to 32.
std::vector<std::uint8_t> WriteModule(const Song& song);

std::vector<std::uint8_t> WriteMod(const Song& song);
std::vector<std::uint8_t> WriteS3m(const Song& song);
std::vector<std::uint8_t> WriteMtm(const Song& song);

// The 4-byte tag a MOD file of this many channels carries at offset 1080.
std::string ModTag(int channels);

}  // namespace zv::modwriter
