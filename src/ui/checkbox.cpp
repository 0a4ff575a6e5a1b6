/*
 * Creates a check box from a template control, draws it as a state character in brackets and links
 * it to the toolkit; toggling later flips the state and redraws just that character.
 */
#include <utility>

#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/screen.h"

namespace kw {

using namespace control_detail;

Control* AddCheckBox(Toolkit& tk, const Control& ctl) {
  if (!ctl.Is<CheckBoxData>()) {
    SetToolkitError(tk, tkerr::kNotACheckBox);
    CheckToolkitError(tk, kLevelFatal);
    return nullptr;
  }
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  ControlPtr owned = CopyControl(ctl);
  Control* c = owned.get();
  c->width = 1;
  auto& d = c->CheckBox();
  // The state indexes stateChars here and in CheckBoxToggle, so a nonzero value is reduced to 1
  // before drawing.
  d.state = d.state ? 1 : 0;
  const std::uint8_t saved = TextAttr(tk);
  UseColors(tk, *c);
  std::string box = "[";
  box += d.stateChars[d.state];
  box += "]";
  WriteAt(tk, c->x, c->y, box);
  GotoXY(tk, c->x + 1, c->y);
  SetTextAttr(tk, saved);
  LinkControl(tk, std::move(owned));
  CheckToolkitError(tk, kLevelFatal);
  return c;
}

namespace control_detail {

void CheckBoxToggle(Toolkit& tk, Control& c) {
  auto& d = c.CheckBox();
  d.state = d.state ? 0 : 1;
  UseColors(tk, c);
  WriteAt(tk, c.x + 1, c.y, std::string(1, d.stateChars[d.state]));
}

}  // namespace control_detail

}  // namespace kw
