/*
 * Turns sound settings into a fixed block of bytes and back, and words the first reason a set of
 * them cannot be used. Encoding and decoding share one field order, so a change to either must be
 * made in both. Neither checks values: decoded bytes can hold anything until SoundSettingsProblem
 * has passed them.
 */
#include "platform/kit/sound_settings.h"

#include <algorithm>

namespace zv {

// Negative values go out as two's complement, so -1 becomes the bytes FF FF. A rate of 44100
// (0xAC44) becomes 44 AC.
std::array<std::uint8_t, kSoundSettingsBytes> EncodeSoundSettings(const SoundSettings& s) {
  const std::uint16_t words[7] = {static_cast<std::uint16_t>(s.device),
                                  static_cast<std::uint16_t>(s.cardType),
                                  static_cast<std::uint16_t>(s.port),
                                  static_cast<std::uint16_t>(s.irq),
                                  static_cast<std::uint16_t>(s.dma),
                                  s.mixingRate,
                                  s.outputMode};
  std::array<std::uint8_t, kSoundSettingsBytes> bytes{};
  for (std::size_t i = 0; i < 7; ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
  return bytes;
}

SoundSettings DecodeSoundSettings(std::span<const std::uint8_t, kSoundSettingsBytes> bytes) {
  const auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8); };
  SoundSettings s;
  // The cast through a signed 16-bit type brings FFFF back as -1 instead of 65535.
  s.device = static_cast<std::int16_t>(word(0));
  s.cardType = static_cast<std::int16_t>(word(1));
  s.port = static_cast<std::int16_t>(word(2));
  s.irq = static_cast<std::int16_t>(word(3));
  s.dma = static_cast<std::int16_t>(word(4));
  // Stays unsigned, since rates above 32767 are valid and would turn negative as signed words.
  s.mixingRate = word(5);
  s.outputMode = word(6);
  return s;
}

std::string SoundSettingsProblem(const SoundSettings& s) {
  const auto n = [](long v) { return std::to_string(v); };
  // Must come first: past this check a device other than kDetect serves as an index into
  // kSoundDevices.
  if (s.device < sound_device::kDetect || s.device > sound_device::kNoSound)
    return "device " + n(s.device) + " is not one of -1 (detect) and 0 to 4";
  if (s.device == sound_device::kDetect) {
    if (s.cardType != -1) return "card type " + n(s.cardType) + " is given without a device";
    if (s.outputMode != 0 &&
        std::find(output_mode::kAll.begin(), output_mode::kAll.end(), s.outputMode) == output_mode::kAll.end())
      return "output mode " + n(s.outputMode) + " is not one of 0, 5, 6, 9 and 10";
  } else {
    const DeviceInfo& d = kSoundDevices[static_cast<std::size_t>(s.device)];
    const auto cards = static_cast<long>(d.cards.size());
    // Card types count from 1, and -1 leaves the type open, so 0 is refused.
    if (s.cardType != -1 && (s.cardType < 1 || s.cardType > cards))
      return std::string(d.name) + " has no card type " + n(s.cardType) +
             (cards == 1 ? " (only 1)" : " (1 to " + n(cards) + ")");
    if (s.outputMode != 0 && !d.Offers(s.outputMode))
      return std::string(d.name) + " has no output mode " + n(s.outputMode);
  }
  if (s.irq < -1 || s.irq > 15) return "IRQ " + n(s.irq) + " is not one of 0 to 15";
  if (s.dma < -1 || s.dma > 7) return "DMA channel " + n(s.dma) + " is not one of 0 to 7";
  // Unlike the card type, IRQ and DMA channel, the rate has no value for unset: 0 is refused too.
  if (s.mixingRate < kMinMixingRate || s.mixingRate > kMaxMixingRate)
    return "mixing rate " + n(s.mixingRate) + " Hz; the mixer plays " + n(kMinMixingRate) + " to " + n(kMaxMixingRate) +
           " Hz";
  return {};
}

}  // namespace zv
