/*
 * Installs a help hook that selects a service function by key code and calls it only if it is
 * filled.
 */
#include "ui/services.h"

#include "ui/event.h"
#include "ui/keys.h"
#include "ui/toolkit.h"

namespace kw {

void RouteHelpToServices(Toolkit& tk, const ProgramServices& services) {
  // Members are looked up at each call, so a service filled in later takes effect.
  tk.help = [&services](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
    switch (key) {
      case kKeyF1:
        if (services.helpPage) services.helpPage(topic);
        break;
      case kKeyAltF1:
        if (services.lastHelpPage) services.lastHelpPage();
        break;
      case kKeyShiftF1:
        // Sections of 0 or less open nothing.
        if (services.keyboardOverview && section > 0) services.keyboardOverview(section);
        break;
      default: break;
    }
  };
}

}  // namespace kw
