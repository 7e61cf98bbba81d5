#pragma once
// The ways a run ends early. They unwind to main, which finishes the front end and exits.

#include <string>

namespace zv {

// DOS error numbers of the run-time error report.
enum class DosError : int {
  kNone = 0,  // no error: what the Try* calls return on success
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kDiskReadError = 100,  // read past the end of a file
  kDiskWriteError = 101, // write failed, disk full
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
};

// The program ends with this exit code; what it had to say is already on the console.
struct ProgramExit {
  int code = 0;
};

// An unexpected file failure: "Runtime error N at LOCATION", exit code N.
struct RunTimeError {
  int code = 0;
  std::string location;
  std::string detail;  // what went wrong in English, for the diagnostics; may be empty
};

// Where in the program a failure happened: the file and line of the call that failed.
struct CodeSite {
  const char* file;
  int line;
  constexpr CodeSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

[[noreturn]] void RaiseRunTimeError(DosError error,
                                    CodeSite where = {});
[[noreturn]] void RaiseRunTimeError(DosError error, std::string detail, CodeSite where = {});
std::string CodeLocation(const CodeSite& where);

// The host asked to close the window.
struct HostQuit {};

// SIGTERM, SIGINT or SIGHUP while the run could not end as a closed window does (the resource
// phase): exit code 128 + the signal's number.
struct Signalled {
  int number = 0;
};

// A test script's keys have all been read and the program waits for another: the run ends.
struct NoMoreInput {};

}  // namespace zv
