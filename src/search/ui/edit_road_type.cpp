/*
 * Lets the user change the road type of one connection of a place and stores it in the map file.
 * EditRoadType checks the slot and whether the map can be written, shows the list of types and
 * hands a confirmed choice to SaveRoadType. That changes the record in memory, calls the write
 * hook of the context and puts the old type back unless the result is kWritten. WriteShownRoadType
 * reads the record from the file again and writes only if it still equals what the user was shown.
 * Results of the map layer pass through ResultOf, so that checking and writing share the same
 * messages.
 */
#include "search/ui/edit_road_type.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/place_names.h"
#include "platform/path.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// The commands of the dialog: Return saves the type chosen in the list, Esc
// leaves it.
enum class EditCommand { kHelp, kSave, kCancel };

CommandRows<EditCommand> EditRows() {
  return DialogRows(EditCommand::kHelp, EditCommand::kSave, "Speichern", EditCommand::kCancel);
}

// Compares all four fields, the road type included, so a type changed in the file since the record
// was shown counts as a difference.
bool SameConnection(const Connection& a, const Connection& b) {
  return a.neighbour == b.neighbour && a.length == b.length && a.roadType == b.roadType &&
         a.roadName.view() == b.roadName.view();
}

bool SamePlace(const Place& a, const Place& b) {
  if (a.name.view() != b.name.view()) return false;
  // Every slot is compared, used or not, so a connection added to or removed from the file is
  // noticed too.
  for (std::size_t i = 0; i < kMaxConnections; ++i)
    if (!SameConnection(a.connections[i], b.connections[i])) return false;
  return true;
}

// A message in the red box until a key or a click; a second line under the
// first when `reason` is given.
void ShowEditProblem(Toolkit& tk, std::string_view text, std::string_view reason = {}) {
  if (reason.empty()) {
    ShowMessage(tk, kMessageError, text);
  } else {
    const int r = MaxRow(tk);
    DisableCloseBox(tk);
    OpenWindow(tk, 15, r - 8, 65, r - 5, palette::kErrorMessage, "");
    EnableCloseBox(tk);
    for (const auto& [row, line] : {std::pair{1, text}, std::pair{2, reason}}) {
      // The box is 50 columns wide, so a line is cut to 48 characters and centred: 48 characters
      // start at column 1, 20 characters at column 15. The texts are CP437, one byte per
      // character, so the size is also the width.
      const std::string_view shown = line.substr(0, 48);
      GotoXY(tk, (50 - static_cast<int>(shown.size())) / 2, row);
      WriteText(tk, shown);
    }
  }
  // Any key, a click or the close box acknowledges the message; the help
  // keys open the help over it.
  bool acknowledged = false;
  RunModalLoop(tk, ModalLoop{.help = [] { return HelpContext{"Bearbeiten der Karte", 0}; },
                             .handle =
                                 [&](Event& ev) {
                                   // Mouse events without a pressed button do not close the
                                   // message.
                                   if (ev.kind == evKey || ev.kind == evCloseBox ||
                                       (ev.kind == evMouse && ev.buttons != 0))
                                     acknowledged = true;
                                   // Other events are taken as well, so nothing else reacts to
                                   // them while the message stands.
                                   return EventUse::kTaken;
                                 },
                             .settle = [&] { return acknowledged; }});
  CloseWindow(tk);
}

// The texts ending in a colon belong to the results for which ProblemReason gives a second line;
// keep the two switches in step.
std::string_view ProblemText(RoadTypeWriteResult result) {
  switch (result) {
    case RoadTypeWriteResult::kRecordChanged: return u8"Kartendatei geändert, nichts gespeichert"_cp;
    case RoadTypeWriteResult::kReadError: return "Lesefehler in der Kartendatei";
    case RoadTypeWriteResult::kRefused: return u8"Die Karte kann nicht geändert werden."_cp;
    case RoadTypeWriteResult::kReadOnly:
    case RoadTypeWriteResult::kWriteError: return u8"Die Karte kann nicht geändert werden:"_cp;
    case RoadTypeWriteResult::kInUse: return u8"Die Karte kann jetzt nicht geändert werden:"_cp;
    case RoadTypeWriteResult::kWritten: break;
  }
  return {};
}

// The second line of the message: why (the map file by its name only, so
// that it fits the box).
std::string ProblemReason(const MapFile& map, RoadTypeWriteResult result) {
  const std::string file = std::string(LastComponent(map.baseName)) + ".MAP";
  switch (result) {
    case RoadTypeWriteResult::kReadOnly: return std::string(u8"keine Schreibberechtigung für "_cp) + file;
    case RoadTypeWriteResult::kInUse: return file + std::string(u8" ändert gerade ein anderes Programm."_cp);
    case RoadTypeWriteResult::kWriteError: return "Schreibfehler in " + file;
    // An empty reason makes ShowEditProblem use the plain one-line message.
    default: return {};
  }
}

RoadTypeWriteResult ResultOf(RoadTypeWrite write) {
  switch (write) {
    case RoadTypeWrite::kWritten: return RoadTypeWriteResult::kWritten;
    case RoadTypeWrite::kChanged: return RoadTypeWriteResult::kRecordChanged;
    case RoadTypeWrite::kReadOnly: return RoadTypeWriteResult::kReadOnly;
    case RoadTypeWrite::kInUse: return RoadTypeWriteResult::kInUse;
    case RoadTypeWrite::kWriteError: return RoadTypeWriteResult::kWriteError;
    // A slot without a connection has no message of its own and is reported as kRefused.
    case RoadTypeWrite::kNoConnection: break;
  }
  return RoadTypeWriteResult::kRefused;
}

// The map must be writable before the user chooses; a map that is not says
// why and the dialog does not open.
bool MapWritableNow(Toolkit& tk, RoadTypeEditContext& ctx) {
  // Without a check hook the dialog opens at once, and a map that cannot be written shows up only
  // when saving.
  if (!ctx.check) return true;
  const RoadTypeWriteResult can = ResultOf(ctx.check(ctx.map));
  // From the check, kWritten only means that writing is possible; nothing has been written yet.
  if (can == RoadTypeWriteResult::kWritten) return true;
  ShowEditProblem(tk, ProblemText(can), ProblemReason(ctx.map, can));
  return false;
}

// The dialog with the two places, the type so far and the list of the types
// on it, preset to that type. Returns the list.
Control* OpenEditWindow(Toolkit& tk, RoadTypeEditContext& ctx, const Place& record, const Connection& connection,
                        const CommandRows<EditCommand>& rows) {
  const RoadType before = connection.roadType;
  const int x = ctx.layout.Column(WindowSlot::kEditRoadType);
  const int y = ctx.layout.Row(WindowSlot::kEditRoadType);
  OpenWindow(tk, x, y, x + 60, y + 7, palette::kBlueWindow, "Strecke bearbeiten");
  rows.AddHints(tk);
  SetColors(tk, palette::kBlueWindow);
  WriteAt(tk, 1, 1, "Startort: " + DisplayName(record.name.view()).str());
  WriteAt(tk, 1, 2, "Zielort:  " + ReadDisplayName(ctx.map, connection.neighbour).str());
  // A type outside the table gets an empty name instead of an index past the end of RoadTypeNames.
  const std::string_view beforeName = before < kRoadTypeCount ? RoadTypeNames[before] : std::string_view();
  WriteAt(tk, 1, 4, "Bisheriger Streckentyp: " + std::string(beforeName));
  WriteAt(tk, 1, 6, "Neuer Streckentyp:      ");
  ControlPtr listOwner = NewList(tk, static_cast<int>(kRoadTypeCount));
  listOwner->x = 25;
  listOwner->y = 6;
  listOwner->List().rowStep = 0;
  for (std::size_t t = 0; t < kRoadTypeCount; ++t) listOwner->List().items[t] = std::string(RoadTypeNames[t]);
  // The list counts its selection from 1 while types and items count from 0, so type 2 is preset
  // as entry 3. A type above kMaxRoadType presets the entry of kMaxRoadType.
  listOwner->List().selected = static_cast<std::uint16_t>(std::min<std::size_t>(before, kMaxRoadType) + 1);
  HideCursor(tk);
  // Ownership goes to the toolkit; the returned pointer is only for use until the list is dropped.
  return ShowList(tk, std::move(listOwner));
}

// Waits for the answer: true when the type chosen is to be saved.
bool ChooseToSave(Toolkit& tk, const CommandTable<EditCommand>& commands) {
  std::optional<bool> chosen;
  RunModalLoop(tk, ModalLoop{
                       .help = [] { return HelpContext{"Bearbeiten der Karte", 0}; },
                       .prepare = {},
                       .handle =
                           [&](Event& ev) {
                             if (const std::optional<EditCommand> command = commands.Find(ev)) {
                               // Help leaves `chosen` empty, so the dialog stays open; of the
                               // other two commands only kSave gives true.
                               if (*command != EditCommand::kHelp) chosen = *command == EditCommand::kSave;
                               return EventUse::kTaken;
                             }
                             if (ev.kind == evCloseBox) {
                               chosen = false;
                               return EventUse::kTaken;
                             }
                             if (ev.kind == evListChosen) {
                               // A choice in the list saves only with flag 0; any other flag
                               // leaves the dialog like Esc.
                               chosen = ev.flag == 0;
                               return EventUse::kTaken;
                             }
                             return EventUse::kPass;
                           },
                       .settle = [&] { return chosen.has_value(); },
                   });
  // Relies on the loop ending only once `settle` has seen a value.
  return *chosen;
}

// Asks before saving, then writes the type into the map file; the record
// shows the type the file holds afterwards.
void SaveRoadType(Toolkit& tk, RoadTypeEditContext& ctx, PlaceId k, Place& record, int slot, RoadType type) {
  WindowLayout& layout = ctx.layout;
  // Declining returns before the record is touched. Choosing the type the connection already has
  // still asks and writes.
  if (!AskYesNo(tk, PositionAt(layout, WindowSlot::kAskYesNo),
                u8"Änderung speichern ?"_cp, "Speichern", "Abbruch"))
    return;
  Connection& connection = record.connections[static_cast<std::size_t>(slot - 1)];
  const RoadType before = connection.roadType;
  // The copy must be taken before the type changes: WriteShownRoadType compares it with the file,
  // and a copy with the new type would give kRecordChanged.
  const Place shown = record;
  connection.roadType = type;
  const RoadTypeWriteResult result = ctx.write ? ctx.write(ctx.map, k, shown, slot, type)
                                               : RoadTypeWriteResult::kRefused;
  if (result == RoadTypeWriteResult::kWritten) {
    // Runs only after a successful write, and the hook may be empty.
    if (ctx.resetLastSearch) ctx.resetLastSearch();
  } else {
    // Nothing was written: the record shows the type the file holds.
    connection.roadType = before;
    ShowEditProblem(tk, ProblemText(result), ProblemReason(ctx.map, result));
  }
}

}  // namespace

RoadTypeWriteResult WriteShownRoadType(MapFile& map, PlaceId k, const Place& shown, int slot, RoadType type) {
  // Places count from 1 to placeCount; 0 is no place and must not reach the offset table.
  if (k == 0 || k > map.placeCount || !map.file.IsOpen()) return RoadTypeWriteResult::kRefused;
  // The record as the file holds it now, read from the file itself.
  const std::uint64_t begin = map.OffsetTable[k];
  const auto fileSize = map.file.Size();
  if (!fileSize || *fileSize <= begin) return RoadTypeWriteResult::kRecordChanged;
  // A record ends where the next begins, the last one at the end of the file. With offsets 1000
  // and 1060 in a file of 5000 bytes, 60 bytes are read.
  std::uint64_t end = k < map.placeCount ? map.OffsetTable[k + 1U] : *fileSize;
  // The limits keep a wrong offset from asking for bytes beyond the file or for a huge buffer.
  end = std::min({end, *fileSize, begin + kMaxRecordSize + 1});
  // Offsets that do not rise must stop here, as the unsigned difference below would wrap to an
  // enormous size.
  if (end <= begin) return RoadTypeWriteResult::kRecordChanged;
  std::vector<std::byte> bytes(static_cast<std::size_t>(end - begin));
  const std::ptrdiff_t got = map.file.ReadAt(begin, bytes);
  if (got < 0) return RoadTypeWriteResult::kReadError;
  // Fewer bytes than the file size promised mean that the file changed in between.
  if (static_cast<std::size_t>(got) != bytes.size()) return RoadTypeWriteResult::kRecordChanged;
  const std::span<const std::uint8_t> record(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  Place onDisk;
  if (DecodePlaceRecord(record, map.placeCount, onDisk) != MapDamage::kNone || !SamePlace(onDisk, shown))
    return RoadTypeWriteResult::kRecordChanged;
  return ResultOf(WriteRoadType(map, k, slot, type));
}

void EditRoadType(Toolkit& tk, RoadTypeEditContext& ctx, PlaceId k, Place& record, int slot) {
  if (slot < 1 || slot > static_cast<int>(kMaxConnections)) return;
  const Connection& connection = record.connections[static_cast<std::size_t>(slot - 1)];
  // The dialog shows the neighbour's name, so an empty slot or a number beyond the last place ends
  // here without a message.
  if (connection.neighbour == 0 || connection.neighbour > ctx.map.placeCount) return;
  if (!MapWritableNow(tk, ctx)) return;

  const CommandRows<EditCommand> rows = EditRows();
  Control* list = OpenEditWindow(tk, ctx, record, connection, rows);
  const bool save = ChooseToSave(tk, rows.Table());
  // Back from the list's count to the type, entry 3 giving type 2. Read here because the list is
  // dropped below.
  const RoadType type = static_cast<RoadType>(std::clamp<int>(list->List().selected, 1, kRoadTypeCount) - 1);
  if (save) SaveRoadType(tk, ctx, k, record, slot, type);
  // DropControl is not told which control to drop, so the list gets the focus first, whatever the
  // save dialogs left focused.
  SetFocus(tk, list);
  DropControl(tk);
  // The position is stored while the window is still open.
  StoreWindowPosition(tk, PositionAt(ctx.layout, WindowSlot::kEditRoadType));
  CloseWindow(tk);
}

}  // namespace kw
