/*
 * Gives the sound kit's result numbers names and texts. A code is an index into the message table,
 * so the constants and the order of the strings must change together. SoundMessage is the way from
 * a number to its text and copes with numbers the table does not hold. The named constants cover
 * only part of the table: the other entries have a text but no name here.
 */
#pragma once
// The sound kit's result codes and their messages: one table. Every kit call returns one of
// these codes and nothing else; the caller decides what to do with it.

#include <array>
#include <string_view>

namespace zv {

namespace sound_code {
inline constexpr int kOk = 0;
inline constexpr int kUndefined = 1;
inline constexpr int kOutOfMemory = 2;
// The numbers follow the table and are not consecutive: 3 is a message without a constant, as are
// 5 to 11, 26 and 32 to 37.
inline constexpr int kBadMemoryBlock = 4;
inline constexpr int kOutOfHandles = 12;
inline constexpr int kCannotOpen = 13;
inline constexpr int kCannotRead = 14;
inline constexpr int kBadModule = 15;
inline constexpr int kBadInstrument = 16;
inline constexpr int kBadPatterns = 17;
inline constexpr int kBadChannel = 18;
inline constexpr int kBadHandle = 19;
inline constexpr int kChannelsNotOpen = 20;
inline constexpr int kHardwareFailure = 21;
inline constexpr int kBadArguments = 22;
inline constexpr int kNoSuchFile = 23;
inline constexpr int kBadFileHandle = 24;
inline constexpr int kAccessDenied = 25;
inline constexpr int kTooManyFiles = 27;
inline constexpr int kDiskFull = 28;
inline constexpr int kEndOfFile = 29;
inline constexpr int kInvalidPath = 30;
inline constexpr int kCannotWrite = 31;
}  // namespace sound_code

// The size is written out, so a string too many does not compile, but one too few does and leaves
// an empty text at the end. A string inserted in the middle shifts each later message away from
// its code.
inline constexpr std::array<std::string_view, 38> kSoundMessages = {
    "OK",                                   // 0
    "Undefined error",                      // 1
    "Out of conventional memory",           // 2
    "Conventional memory heap corrupted",   // 3
    "Invalid conventional memory block",    // 4
    "Out of EMS memory",                    // 5
    "EMS memory heap corrupted",            // 6
    "Invalid EMS memory block",             // 7
    "Expanded Memory Manager failure",      // 8
    "Out of soundcard memory",              // 9
    "Soundcard memory heap corrupted",      // 10
    "Invalid soundcard memory block",       // 11
    "Out of instrument handles",            // 12
    "Unable to open file",                  // 13
    "Unable to read file",                  // 14
    "Invalid module file",                  // 15
    "Invalid instrument in module",         // 16
    "Invalid pattern data in module",       // 17
    "Invalid channel number",               // 18
    "Invalid instrument handle",            // 19
    "Sound Device channels not open",       // 20
    "Sound Device hardware failure",        // 21
    "Invalid function arguments",           // 22
    "File does not exist",                  // 23
    "Invalid file handle",                  // 24
    "Access denied",                        // 25
    "File exists",                          // 26
    "Too many open files",                  // 27
    "Disk full",                            // 28
    "Unexpected end of file",               // 29
    "Invalid path",                         // 30
    "Unable to write file",                 // 31
    "Unable to lock Virtual DMA buffer",    // 32
    "Unable to use Virtual DMA Services",   // 33
    "Invalid Virtual DMA Service version",  // 34
    "DPMI failure",                         // 35
    "Invalid segment descriptor",           // 36
    "Out of system resources",              // 37
};

// The message of a code; a code outside the table is an undefined error.
constexpr std::string_view SoundMessage(int code) {
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. With 38
  // entries, 37 is the last code with its own text; 38 and -1 both give entry 1, "Undefined
  // error".
  return code >= 0 && code < static_cast<int>(kSoundMessages.size()) ? kSoundMessages[static_cast<std::size_t>(code)]
                                                                     : kSoundMessages[1];
}

}  // namespace zv
