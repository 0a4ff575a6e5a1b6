/*
 * Checks the file list from its parts up to the finished dialog: mask matching, reading and
 * formatting of entries, scrolling, the control in a window, and the dialog around it. Real files
 * in a temporary directory supply the entries, and a harness queues keys and clicks for the
 * toolkit. In the control tests Next returns an event untouched, while NextDispatched also lets
 * the toolkit act on it. The dialog tests must queue their whole script first, because FileDialog
 * returns when the dialog is closed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/path.h"
#include "text/cp437.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/file_dialog.h"
#include "ui/filelist.h"
#include "support/screen_picture.h"
#include "support/ui_harness.h"
#include "support/waiting_screen.h"
#include "ui/screen.h"
#include "ui/keys.h"

namespace kw {
namespace {

// The remembered position at offset of layout, as the dialogs take it.
WindowPos Pos(WindowLayout& layout, WindowSlot slot) {
  // The slot's two neighbouring bytes. The dialog gets nothing else of the layout, so the position
  // it stores when moved reaches layout through this value.
  return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]};
}

namespace fs = std::filesystem;

// A directory of files and subdirectories, removed at the end.
class TempTree {
 public:
  TempTree() {
    // mkdtemp writes the final name over the X's, so it needs a writable buffer and not a
    // temporary path's c_str().
    std::string tmpl = (fs::temp_directory_path() / "kwfl-XXXXXX").string();
    dir_ = fs::path(mkdtemp(tmpl.data()));
  }
  ~TempTree() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // name may lead into a subdirectory, as in "SUB/X.SPD", if Dir has created that one before.
  void File(const std::string& name, std::size_t size = 3) {
    std::ofstream(dir_ / name) << std::string(size, 'x');
  }
  void Dir(const std::string& name) { fs::create_directory(dir_ / name); }
  // Sets a file's modification time to a local date and time.
  void Stamp(const std::string& name, int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // Lets mktime work out whether daylight saving time applies, so the given hour is the local
    // hour in summer and winter alike.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const timeval tv[2] = {{when, 0}, {when, 0}};
    utimes((dir_ / name).c_str(), tv);
  }
  // Ends in a slash, so tests can append a name directly.
  std::string Path() const { return dir_.string() + "/"; }

 private:
  fs::path dir_;
};

std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
  std::vector<std::string> out;
  for (const FileEntry& e : entries) out.push_back(e.name);
  return out;
}

TEST(FileMask, DosPatterns) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {{"KW.SPD", "*.SPD", true},   {"kw.spd", "*.SPD", true},  {"KW.SPDX", "*.SPD", false},
                        {"KW.KOS", "*.SPD", false},  {"README", "*.*", true},    {"a.b.c", "*.*", true},
                        {"KW.CNF", "KW.???", true},  {"KW.CN", "KW.???", false}, {"KWRESET.SPD", "KW*.SPD", true},
                        {"", "*.SPD", false},        {"x.spd", "*", true},       {"abc", "a*b*c", true},
                        {"abxc", "a*b*d", false},    {"KW", "KW.*", true},       {"\x84.SPD", "\x8E.SPD", true}};
  for (const Case& c : cases) EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

// The mask filters files but not directories: note.txt is dropped while ADIR/ and ZDIR/ stay.
// Directory names carry a trailing slash, and "../" counts as one of them, which makes three
// directories below.
TEST(FileEntries, FilesFirstThenDirectoriesEachSorted) {
  TempTree t;
  t.File("KW.SPD");
  t.File("z.spd");
  t.File("A.SPD");
  t.File("note.txt");
  t.Dir("ZDIR");
  t.Dir("ADIR");
  const auto entries = ReadFileEntries(t.Path(), "*.SPD", 123);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"A.SPD", "KW.SPD", "z.spd", "../", "ADIR/", "ZDIR/"}));
  // Without the files-first bit the directories lead.
  const auto dirsFirst = ReadFileEntries(t.Path(), "*.SPD", kFileListFiles | kFileListDirs | kFileSort);
  EXPECT_EQ(Names(dirsFirst).front(), "../");
  EXPECT_EQ(Names(dirsFirst).back(), "z.spd");
  // Only files, only directories.
  EXPECT_EQ(ReadFileEntries(t.Path(), "*.*", kFileListFiles | kFileSort).size(), 4u);
  EXPECT_EQ(ReadFileEntries(t.Path(), "*.*", kFileListDirs | kFileSort).size(), 3u);
}

TEST(FileEntries, RootHasNoParentAndMissingDirectoryIsEmpty) {
  for (const FileEntry& e : ReadFileEntries("/", "*.*", kFileListDirs)) EXPECT_NE(e.name, "../");
  EXPECT_TRUE(ReadFileEntries("/no/such/directory/", "*.*", 123).empty());
  EXPECT_TRUE(ReadFileEntries("", "*.*", 0).empty());
}

// A row is 13 columns of name, then a separator with an 8-column date and one with a 5-column
// time: 13 + 9 + 6 = 28. The size column takes a separator and 9 digits. Entry 1 is "../", so
// CONFIG/ is entry 2.
TEST(FileEntries, RowTextWithDateTimeAndSize) {
  TempTree t;
  t.File("KW.SPD", 1234);
  t.Stamp("KW.SPD", 1995, 2, 1, 9, 5);
  t.Dir("CONFIG");
  t.Stamp("CONFIG", 2023, 12, 24, 18, 30);
  const auto entries = ReadFileEntries(t.Path(), "*.SPD", 123);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Cp437ToUtf8Bytes(FormatFileEntry(entries[0], 123)), "KW.SPD       │ 1. 2.95│ 9:05");
  EXPECT_EQ(Cp437ToUtf8Bytes(FormatFileEntry(entries[2], 123)), "CONFIG/      │24.12.23│18:30");
  EXPECT_EQ(Cp437ToUtf8Bytes(FormatFileEntry(entries[0], kFileShowSize)), "KW.SPD       │     1234");
  EXPECT_EQ(Cp437ToUtf8Bytes(FormatFileEntry(entries[2], kFileShowSize)), "CONFIG/      │   <DIR> ");
  EXPECT_EQ(FileRowWidth(123), 13 + 9 + 6);
  EXPECT_EQ(FileRowWidth(kFileShowSize | kFileShowDate), 13 + 10 + 9);
  // The size has 12 digits for a 9-column field and the name is longer than 13. Both must be cut,
  // or the columns of this row would shift: 13 + 10 = 23 bytes, the separator being one byte in
  // code page 437.
  FileEntry big;
  big.name = "averyveryverylongname.txt";
  big.size = 123456789012ull;
  const std::string row = FormatFileEntry(big, kFileShowSize);
  EXPECT_EQ(row.size(), 23u) << "long names and sizes keep the row width";
  EXPECT_EQ(row.substr(0, 13), "averyveryvery");
}

TEST(FileEntries, ParentDirectory) {
  EXPECT_EQ(ParentDirectory("/kw/config/"), "/kw/");
  EXPECT_EQ(ParentDirectory("/kw/"), "/");
  EXPECT_EQ(ParentDirectory("/"), "/");
  EXPECT_EQ(ParentDirectory(""), "");
}

// top and selected count from 1, and stay at 1 when the list is empty.
struct ScrollCase {
  int count;
  int top;
  int selected;
  std::uint16_t key;
  int newTop;
  int newSelected;
};

// With 10 visible rows and 30 entries the last possible top is 30 - 10 + 1 = 21. Down from entry
// 10 with top 1 moves the top to 2, as 11 would lie below the window. A page is 9 entries, so one
// row stays in view: 1 becomes 10. A page that runs into the end selects the last entry, so 20
// becomes 30 and not 29.
TEST(FileScroll, KeysMoveTopAndSelection) {
  const ScrollCase cases[] = {
      {30, 1, 1, kKeyDownE0, 1, 2},     {30, 1, 10, kKeyDown, 2, 11},   {30, 21, 30, kKeyDownE0, 21, 30},
      {30, 5, 5, kKeyUpE0, 4, 4},     {30, 1, 1, kKeyUp, 1, 1},     {30, 1, 1, kKeyPgDnE0, 10, 10},
      {30, 19, 20, kKeyPgDnE0, 21, 30}, {30, 15, 15, kKeyPgUpE0, 6, 6},   {30, 5, 7, kKeyPgUp, 1, 1},
      {30, 7, 9, kKeyHomeE0, 1, 1},     {30, 1, 1, kKeyEndE0, 21, 30},   {5, 1, 1, kKeyEndE0, 1, 5},
      {5, 1, 2, kKeyPgDnE0, 1, 5},      {0, 1, 1, kKeyDownE0, 1, 1},      {0, 1, 1, kKeyEndE0, 1, 1},
  };
  for (const ScrollCase& c : cases) {
    FileListView v;
    v.count = c.count;
    v.top = c.top;
    v.selected = c.selected;
    v.fileRows = 10;
    EXPECT_TRUE(ScrollFileList(v, c.key));
    EXPECT_EQ(v.top, c.newTop) << c.count << " " << c.top << " " << c.selected << " " << c.key;
    EXPECT_EQ(v.selected, c.newSelected) << c.count << " " << c.top << " " << c.selected << " " << c.key;
  }
  // The result tells whether the key belongs to the list, not whether something moved: Up at the
  // first entry above still gave true.
  FileListView v;
  EXPECT_FALSE(ScrollFileList(v, 'a'));
  EXPECT_FALSE(ScrollFileList(v, kKeyLeft));
}

class FileListControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.File("KW.SPD");
    t.File("B.SPD");
    t.Dir("SUB");
    OpenWindow(h.tk(), 10, 4, 42, 19, 15, 3, "Dateien");
  }
  Control* Add(const std::string& path, const std::string& pattern = "*.SPD") {
    Control proto;
    // Has to come first, because FileList() reaches into the record stored in data.
    proto.data = FileListData{};
    proto.x = 2;
    proto.y = 1;
    proto.width = 10;
    proto.fg = 14;
    proto.bg = 1;
    proto.FileList().flags = 123;
    proto.FileList().path = path;
    proto.FileList().pattern = pattern;
    return AddFileList(h.tk(), proto);
  }
  // Screen row of entry row r (1-based) of the control.
  std::string RowText(int r) { return h.Cells(12, 5 + r, 13); }
  TempTree t;
  UiHarness h;
};

// The window starts at 10,4 and the control at 2,1 inside it, so the top border is at 12,5 and
// entry 1 on row 6. Foreground 14 on background 1 gives 0x1E; the selected row has them swapped,
// 0xE1.
TEST_F(FileListControlTest, DrawsBordersEntriesAndHighlight) {
  Control* fl = Add(t.Path());
  ASSERT_NE(fl, nullptr);
  EXPECT_EQ(fl->FileList().count, 4);
  EXPECT_EQ(fl->FileList().shown, 4);
  EXPECT_EQ(fl->FileList().rowWidth, 28);
  EXPECT_EQ(h.Cells(12, 5, 28), "↑" + std::string(26, ' ') + "↑");
  EXPECT_EQ(h.Cells(12, 16, 28), "↓" + std::string(26, ' ') + "↓");
  EXPECT_EQ(RowText(1), "B.SPD        ");
  EXPECT_EQ(RowText(2), "KW.SPD       ");
  EXPECT_EQ(RowText(3), "../          ");
  EXPECT_EQ(RowText(4), "SUB/         ");
  EXPECT_EQ(RowText(5), std::string(13, ' '));
  EXPECT_EQ(h.AttrAt(12, 6), 0xE1);
  EXPECT_EQ(h.AttrAt(12, 7), 0x1E);
}

// Return on a directory yields evFileDir, and the list changes when that is dispatched. After the
// way back through "../" the selection is on entry 1 again, so one Down reaches KW.SPD.
// RemoveFileList then hands out the full path.
TEST_F(FileListControlTest, ReturnEntersDirectoriesAndChoosesFiles) {
  Control* fl = Add(t.Path());
  h.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyReturn});
  for (int i = 0; i < 3; ++i) h.NextDispatched();
  Event ev = h.Next();
  ASSERT_EQ(ev.kind, evFileDir);
  EXPECT_EQ(ev.index, 4);
  DispatchEvent(h.tk(), ev);
  EXPECT_EQ(fl->FileList().path, t.Path() + "SUB/");
  EXPECT_EQ(fl->FileList().count, 1) << "only ../";
  h.Keys({kKeyReturn});
  ev = h.NextDispatched();
  EXPECT_EQ(fl->FileList().path, t.Path());
  h.Keys({kKeyDown, kKeyReturn});
  h.NextDispatched();
  ev = h.Next();
  ASSERT_EQ(ev.kind, evFileChosen);
  EXPECT_EQ(ev.flag, 0);
  EXPECT_EQ(ev.index, 2);
  std::string path;
  RemoveFileList(h.tk(), path);
  EXPECT_EQ(path, t.Path() + "KW.SPD");
  EXPECT_EQ(h.Cells(12, 5, 28), std::string(28, ' ')) << "the control is blanked";
}

TEST_F(FileListControlTest, MoreThan65535EntriesAreAllListed) {
  // 65,600 files, then the directories: the last entries ("../" and SUB/)
  // lie beyond what 16 bits count.
  for (int i = 0; i < 65600; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.SPD", i);
    const int fd = ::open((t.Path() + name).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  // Two more files and two directories come from the fixture, hence + 4. An index cut to 16 bits
  // would turn 65604 into 68, and End or Return would land on a wrong entry.
  Control* fl = Add(t.Path());
  ASSERT_NE(fl, nullptr);
  EXPECT_EQ(fl->FileList().count, 65600 + 4);
  h.Keys({kKeyEndE0});
  h.NextDispatched();
  EXPECT_EQ(fl->FileList().selected, 65604);
  EXPECT_EQ(RowText(10), "SUB/         ");
  EXPECT_EQ(RowText(9), "../          ");
  h.Keys({kKeyUp, kKeyReturn});
  h.NextDispatched();
  const Event ev = h.Next();
  ASSERT_EQ(ev.kind, evFileDir);
  EXPECT_EQ(ev.index, 65603);
}

// Return with nothing to choose is passed on as a plain key. Esc ends the list with flag 1, and
// the path is then overwritten with an empty string.
TEST_F(FileListControlTest, EmptyListGivesNoChoiceOnReturn) {
  Add("/no/such/dir/");
  h.Keys({kKeyReturn, kKeyEsc});
  Event ev = h.Next();
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, kKeyReturn);
  ev = h.Next();
  EXPECT_EQ(ev.kind, evFileChosen);
  EXPECT_EQ(ev.flag, 1);
  std::string path = "x";
  RemoveFileList(h.tk(), path);
  EXPECT_EQ(path, "");
}

// The first click on an entry selects it; a click on the entry already selected chooses it. Screen
// row 7 is entry 2, because entry 1 is on row 6.
TEST_F(FileListControlTest, MouseSelectsChoosesAndScrolls) {
  Control* fl = Add(t.Path());
  h.Click(14, 7);  // row 2: KW.SPD
  Event ev = h.NextDispatched();
  EXPECT_EQ(fl->FileList().selected, 2);
  EXPECT_EQ(h.AttrAt(12, 7), 0xE1);
  EXPECT_EQ(h.AttrAt(12, 6), 0x1E);
  h.Click(14, 7);
  ev = h.Next();
  EXPECT_EQ(ev.kind, evFileChosen);
  EXPECT_EQ(ev.index, 2);
  h.Click(20, 5);  // top border
  ev = h.Next();
  EXPECT_EQ(ev.kind, evFileScroll);
  EXPECT_EQ(ev.code, kKeyUpE0);
  h.Click(20, 16);  // bottom border
  ev = h.Next();
  EXPECT_EQ(ev.kind, evFileScroll);
  EXPECT_EQ(ev.code, kKeyDownE0);
  h.Click(20, 12);  // an empty row
  EXPECT_EQ(h.Poll().kind, evNone);
}

// Three notches move the mark by 9, from 1 to 10, which is still in view. The next stops at 12 and
// shifts the top to 3. Going back to 9 leaves the top alone, so the mark is on screen row 6 + 9 -
// 3 = 12.
TEST_F(FileListControlTest, WheelMovesTheMarkThreeEntriesANotchAsTheArrowsDo) {
  for (const char* name : {"C1.SPD", "C2.SPD", "C3.SPD", "C4.SPD", "C5.SPD", "C6.SPD", "C7.SPD", "C8.SPD"})
    t.File(name);
  Control* fl = Add(t.Path());
  ASSERT_EQ(fl->FileList().count, 12);
  const test::ScreenArea rows{12, 6, 13, 10};
  for (int k = 0; k < 3; ++k) h.Wheel(20, 8, true);
  h.DispatchAll();
  EXPECT_EQ(fl->FileList().selected, 10);
  EXPECT_EQ(test::TextPicture(h.console(), rows), test::Picture(u8R"(
B.SPD
C1.SPD
C2.SPD
C3.SPD
C4.SPD
C5.SPD
C6.SPD
C7.SPD
C8.SPD
KW.SPD
)"));
  h.Wheel(20, 8, true);
  h.DispatchAll();
  EXPECT_EQ(fl->FileList().selected, 12) << "stops at the last entry, as Down does";
  EXPECT_EQ(test::TextPicture(h.console(), rows), test::Picture(u8R"(
C2.SPD
C3.SPD
C4.SPD
C5.SPD
C6.SPD
C7.SPD
C8.SPD
KW.SPD
../
SUB/
)"));
  EXPECT_EQ(h.AttrAt(12, 15), 0xE1);
  h.Wheel(20, 8, false);
  h.DispatchAll();
  EXPECT_EQ(fl->FileList().selected, 9);
  EXPECT_EQ(h.AttrAt(12, 12), 0xE1);
}

TEST(FileListErrors, AddFileListWantsAFileListRecord) {
  UiHarness h;
  h.tk().errorThreshold = 0;
  Control wrong;
  wrong.data = ListData{};
  EXPECT_EQ(AddFileList(h.tk(), wrong), nullptr);
  EXPECT_EQ(h.tk().toolkitError, -4);
}

// HOME points to the temporary tree, as home is one of the places the dialog offers. The variable
// belongs to the whole process, so TearDown has to put it back for later tests.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    if (home) oldHome_ = home;
    setenv("HOME", t.Path().c_str(), 1);
    t.File("KW.SPD");
    t.File("A.SPD");
    t.Dir("SUB");
    t.File("SUB/X.SPD");
    layout.Store(WindowSlot::kFileDialog, 10, 4);
  }
  void TearDown() override {
    if (oldHome_.empty())
      unsetenv("HOME");
    else
      setenv("HOME", oldHome_.c_str(), 1);
  }
  // result starts as "unset", so an empty result proves that the dialog wrote it.
  std::string Run(const std::string& start) {
    std::string result = "unset";
    FileDialog(h.tk(), Pos(layout, WindowSlot::kFileDialog), result, "Geschwindigkeiten laden", "*.SPD", start);
    return result;
  }
  TempTree t;
  UiHarness h;
  WindowLayout layout;
  std::string oldHome_;
};

// ScriptRanOut being false shows that Return closed the dialog, and not the Esc given once the
// script has ended.
TEST_F(FileDialogTest, ReturnOnAFileGivesItsFullPath) {
  h.Keys({kKeyDown, kKeyReturn});
  EXPECT_EQ(Run(t.Path()), t.Path() + "KW.SPD");
  EXPECT_FALSE(h.ScriptRanOut());
  EXPECT_EQ(ActiveWindow(h.tk()), nullptr);
}

TEST_F(FileDialogTest, WalksIntoASubdirectory) {
  h.Keys({kKeyEnd, kKeyReturn, kKeyReturn});  // SUB/, then X.SPD, listed before ../
  EXPECT_EQ(Run(t.Path()), t.Path() + "SUB/X.SPD");
}

// Leaves from the file list, from the place list, after a Return in the place list, and by mouse.
TEST_F(FileDialogTest, EveryWayOutGivesEmpty) {
  const std::vector<std::vector<std::uint16_t>> scripts = {
      {kKeyEsc}, {kKeyTab, kKeyEsc}, {kKeyTab, kKeyReturn, kKeyEsc}};
  for (const auto& script : scripts) {
    for (auto k : script) h.console().PushKey(k);
    EXPECT_EQ(Run(t.Path()), "");
  }
  h.Click(11, 3);  // the close box
  EXPECT_EQ(Run(t.Path()), "");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(FileDialogTest, ChangingThePlaceListsItAndKeepsTheFocus) {
  // Start in SUB: the list shows X.SPD; the place list starts at the root.
  h.Keys({kKeyTab, kKeyDown});
  h.Keys({kKeyTab, kKeyReturn});  // back to the file list, first entry of home
  EXPECT_EQ(Run(t.Path() + "SUB"), t.Path() + "A.SPD");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(FileDialogTest, TheArrowsOfThePlaceRowChangeThePlace) {
  // All by mouse: focus the place list, its down arrow, then the first
  // entry of the new list (focus, then choose the selected entry).
  h.Click(25, 18).Click(25, 18).Click(14, 6).Click(14, 6);
  EXPECT_EQ(Run(t.Path() + "SUB"), t.Path() + "A.SPD");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(FileDialogTest, RemembersItsPosition) {
  // Keys come before mouse reports on the virtual console, so the dialog is
  // left by the Esc the console gives when the script has run out.
  h.Press(20, 3).Move(25, 6).Release(25, 6);
  Run(t.Path());
  EXPECT_EQ(layout.Column(WindowSlot::kFileDialog), 15);
  EXPECT_EQ(layout.Row(WindowSlot::kFileDialog), 7);
}

TEST_F(FileDialogTest, HelpKeyGoesToTheHelpHook) {
  h.Keys({kKeyF1, kKeyEsc});
  Run(t.Path());
  ASSERT_EQ(h.HelpCalls().size(), 1u);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Dateisuche");
}

// The list's dates are those of the files made for the test: the pictures
// end before them.
TEST_F(FileDialogTest, ThePictureOfTheDialogAndItsHints) {
  h.Keys({kKeyDown});
  using test::Picture;
  // The area starts at the frame corner 9,3 and is 16 columns wide, up to column 24. Names fill
  // columns 12 to 24, so the cut falls just before the date. In the colours the row of question
  // marks is KW.SPD, the entry selected by Down.
  const test::WaitingScreen shot = test::ScreenWhileWaiting(h, {9, 3, 16, 18}, [&] { Run(t.Path()); });
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]═ Geschwindi
║
║  ↑
║  A.SPD
║  KW.SPD
║  ../
║  SUB/
║
║
║
║
║
║
║  ↓
║
║  ↑ Laufwerk /
║
╚═══════════════
)"));
  EXPECT_EQ(shot.colours, R"(
cccccccccccccccc
cccccccccccccccc
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
ccc?????????????
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccyyyyyyyyyyyyy
cccccccccccccccc
cccyyyyyyyyyyyyy
cccccccccccccccc
cccccccccccccccc
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyygggggyyyyyyyy---------------------------------------------------------
)");
  EXPECT_EQ(shot.cursor, "hidden");
}

}  // namespace
}  // namespace kw
