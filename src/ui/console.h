// The console: the emulated PC video memory (eight pages of character cells,
// a cursor per page, the cursor shape, the displayed page, the blink setting)
// together with the device that shows it and delivers keys and mouse reports.
//
// The cell primitives are plain member functions over memory, so the toolkit
// draws without virtual calls; only showing the screen (Flush) and reading
// input go to the device: the terminal console for the program, the virtual
// console for tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace kw {

// One screen cell: CP437 character in the low byte, attribute in the high byte.
using Cell = std::uint16_t;

constexpr Cell MakeCell(unsigned char ch, std::uint8_t attr) {
  return static_cast<Cell>(ch | (attr << 8));
}
constexpr unsigned char CellChar(Cell c) { return static_cast<unsigned char>(c & 0xFF); }
constexpr std::uint8_t CellAttr(Cell c) { return static_cast<std::uint8_t>(c >> 8); }

inline constexpr int kVideoPages = 8;
// The largest text mode the program knows is 132 columns or 75 rows.
inline constexpr int kMaxScreenColumns = 132;
inline constexpr int kMaxScreenRows = 75;

// Mouse button bits as the toolkit reports them.
inline constexpr std::uint8_t kMouseLeft = 1;
inline constexpr std::uint8_t kMouseRight = 2;
inline constexpr std::uint8_t kMouseMiddle = 4;

// One item of raw input: a key in the BIOS code form (character code, or scan
// code x 256, cursor-block keys with 0xE0 in the low byte), a mouse report
// (absolute 0-based cells, the buttons held after the report), or one notch
// of the mouse wheel at a cell (`down` false: away from the user).
struct ConsoleInput {
  enum class Kind : std::uint8_t { kKey, kMouse, kWheel };
  Kind kind = Kind::kKey;
  std::uint16_t key = 0;
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;
  bool down = false;

  static ConsoleInput Key(std::uint16_t code) { return {Kind::kKey, code, 0, 0, 0, false}; }
  static ConsoleInput Mouse(int x, int y, std::uint8_t buttons) {
    return {Kind::kMouse, 0, x, y, buttons, false};
  }
  static ConsoleInput Wheel(int x, int y, bool down) { return {Kind::kWheel, 0, x, y, 0, down}; }
  friend bool operator==(const ConsoleInput&, const ConsoleInput&) = default;
};

struct MouseState {
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;
};

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};

class Console {
 public:
  Console();
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- video memory ----
  // Sets the size of every page (a text mode); all pages are blanked with
  // light grey on black, cursors go home.
  void SetScreenSize(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int PageCells() const { return columns_ * rows_; }

  // Page memory, row-major, PageCells() cells. Pages outside 0..7 are clamped.
  Cell* PageData(int page);
  const Cell* PageData(int page) const;

  // Cell access; positions outside the page are ignored (reads give 0).
  Cell GetCell(int page, int x, int y) const;
  void PutCell(int page, int x, int y, Cell c);
  // Fills `count` cells from cell index `offset` of the page (clipped).
  void FillCells(int page, int offset, int count, Cell c);
  // Copies cells into the page from cell index `offset` (clipped).
  void CopyCells(int page, int offset, const Cell* cells, int count);
  // Writes a CP437 string with one attribute from (x, y), cut at the end of
  // the row (nothing wraps, the page never scrolls). The page's cursor ends
  // behind the text.
  void WriteString(int page, int x, int y, std::string_view cp437, std::uint8_t attr);

  // Cursor of a page (absolute cells).
  void SetCursor(int page, int x, int y);
  int CursorX(int page) const;
  int CursorY(int page) const;
  // Cursor shape as BIOS scan lines: top bit 0x20 set means the cursor is off.
  void SetCursorShape(std::uint8_t top, std::uint8_t bottom);
  std::uint8_t CursorTop() const { return cursorTop_; }
  std::uint8_t CursorBottom() const { return cursorBottom_; }
  bool CursorHidden() const { return (cursorTop_ & 0x20) != 0; }

  void SetDisplayPage(int page);
  int DisplayPage() const { return displayPage_; }

  // Attribute bit 7: blinking (true) or bright background (false).
  void SetBlinking(bool on);
  bool Blinking() const { return blinking_; }

  // Grows with every change that can alter what the displayed screen shows,
  // so a flush with nothing new costs no comparison.
  std::uint64_t Generation() const { return generation_; }

  // ---- device ----
  // Size of the device's screen area (the emulated screen is drawn into its
  // top-left corner).
  virtual TerminalSize DeviceSize() const = 0;
  // Colours the device can show (8 or 16 or more).
  virtual int ColorCount() const = 0;
  // Shows the displayed page and the cursor; only changed cells are sent.
  virtual void Flush() = 0;
  // Milliseconds of a monotonic clock (injected in tests).
  virtual std::int64_t NowMs() = 0;
  // Gives the screen back to the user's terminal (child shell, fatal
  // messages) and takes it over again: the terminal's own modes, then raw
  // mode with the program's modes and the whole screen sent anew.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // While suspended: waits for one key press on the user's terminal.
  virtual void WaitAnyKey() = 0;

  // ---- input ----
  // True when a key is waiting (reads what the device has, never blocks).
  bool KeyWaiting();
  // Takes the next key, sleeping until one arrives. Wheel notches that came
  // before it are dropped: whoever waits for a key does not scroll.
  std::uint16_t NextKey();
  // Takes the first waiting wheel notch into `notch` if no key came before
  // it (keys and notches are taken in the order they came); false otherwise.
  bool TakeWheel(ConsoleInput& notch);
  // Applies the next waiting mouse report (at most one per call, so a press
  // and its release are both seen) and gives the mouse state.
  MouseState ReadMouse();
  // The mouse state without reading anything.
  const MouseState& Mouse() const { return mouse_; }
  // True when a mouse report is waiting.
  bool MouseWaiting();
  // Flushes the screen, then, unless input is already waiting, sleeps until
  // input may have arrived or `timeout_ms` passed (negative: no limit).
  // Wheel notches waiting here are dropped: nothing asked for them.
  void Wait(int timeout_ms);
  // Whether the device has a mouse.
  virtual bool HasMouse() const = 0;

 protected:
  // Moves what the device has read into the queue; never blocks.
  virtual void Pump() = 0;
  // Blocks until the device has input or `timeout_ms` passed (negative: no
  // limit); the input itself is read by the next Pump.
  virtual void WaitDevice(int timeout_ms) = 0;
  void Push(const ConsoleInput& in) { queue_.push_back(in); }
  bool QueueEmpty() const { return queue_.empty(); }
  void Touch() { ++generation_; }

 private:
  int ClampPage(int page) const;

  int columns_ = 80;
  int rows_ = 25;
  std::array<std::vector<Cell>, kVideoPages> pages_;
  std::array<int, kVideoPages> cursorX_{};
  std::array<int, kVideoPages> cursorY_{};
  std::uint8_t cursorTop_ = 16;
  std::uint8_t cursorBottom_ = 17;
  int displayPage_ = 0;
  bool blinking_ = false;
  std::uint64_t generation_ = 1;

  std::deque<ConsoleInput> queue_;
  MouseState mouse_;
};

}  // namespace kw
