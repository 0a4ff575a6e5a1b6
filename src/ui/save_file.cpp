/*
 * Brackets a save without writing anything itself. CheckSaveTarget comes before the write and
 * yields the path to use; ShowSaveFailure comes after a write that failed. Both report through
 * ShowFileError, so a target refused beforehand and an errno of EACCES give the same message.
 */
#include "ui/save_file.h"

#include <cerrno>

#include "platform/file.h"
#include "text/cp437.h"
#include "ui/screen.h"

namespace kw {

// An errno without a case, such as ENOSPC, becomes 0 and so ends in the general "Daten nicht
// abgespeichert" message.
int DosErrorCode(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
    case ETXTBSY: return kDosAccessDenied;
    default: return kDosOtherError;
  }
}

void ShowFileError(Toolkit& tk, int code) {
  std::string_view text;
  switch (code) {
    case kDosPathNotFound: text = "Fehler! Pfad nicht gefunden."; break;
    // The only text here with an umlaut, so it needs converting to the screen's CP437.
    case kDosTooManyOpenFiles: text = u8"Fehler! Zu viele Dateien geöffnet."_cp; break;
    case kDosAccessDenied: text = "Fehler! Dateizugriff verweigert."; break;
    default: text = "Fehler! Daten nicht abgespeichert!"; break;
  }
  ShowErrorUntilEvent(tk, text, "Fehler beim Speichern");
}

std::optional<std::string> CheckSaveTarget(Toolkit& tk, WindowPos confirmPos, std::string_view name,
                                           std::string_view helpTopic) {
  const SaveTarget target = ResolveSaveTarget(name);
  // A device, a pipe or a directory is no file to replace.
  if (target.kind == SaveTargetKind::kNotAFile) {
    ShowFileError(tk, kDosAccessDenied);
    return std::nullopt;
  }
  // Asked before the writable test: a read-only file is first confirmed, then refused. Declining
  // returns without a message.
  if (target.kind == SaveTargetKind::kFile && !ConfirmOverwrite(tk, confirmPos, name, helpTopic)) return std::nullopt;
  if (target.kind == SaveTargetKind::kFile && !target.writable) {
    ShowFileError(tk, kDosAccessDenied);
    return std::nullopt;
  }
  // Any other kind arrives here unasked and without a look at writable.
  return target.path;
}

void ShowSaveFailure(Toolkit& tk, int errorNumber) { ShowFileError(tk, DosErrorCode(errorNumber)); }

}  // namespace kw
