#pragma once
// ZV.CFG: the seven sound settings as 16-bit little-endian words, 14 bytes and nothing else,
// and the check that refuses what no device can start with.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/kit/sound_devices.h"

namespace zv {

// The mixer plays at these rates (the module library's own limits).
inline constexpr unsigned kMinMixingRate = 4000;
inline constexpr unsigned kMaxMixingRate = 49170;

inline constexpr std::size_t kSoundSettingsBytes = 14;

std::array<std::uint8_t, kSoundSettingsBytes> EncodeSoundSettings(const SoundSettings& settings);
// The first 14 bytes; the caller has checked that there are that many.
SoundSettings DecodeSoundSettings(std::span<const std::uint8_t, kSoundSettingsBytes> bytes);

// Empty when a device can start with the settings, else what is wrong, in words.
std::string SoundSettingsProblem(const SoundSettings& settings);

}  // namespace zv
