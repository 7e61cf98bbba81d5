#include "fixtures.h"

#include <stdexcept>

#include "synth.h"
#include "write_file.h"
#include "writers.h"

namespace zv::modwriter {
namespace {

Sample Voice() {
  InstrumentDefinition def{"square", "square", {{"cycle", "32"}, {"decay", "200"}, {"sustain", "0.5"}}};
  return Synthesize(def);
}

// One pattern; channel c plays a note of a C major arpeggio on row 4 * (c % 16).
Song Tune(Format format, int channels, int samples) {
  Song song;
  song.title = "fixture " + std::to_string(channels) + "ch";
  song.format = format;
  song.channels = channels;
  for (int i = 0; i < samples; ++i) song.samples.push_back(Voice());
  Pattern p("p0", 64, channels);
  static constexpr int kChord[4] = {0, 4, 7, 12};
  for (int ch = 0; ch < channels; ++ch) {
    Cell& c = p.at(4 * (ch % 16), ch);
    c.note = kMiddleC + kChord[ch % 4];
    c.instrument = 1;
  }
  song.patterns.push_back(p);
  song.orders = {0};
  return song;
}

}  // namespace

std::vector<std::uint8_t> ModuleWithChannels(Format format, int channels) {
  return WriteModule(Tune(format, channels, 1));
}

std::vector<std::uint8_t> FastSong(int orders) {
  Song song = Tune(Format::kS3m, 4, 1);
  song.title = "fast song";
  song.speed = 1;
  song.tempo = 255;
  song.patterns[0] = Pattern("p0", 16, 4);
  song.patterns[0].at(0, 0).note = kMiddleC;
  song.patterns[0].at(0, 0).instrument = 1;
  song.orders.assign(static_cast<std::size_t>(orders), 0);
  std::vector<std::uint8_t> bytes = WriteS3m(song);
  // A player reads the first 1084 bytes before it loads a file; the S3M's end is not looked at.
  if (bytes.size() < 1084) bytes.resize(1084);
  return bytes;
}

std::vector<std::uint8_t> ShortModule() {
  Song song = Tune(Format::kS3m, 4, 0);
  song.patterns[0] = Pattern("p0", 64, 4);  // no notes: there is no instrument to play
  return WriteS3m(song);
}

std::vector<std::uint8_t> UnknownModule() {
  // Soundtracker's layout: 15 instruments and no tag, so the bytes at 1080 are pattern data.
  const Song song = Tune(Format::kMod, 4, 1);
  std::vector<std::uint8_t> mod = WriteMod(song);
  constexpr std::size_t kHeader31 = 20 + 31 * 30;
  constexpr std::size_t kHeader15 = 20 + 15 * 30;
  std::vector<std::uint8_t> out(mod.begin(), mod.begin() + kHeader15);
  out.push_back(mod[kHeader31]);  // song length
  out.push_back(0x78);            // Soundtracker's restart byte
  out.insert(out.end(), mod.begin() + kHeader31 + 2, mod.begin() + kHeader31 + 2 + 128);
  out.insert(out.end(), mod.begin() + 1084, mod.end());  // patterns and sample data
  return out;
}

std::vector<std::uint8_t> SmallMtm() { return WriteMtm(Tune(Format::kMtm, 4, 1)); }

std::vector<Fixture> AllFixtures() {
  return {
      {"s3m16ch.s3m", ModuleWithChannels(Format::kS3m, 16)},
      {"s3m17ch.s3m", ModuleWithChannels(Format::kS3m, 17)},
      {"mod16ch.mod", ModuleWithChannels(Format::kMod, 16)},
      {"mod17ch.mod", ModuleWithChannels(Format::kMod, 17)},
      {"mod4ch.mod", ModuleWithChannels(Format::kMod, 4)},
      {"short.s3m", ShortModule()},
      {"unknown.mod", UnknownModule()},
      {"small.mtm", SmallMtm()},
  };
}

void WriteFixtures(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  for (const Fixture& f : AllFixtures()) {
    const std::filesystem::path path = directory / f.fileName;
    if (!tools::WriteFile(path, f.bytes)) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace zv::modwriter
