// The "Index" button of the place input windows, which opens the location
// index. Without a location index to open, the button is shown with its
// caption in the disabled colour of the menus (dark grey on the button's
// green) and pressing it does nothing.
#pragma once

namespace kw {

struct Toolkit;
struct Control;

Control* NewIndexButton(Toolkit& tk, int x, int y, bool enabled);

}  // namespace kw
