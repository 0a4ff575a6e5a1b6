// Fatal errors and memory checks of the toolkit: the error status with its
// severity threshold, the fatal report, and the allocation guards.
#pragma once

#include <cstdint>
#include <string_view>

namespace kw {

struct Toolkit;

// Toolkit error codes.
namespace tkerr {
inline constexpr std::int8_t kEmptyControlList = -1;
inline constexpr std::int8_t kNotAList = -2;
inline constexpr std::int8_t kNotACheckBox = -3;
inline constexpr std::int8_t kNotAFileList = -4;
inline constexpr std::int8_t kControlNotInList = -6;
inline constexpr std::int8_t kBadPage = -7;
inline constexpr std::int8_t kNoWindowSlot = -8;
inline constexpr std::int8_t kWindowNotInList = -9;
inline constexpr std::int8_t kAdapter = -10;
inline constexpr std::int8_t kMenuTooWide = -11;
inline constexpr std::int8_t kKeyHintTooFar = -12;
inline constexpr std::int8_t kNoMemory = -13;
}  // namespace tkerr

// Severity levels of the checks.
inline constexpr std::int8_t kLevelFatal = -15;
inline constexpr std::int8_t kLevelMinor = -20;

// Records an error (the last one stays until the end of the run).
void SetToolkitError(Toolkit& tk, std::int8_t code);
// Stops the program when an error is recorded and the threshold is <= level.
void CheckToolkitError(Toolkit& tk, std::int8_t level);
// Reports the recorded error ("Laufzeit-Fehler Nr. ...") and stops with exit code 1.
[[noreturn]] void ToolkitFail(Toolkit& tk);
// Toolkit allocation guard: stops the program when fewer than `needed` bytes
// can be allocated.
void RequireMemory(Toolkit& tk, std::int64_t needed);
// The program's allocation guard.
void CheckMemory(Toolkit& tk, std::int64_t needed);
// "Laufzeitfehler: " + msg (cut to 80 characters) and "Programm wird
// beendet.", exit code 1. Does not restore the screen itself.
[[noreturn]] void FatalError(Toolkit& tk, std::string_view msg_cp437);

// The memory the process may still allocate (AvailableMemory of the platform,
// at most the largest std::int64_t), measured again at most every 50 ms.
std::int64_t LargestFreeBlock();

// Makes engine fatal stops (kw::FatalStop) shut the toolkit's screen down
// before the message is printed; nullptr removes the handler again.
void InstallFatalHandler(Toolkit* tk);
// Removes the handler if it was installed for tk (a toolkit going away).
void ForgetFatalHandler(const Toolkit* tk);

}  // namespace kw
