#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/screen.h"

namespace kw {

using namespace control_detail;

Control* AddCheckBox(Toolkit& tk, const Control& ctl) {
  if (ctl.kind != kCheckBoxControl) {
    SetToolkitError(tk, tkerr::kNotACheckBox);
    CheckToolkitError(tk, kLevelFatal);
    return nullptr;
  }
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  auto* c = new Control(ctl);
  c->next = nullptr;
  c->width = 1;
  c->state = c->state ? 1 : 0;
  const std::uint8_t saved = TextAttr(tk);
  UseColors(tk, *c);
  std::string box = "[";
  box += c->stateChars[c->state];
  box += "]";
  WriteAt(tk, c->x, c->y, box);
  GotoXY(tk, c->x + 1, c->y);
  SetTextAttr(tk, saved);
  LinkControl(tk, c);
  CheckToolkitError(tk, kLevelFatal);
  return c;
}

namespace control_detail {

void CheckBoxToggle(Toolkit& tk, Control& c) {
  c.state = c.state ? 0 : 1;
  UseColors(tk, c);
  WriteAt(tk, c.x + 1, c.y, std::string(1, c.stateChars[c.state]));
}

}  // namespace control_detail

}  // namespace kw
