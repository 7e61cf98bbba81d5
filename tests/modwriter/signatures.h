#pragma once
// Test helpers: the header signatures by which the reader's three module players know their
// files, and loading bytes into libxmp.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <xmp.h>

namespace zv::modwriter::testing {

enum class Player { kS3m, kMod, kMtm };

// The players, asked in the order S3M, MOD, MTM, that take a file from its first 1084 bytes.
std::vector<Player> RecognisingPlayers(std::span<const std::uint8_t> header);

// A libxmp context holding one loaded module; loaded() is false when libxmp refused it.
class LoadedModule {
 public:
  explicit LoadedModule(const std::vector<std::uint8_t>& bytes);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  bool loaded() const { return loaded_; }
  const xmp_module& module() const { return *info_.mod; }
  std::string type() const { return info_.mod->type; }
  // Plays from the start and returns the seconds until the song reaches order `position`,
  // or -1 if it loops first.
  double SecondsUntilPosition(int position);
  // The length in seconds that libxmp works out for one pass of the song.
  double SongSeconds();
  xmp_context context() const { return context_; }

 private:
  xmp_context context_;
  xmp_module_info info_{};
  bool loaded_ = false;
};

}  // namespace zv::modwriter::testing
