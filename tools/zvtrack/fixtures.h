#pragma once
// Module files made to order for the tests of the music code, from the same writers as the
// issue's music. Every function returns the bytes of one file and always the same bytes.
//
//   ModuleWithChannels(Format::kS3m, 17)  an S3M of exactly 17 channels
//   ModuleWithChannels(Format::kMod, 16)  a MOD tagged "16CH" (4 gives "M.K.", 6/8 "nCHN")
//   ShortModule()                         an S3M of fewer than 1084 bytes ("SCRM" at 44)
//   UnknownModule()                       a 15-instrument Soundtracker module: a module
//                                         file with none of the S3M, MOD or MTM signatures
//   SmallMtm()                            a 4-channel MTM that libxmp plays
//   FastSong(orders)                      an S3M of that many orders of one short pattern
//                                         at the fastest tempo: about 0.15 s an order
//
// Each of them holds one short tune in which every channel plays a note.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "song.h"

namespace zv::modwriter {

// channels: 1..32. Throws ModuleError for a count the format cannot hold.
std::vector<std::uint8_t> ModuleWithChannels(Format format, int channels);
std::vector<std::uint8_t> ShortModule();
std::vector<std::uint8_t> UnknownModule();
std::vector<std::uint8_t> SmallMtm();
std::vector<std::uint8_t> FastSong(int orders);

struct Fixture {
  std::string fileName;
  std::vector<std::uint8_t> bytes;
};

// The set "zvtrack fixtures OUTDIR" writes: s3m16ch.s3m s3m17ch.s3m mod16ch.mod mod17ch.mod
// mod4ch.mod short.s3m unknown.mod small.mtm.
std::vector<Fixture> AllFixtures();
void WriteFixtures(const std::filesystem::path& directory);

}  // namespace zv::modwriter
