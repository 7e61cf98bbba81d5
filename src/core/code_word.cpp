/*
 * Turns a word into a salted Argon2id hash and checks an answer by hashing it under the stored
 * salt and comparing the two.
 */
#include "core/code_word.h"

#include <sodium.h>

namespace zv {

std::optional<CodeWord> HashCodeWord(std::string_view word, const std::array<std::uint8_t, CodeWord::kSaltBytes>& salt) {
  static_assert(CodeWord::kSaltBytes == crypto_pwhash_SALTBYTES);
  if (sodium_init() < 0) return std::nullopt;
  CodeWord result;
  result.salt = salt;
  if (crypto_pwhash(result.hash.data(), result.hash.size(), word.data(), word.size(), salt.data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return result;
}

bool IsCodeWord(const CodeWord& codeWord, std::string_view answer) {
  const auto tried = HashCodeWord(answer, codeWord.salt);
  // A hash that could not be computed counts as a wrong answer; sodium_memcmp takes the same time
  // wherever the bytes differ.
  return tried && sodium_memcmp(tried->hash.data(), codeWord.hash.data(), codeWord.hash.size()) == 0;
}

}  // namespace zv
