/*
 * Tells from a file's opening bytes which module players would take it, and lets a test load a
 * module into libxmp and time it. The timing methods each start and end a player of their own, so
 * neither depends on the other having run.
 */
#include "signatures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace zv::modwriter::testing {

std::vector<Player> RecognisingPlayers(std::span<const std::uint8_t> header) {
  // The last signature ends at 1080 + 4 = 1084, so no view below can leave the header.
  if (header.size() < 1084) throw std::invalid_argument("a player reads 1084 bytes");
  auto text = [&](std::size_t at, std::size_t n) {
    return std::string_view(reinterpret_cast<const char*>(header.data()) + at, n);
  };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::vector<Player> players;
  if (text(44, 4) == "SCRM") players.push_back(Player::kS3m);
  const std::string_view tag = text(1080, 4);
  static constexpr std::array<std::string_view, 4> kTags = {"M.K.", "M!K!", "FLT4", "FLT8"};
  // Matches 4CHN to 8CHN; the next line takes two digits before CH, as in 16CH.
  const bool chn = tag[0] >= '4' && tag[0] <= '8' && tag.substr(1) == "CHN";
  const bool ch = digit(tag[0]) && digit(tag[1]) && tag.substr(2) == "CH";
  if (std::find(kTags.begin(), kTags.end(), tag) != kTags.end() || chn || ch)
    players.push_back(Player::kMod);
  if (text(0, 3) == "MTM") players.push_back(Player::kMtm);
  return players;
}

LoadedModule::LoadedModule(const std::vector<std::uint8_t>& bytes) : context_(xmp_create_context()) {
  std::vector<std::uint8_t> copy = bytes;
  loaded_ = xmp_load_module_from_memory(context_, copy.data(), static_cast<long>(copy.size())) == 0;
  if (loaded_) xmp_get_module_info(context_, &info_);
}

LoadedModule::~LoadedModule() {
  if (loaded_) xmp_release_module(context_);
  xmp_free_context(context_);
}

double LoadedModule::SecondsUntilPosition(int position) {
  xmp_start_player(context_, 8000, XMP_FORMAT_MONO);
  double seconds = -1;
  xmp_frame_info frame{};
  double elapsed = 0;
  while (xmp_play_frame(context_) == 0) {
    xmp_get_frame_info(context_, &frame);
    if (frame.loop_count > 0) break;
    // Tested before this frame's time is added, so the result is the moment the position begins.
    // The loop test comes first, so a position met only on a second pass gives -1.
    if (frame.pos == position) {
      seconds = elapsed;
      break;
    }
    elapsed += frame.frame_time / 1e6;
  }
  xmp_end_player(context_);
  return seconds;
}

double LoadedModule::SongSeconds() {
  xmp_start_player(context_, 8000, XMP_FORMAT_MONO);
  xmp_frame_info frame{};
  // The total, in milliseconds, is there once the player has started; no frame need be played.
  xmp_get_frame_info(context_, &frame);
  xmp_end_player(context_);
  return frame.total_time / 1000.0;
}

}  // namespace zv::modwriter::testing
