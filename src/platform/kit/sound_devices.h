#pragma once
// The five sound devices the kit knows, their cards, resources and output modes, and the
// seven sound settings that choose one of them (kept in ZV.CFG).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zv {

// Output mode flags; a mode is one of 5, 6, 9 or 10, and 0 lets the device choose.
namespace output_mode {
inline constexpr std::uint16_t kMono = 1, kStereo = 2, k8Bit = 4, k16Bit = 8;
inline constexpr std::uint16_t k8BitMono = k8Bit | kMono, k8BitStereo = k8Bit | kStereo, k16BitMono = k16Bit | kMono,
                               k16BitStereo = k16Bit | kStereo;
inline constexpr std::array<std::uint16_t, 4> kAll = {k8BitMono, k8BitStereo, k16BitMono, k16BitStereo};
}  // namespace output_mode

namespace sound_device {
inline constexpr std::int16_t kDetect = -1, kGravis = 0, kProAudio = 1, kWindowsSound = 2, kSoundBlaster = 3,
                              kNoSound = 4;
inline constexpr int kCount = 5;
}  // namespace sound_device

// The values of one start: -1 is "not chosen", the device's default or what it detects.
struct SoundSettings {
  std::int16_t device = sound_device::kDetect;
  std::int16_t cardType = -1;  // 1-based within the device
  std::int16_t port = -1;
  std::int16_t irq = -1;
  std::int16_t dma = -1;
  std::uint16_t mixingRate = 44100;
  std::uint16_t outputMode = 0;
  friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

// What a device asks in the setup and what it takes.
struct DeviceInfo {
  std::string_view name;
  std::span<const std::string_view> cards;
  std::span<const std::int16_t> ports;  // in the order the setup lists them
  std::int16_t defaultPort, defaultIrq, defaultDma;
  bool asksPort, asksIrq, asksDma, asksRate, asksMode;
  std::uint16_t modeFlags;  // the flags its output modes may use
  // One of the four modes, with only flags the device has.
  constexpr bool Offers(std::uint16_t mode) const {
    for (const std::uint16_t m : output_mode::kAll)
      if (m == mode) return (mode & ~modeFlags) == 0;
    return false;
  }
};

namespace sound_tables {
inline constexpr std::string_view kGravisCards[] = {"Gravis UltraSound (GF1 hardware mixing)"};
inline constexpr std::string_view kProAudioCards[] = {"Pro Audio Spectrum", "Pro Audio Spectrum plus",
                                                      "Pro Audio Spectrum 16"};
inline constexpr std::string_view kWindowsSoundCards[] = {"Windows Sound System (Crystal/Analog CODEC)"};
inline constexpr std::string_view kSoundBlasterCards[] = {
    "Sound Blaster 1.0 or clone (DSP v1.xx)", "Sound Blaster 1.5 (DSP v2.00)", "Sound Blaster 2.0 (DSP v2.01)",
    "Sound Blaster Pro (DSP v3.xx)", "Sound Blaster 16 (DSP v4.00+)"};
inline constexpr std::string_view kNoSoundCards[] = {"No Sound"};

inline constexpr std::int16_t kSixPorts[] = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260};
inline constexpr std::int16_t kProAudioPorts[] = {0x388, 0x384, 0x38C, 0x288};
inline constexpr std::int16_t kWindowsSoundPorts[] = {0x530, 0x604, 0xE80, 0xF40};
}  // namespace sound_tables

inline constexpr std::uint16_t kAllModeFlags =
    output_mode::kMono | output_mode::kStereo | output_mode::k8Bit | output_mode::k16Bit;

inline constexpr std::array<DeviceInfo, sound_device::kCount> kSoundDevices = {{
    {.name = "Gravis UltraSound",
     .cards = sound_tables::kGravisCards,
     .ports = sound_tables::kSixPorts,
     .defaultPort = 0x220,
     .defaultIrq = -1,
     .defaultDma = -1,
     .asksPort = true,
     .asksIrq = false,
     .asksDma = false,
     .asksRate = false,
     .asksMode = true,
     .modeFlags = output_mode::kMono | output_mode::kStereo | output_mode::k16Bit},
    {.name = "Pro Audio Spectrum",
     .cards = sound_tables::kProAudioCards,
     .ports = sound_tables::kProAudioPorts,
     .defaultPort = 0x388,
     .defaultIrq = 15,
     .defaultDma = 5,
     .asksPort = true,
     .asksIrq = true,
     .asksDma = true,
     .asksRate = true,
     .asksMode = true,
     .modeFlags = kAllModeFlags},
    {.name = "Windows Sound System",
     .cards = sound_tables::kWindowsSoundCards,
     .ports = sound_tables::kWindowsSoundPorts,
     .defaultPort = 0x530,
     .defaultIrq = 9,
     .defaultDma = 3,
     .asksPort = true,
     .asksIrq = true,
     .asksDma = true,
     .asksRate = true,
     .asksMode = true,
     .modeFlags = kAllModeFlags},
    {.name = "Sound Blaster",
     .cards = sound_tables::kSoundBlasterCards,
     .ports = sound_tables::kSixPorts,
     .defaultPort = 0x220,
     .defaultIrq = 5,
     .defaultDma = 1,
     .asksPort = true,
     .asksIrq = true,
     .asksDma = true,
     .asksRate = true,
     .asksMode = true,
     .modeFlags = kAllModeFlags},
    {.name = "No Sound",
     .cards = sound_tables::kNoSoundCards,
     .ports = {},
     .defaultPort = -1,
     .defaultIrq = -1,
     .defaultDma = -1,
     .asksPort = false,
     .asksIrq = false,
     .asksDma = false,
     .asksRate = false,
     .asksMode = false,
     .modeFlags = 0},
}};

inline constexpr std::array<std::int16_t, 10> kSoundIrqs = {2, 3, 4, 5, 7, 9, 10, 11, 12, 15};
inline constexpr std::array<std::int16_t, 6> kSoundDmas = {0, 1, 3, 5, 6, 7};

// The card a detection finds, with the resources it runs on.
struct DetectedCard {
  std::int16_t device = sound_device::kNoSound;
  std::int16_t cardType = 1;
  std::int16_t port = -1, irq = -1, dma = -1;
};

}  // namespace zv
