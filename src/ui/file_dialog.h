// The file selection dialog: a file list of one directory (files matching the
// pattern first, then the subdirectories, each group sorted, with date and
// time columns) and a one-row list of the places to start from (the file
// system root and the home directory). The result is the full path of the
// chosen file, or empty when the user leaves with Esc or the close box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs.h"

namespace kw {

struct Toolkit;

// Entries of the start-place list and the directory each one opens.
struct FileDialogPlace {
  std::string label;      // CP437, shown in the one-row list
  std::string directory;  // CP437, ending in the separator
};

// Root and home directory (when HOME names a directory other than the root).
std::vector<FileDialogPlace> FileDialogPlaces();

// title cut to 40, pattern to 10; startDir may be relative. The window opens
// at pos and stores its position back there.
void FileDialog(Toolkit& tk, WindowPos pos, std::string& result, std::string_view title,
                std::string_view pattern, std::string_view startDir);

}  // namespace kw
