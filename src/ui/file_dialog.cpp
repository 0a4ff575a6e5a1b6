/*
 * Runs a modal window with two controls, a one-row list of start places and a file list, until a
 * file is chosen or the user leaves. Scrolling the place list replaces the file list with one for
 * the new directory. The chosen path is collected as the file list is removed, so the controls
 * must be taken down before the window is closed.
 */
#include "ui/file_dialog.h"

#include <optional>
#include <utility>

#include "platform/path.h"
#include "platform/system.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

namespace {

constexpr int kWhite = 15;
constexpr int kCyan = 3;
constexpr int kYellow = 14;
constexpr int kBlue = 1;
// Date, time, files, directories, sorted, files first.
constexpr std::uint8_t kDialogFlags = 123;

// startDir made absolute and normalised, in CP437, ending in the separator.
std::string AbsoluteDirectory(std::string_view startDir) { return WithTrailingSlash(FullPath(startDir)); }

// A plain prefix test that needs both paths to end in the separator; otherwise "/home/an" would
// also match "/home/anna/". A directory counts as under itself.
bool Under(const std::string& dir, const std::string& base) {
  return dir.size() >= base.size() && dir.compare(0, base.size(), base) == 0;
}

Control FileListRecord(const std::string& path, std::string_view pattern) {
  Control c;
  FileListData d;
  d.flags = kDialogFlags;
  d.path = path;
  d.pattern = std::string(pattern.substr(0, 10));
  c.data = std::move(d);
  c.x = 2;
  c.y = 1;
  c.width = 10;
  c.fg = kYellow;
  c.bg = kBlue;
  return c;
}

}  // namespace

// The root is added first without any check, so the list is never empty and entry 1 always exists.
std::vector<FileDialogPlace> FileDialogPlaces() {
  std::vector<FileDialogPlace> places;
  places.push_back({"Laufwerk /", "/"});
  const std::optional<std::string> home = GetEnvironment("HOME");
  if (home && !home->empty() && DirectoryExists(*home)) {
    const std::string dir = AbsoluteDirectory(*home);
    if (dir != "/") places.push_back({"Laufwerk ~", dir});
  }
  return places;
}

void FileDialog(Toolkit& tk, WindowPos pos, std::string& result, std::string_view title,
                std::string_view pattern, std::string_view startDir) {
  result.clear();
  const int x = pos.column;
  const int y = pos.row;
  // Modal: a click on another window must not take the input away while the
  // dialog works on its own controls.
  OpenWindow(tk, x, y, x + 32, y + 15, kWhite, kCyan, title.substr(0, 40));
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);

  const std::vector<FileDialogPlace> places = FileDialogPlaces();
  SetColors(tk, kYellow, kBlue);
  ControlPtr drivesOwner = NewList(tk, static_cast<int>(places.size()));
  Control* drives = drivesOwner.get();
  drives->x = 2;
  drives->y = 14;
  drives->List().rowStep = 0;
  drives->List().selected = 1;
  const std::string current = WithTrailingSlash(CurrentDirectory());
  for (std::size_t i = 0; i < places.size(); ++i) {
    drives->List().items[i] = places[i].label;
    // The root is skipped because it is a prefix of every absolute path and is already
    // preselected. List selections count from 1, so index 1 is stored as 2. This only sets the
    // highlight; the file list itself starts in startDir.
    if (i > 0 && Under(current, places[i].directory))
      drives->List().selected = static_cast<std::uint16_t>(i + 1);
  }
  ShowList(tk, std::move(drivesOwner));

  Control* files = AddFileList(tk, FileListRecord(AbsoluteDirectory(startDir), pattern));
  bool chosen = false;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evKey && (ev.code == kKeyF1 || ev.code == kKeyAltF1)) {
      HelpKey(tk, ev, "Dateisuche");
      continue;
    }
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evKey && ev.code == kKeyEsc) break;
    if (ev.kind == evFileChosen) {
      chosen = ev.flag == 0;
      break;
    }
    // Flag 1 leaves the dialog without a result; any other choice in the place list is ignored,
    // since scrolling has already switched the directory.
    if (ev.kind == evListChosen) {
      if (ev.flag == 1) break;
      continue;
    }
    if (ev.kind == evListScroll) {
      // Dispatching comes first so that selected holds the new place when it is read below.
      DispatchEvent(tk, ev);
      // RemoveFileList is not told which control to remove, so the file list gets the focus first.
      // The path it returns is discarded, and the focus then goes back to the places so that
      // scrolling can continue.
      SetFocus(tk, files);
      std::string ignored;
      RemoveFileList(tk, ignored);
      const std::size_t k = std::min<std::size_t>(drives->List().selected, places.size());
      // With selected = 2 this opens places[1]. The files pointer must be renewed, as the old list
      // is gone.
      files = AddFileList(tk, FileListRecord(places[k - 1].directory, pattern));
      SetFocus(tk, drives);
      continue;
    }
    if (ev.kind == evDragWindow || ev.kind == evFocusNext || ev.kind == evFileScroll ||
        ev.kind == evFileSelect || ev.kind == evFileDir)
      DispatchEvent(tk, ev);
  }
  // Both branches remove two controls: RemoveFileList takes the file list and fills result,
  // leaving one to drop, while a cancelled dialog drops both and keeps result empty.
  if (chosen) {
    SetFocus(tk, files);
    RemoveFileList(tk, result);
    DropControl(tk);
  } else {
    DropControl(tk);
    DropControl(tk);
  }
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // The corner has to be read while the dialog's window is still open.
  GetWindowRect(tk, x1, y1, x2, y2);
  pos.column = static_cast<std::uint8_t>(x1);
  pos.row = static_cast<std::uint8_t>(y1);
  CloseWindow(tk);
}

}  // namespace kw
