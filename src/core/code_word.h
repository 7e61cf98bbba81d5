#pragma once
// The code word of the restricted articles. It is a setting of the issue: zvpack reads it from
// the settings and the program carries only a salted hash of it (Argon2id, through
// libsodium), so that it cannot be read out of the program file.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

struct CodeWord {
  static constexpr std::size_t kSaltBytes = 16, kHashBytes = 32;
  std::array<std::uint8_t, kSaltBytes> salt{};
  std::array<std::uint8_t, kHashBytes> hash{};
};

// The hash of a word (its CP437 bytes) under a salt; nullopt when the hashing library cannot
// start or runs out of memory.
std::optional<CodeWord> HashCodeWord(std::string_view word, const std::array<std::uint8_t, CodeWord::kSaltBytes>& salt);

// Whether an answer is the code word, compared exactly and with case.
bool IsCodeWord(const CodeWord& codeWord, std::string_view answer);

}  // namespace zv
