// The checks and messages every save of a file shares: what lies under the typed name is
// looked at first, a directory, device, FIFO, socket or loop of links is
// refused, an existing file is replaced only after "Überschreiben" and only
// when it may be written, a link is written through to its target, and a
// failure names its reason ("Pfad nicht gefunden", "Dateizugriff
// verweigert").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/dialogs.h"

namespace kw {

struct Toolkit;

// The DOS error codes a failed save is reported by.
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosOtherError = 0;

// The DOS error code for an errno of a failed file operation.
int DosErrorCode(int errorNumber);

// The message for a DOS error code, until one event; F1 there opens the help
// page "Fehler beim Speichern".
void ShowFileError(Toolkit& tk, int code);

// Looks at what `name` is before a save. Returns the path to write (a link's
// target), or nullopt when the save stops here: the user kept an existing
// file, or the target is refused (its message shown).
std::optional<std::string> CheckSaveTarget(Toolkit& tk, WindowPos confirmPos, std::string_view name,
                                           std::string_view helpTopic);

// After a failed write: the message for its errno.
void ShowSaveFailure(Toolkit& tk, int errorNumber);

}  // namespace kw
