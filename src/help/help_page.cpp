#include "help/help_page.h"

#include <algorithm>

namespace kw {

namespace {

// Walks the bytes as the viewer writes them: a run of text is written when
// a control byte ends it, in the colour of the run it belongs to.
class PageReader {
 public:
  HelpPage Read(std::string_view bytes) {
    page_.lines.emplace_back();
    for (const char c : bytes) {
      if (c == helpbyte::kEndOfPage) {
        page_.ended = true;
        break;
      }
      switch (c) {
        case helpbyte::kLinkStart: StartRun(HelpRunKind::kLink); break;
        case helpbyte::kHighlightStart: StartRun(HelpRunKind::kHighlight); break;
        case helpbyte::kEndOfRun: EndRun(); break;
        case helpbyte::kEndOfLine:
          EmitCurrent();
          page_.lines.emplace_back();
          column_ = runColumn_ = 1;
          delimited_ = false;
          break;
        default: text_.push_back(c); break;
      }
    }
    EmitCurrent();
    return std::move(page_);
  }

 private:
  void StartRun(HelpRunKind kind) {
    EmitCurrent();
    mode_ = kind;
    delimited_ = true;
  }

  void EndRun() {
    if (mode_ == HelpRunKind::kLink && delimited_) {
      HelpRun run;
      run.kind = HelpRunKind::kLink;
      const std::size_t bar = text_.find(helpbyte::kTargetSeparator);
      run.text = text_.substr(0, bar);
      run.explicitTarget = bar != std::string::npos;
      run.target = run.explicitTarget ? text_.substr(bar + 1) : run.text;
      run.followable = true;
      HelpLink link;
      link.row = static_cast<int>(page_.lines.size()) - 1;
      link.firstColumn = runColumn_;
      link.lastColumn = runColumn_ + static_cast<int>(run.text.size()) - 1;
      link.target = run.target;
      page_.links.push_back(std::move(link));
      Emit(std::move(run));
    } else {
      // Any other run that an end byte closes is cut at its first "|".
      const std::size_t bar = text_.find(helpbyte::kTargetSeparator);
      if (bar != std::string::npos) {
        text_.resize(bar);
        page_.irregular = true;
      }
      if (mode_ == HelpRunKind::kPlain || !delimited_) page_.irregular = true;
      EmitCurrentUnchecked();
    }
    mode_ = HelpRunKind::kPlain;
    delimited_ = false;
  }

  // Writes the text so far; a link or highlighted run that has not met its
  // end byte here is broken.
  void EmitCurrent() {
    if (mode_ != HelpRunKind::kPlain) page_.irregular = true;
    EmitCurrentUnchecked();
  }

  void EmitCurrentUnchecked() {
    if (mode_ == HelpRunKind::kPlain && text_.empty()) return;
    if (mode_ != HelpRunKind::kPlain && text_.empty() && !delimited_) return;
    HelpRun run;
    run.kind = mode_;
    run.text = std::move(text_);
    Emit(std::move(run));
    delimited_ = false;
  }

  void Emit(HelpRun run) {
    run.column = runColumn_;
    column_ += static_cast<int>(run.text.size());
    HelpLine& line = page_.lines.back();
    line.width = std::max(line.width, column_);
    line.runs.push_back(std::move(run));
    runColumn_ = column_;
    text_.clear();
  }

  HelpPage page_;
  HelpRunKind mode_ = HelpRunKind::kPlain;
  // The current run began with its start byte on this line.
  bool delimited_ = false;
  std::string text_;
  int column_ = 1;
  int runColumn_ = 1;
};

}  // namespace

HelpPage ReadHelpPage(std::string_view bytes) { return PageReader().Read(bytes); }

int HelpPageWidth(const HelpPage& page) {
  int width = 1;
  for (const HelpLine& line : page.lines) width = std::max(width, line.width);
  return width;
}

}  // namespace kw
