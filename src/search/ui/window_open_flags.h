// Which of the windows that open one another are open, so that none of them
// is opened a second time on top of itself.
#pragma once

namespace kw {

struct WindowOpenFlags {
  bool indexOpen = false;
  bool connectionsOpen = false;
  bool placeInfoOpen = false;
};

}  // namespace kw
