#include "ui/file_dialog.h"

#include <optional>
#include <utility>

#include "platform/path.h"
#include "platform/system.h"
#include "text/cp437.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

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
  c.fg = palette::kFileList.fg;
  c.bg = palette::kFileList.bg;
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

namespace {

enum class FileCommand { kHelp, kCancel };

// The place list below the file list, its entry of the current directory
// selected.
Control* ShowPlaces(Toolkit& tk, const std::vector<FileDialogPlace>& places) {
  SetColors(tk, palette::kFileList);
  ControlPtr drivesOwner = NewList(tk, static_cast<int>(places.size()));
  Control* drives = drivesOwner.get();
  drives->x = 2;
  drives->y = 14;
  drives->List().rowStep = 0;
  drives->List().selected = 1;
  const std::string current = WithTrailingSlash(CurrentDirectory());
  for (std::size_t i = 0; i < places.size(); ++i) {
    drives->List().items[i] = places[i].label;
    if (i > 0 && Under(current, places[i].directory))
      drives->List().selected = static_cast<std::uint16_t>(i + 1);
  }
  ShowList(tk, std::move(drivesOwner));
  return drives;
}

// The dialog's file list and place list while it is open; the outcome is
// whether a file was chosen.
class FileChoice {
 public:
  FileChoice(Toolkit& tk, std::string_view pattern, std::string_view startDir)
      : tk_(tk), pattern_(pattern), places_(FileDialogPlaces()) {
    drives_ = ShowPlaces(tk, places_);
    files_ = AddFileList(tk, FileListRecord(AbsoluteDirectory(startDir), pattern));
  }

  bool Run() {
    const CommandTable<FileCommand> commands = Rows().Table();
    return RunModal<bool>(tk_, {.help = [] { return HelpContext{"Dateisuche", 0}; },
                                .handle = [&](Event& ev) { return Handle(ev, commands); },
                                .settle = [&] { return chosen_; }});
  }

  // The chosen file's full name, the lists taken off.
  void End(bool chosen, std::string& result) {
    if (chosen) {
      SetFocus(tk_, files_);
      RemoveFileList(tk_, result);
      DropControl(tk_);
    } else {
      DropControl(tk_);
      DropControl(tk_);
    }
  }

  static CommandRows<FileCommand> Rows() { return {{HelpRow(FileCommand::kHelp), CancelRow(FileCommand::kCancel)}}; }

 private:
  // Another place chosen: its directory listed, the focus kept on the
  // place list.
  void ChangePlace(Event& ev) {
    DispatchEvent(tk_, ev);
    SetFocus(tk_, files_);
    std::string ignored;
    RemoveFileList(tk_, ignored);
    const std::size_t k = std::min<std::size_t>(drives_->List().selected, places_.size());
    files_ = AddFileList(tk_, FileListRecord(places_[k - 1].directory, pattern_));
    SetFocus(tk_, drives_);
  }

  // Only the events of the window and its lists reach the toolkit.
  EventUse Handle(Event& ev, const CommandTable<FileCommand>& commands) {
    if (commands.Find(ev) == FileCommand::kCancel) chosen_ = false;
    switch (ev.kind) {
      case evCloseBox: chosen_ = false; break;
      case evFileChosen: chosen_ = ev.flag == 0; break;
      case evListChosen:
        if (ev.flag == 1) chosen_ = false;
        break;
      case evListScroll: ChangePlace(ev); break;
      case evDragWindow:
      case evFocusNext:
      case evFileScroll:
      case evFileSelect:
      case evFileDir: return EventUse::kPass;
      default: break;
    }
    return EventUse::kTaken;
  }

  Toolkit& tk_;
  std::string_view pattern_;
  std::vector<FileDialogPlace> places_;
  Control* drives_ = nullptr;
  Control* files_ = nullptr;
  std::optional<bool> chosen_;
};

}  // namespace

void FileDialog(Toolkit& tk, WindowPos pos, std::string& result, std::string_view title,
                std::string_view pattern, std::string_view startDir) {
  result.clear();
  const int x = pos.column;
  const int y = pos.row;
  // Modal: a click on another window must not take the input away while the
  // dialog works on its own controls.
  OpenWindow(tk, x, y, x + 32, y + 15, palette::kDialog, title.substr(0, 40));
  FileChoice::Rows().AddHints(tk);
  FileChoice choice(tk, pattern, startDir);
  choice.End(choice.Run(), result);
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  GetWindowRect(tk, x1, y1, x2, y2);
  pos.column = static_cast<std::uint8_t>(x1);
  pos.row = static_cast<std::uint8_t>(y1);
  CloseWindow(tk);
}

}  // namespace kw
