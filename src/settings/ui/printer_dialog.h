// The dialog "Druckeranpassung": the four printer control strings as
// comma-separated decimal byte values, and the form feed after printing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "text/short_str.h"

namespace kw {

struct Toolkit;

// The decimal value of every character of the code, separated by ','
// ("27,45,1"); empty for an empty code.
std::string FormatPrinterCode(std::string_view code);

// The code a text of the dialog stands for: the text cut to 15 characters
// and split at every ','; each field gives the character of its decimal value
// modulo 256 (an empty or invalid field 0), and the result is cut to four
// characters. An empty text gives an empty code.
ShortStr<4> ParsePrinterCode(std::string_view text);

// Edits settings.printer and settings.formFeedAfterPrint; both change only
// when the dialog is accepted. The dialog reopens where it was left.
void EditPrinterCodes(Toolkit& tk, Settings& settings);

}  // namespace kw
