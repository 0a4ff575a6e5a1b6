// Arbitrary names, masks and paths: the mask matcher, the path rules and the
// memory-figure parser must terminate quickly and keep their invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "platform/system.h"

// Cuts the input at its first newline into a name and a mask, then holds the path functions to
// rules that relate their results to each other, so no expected output is stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view a = std::string_view(input).substr(0, split);
  // Without a newline the whole input is the name and the mask stays empty; "a\nb\nc" gives "a"
  // and "b\nc".
  const std::string_view b = split == std::string::npos ? std::string_view() : std::string_view(input).substr(split + 1);

  (void)kw::MatchesDosMask(a, b);
  if (!kw::MatchesDosMask(a, "*")) std::abort();
  // A name holding * or ? is left out, because as a mask it would no longer stand for itself.
  if (a.find_first_of("*?") == std::string_view::npos && !kw::MatchesDosMask(a, a)) std::abort();

  const std::string full = kw::FullPathFrom(a, "/base/dir");
  if (full.empty() || full.front() != '/') std::abort();
  if (full.find("//") != std::string::npos || full.find("/./") != std::string::npos ||
      full.find("/../") != std::string::npos)
    std::abort();

  const std::string cut = kw::CutExtension(a);
  if (kw::DirectoryPart(cut) != kw::DirectoryPart(a)) std::abort();
  // No dot may remain, so "a.b.c" has to lose everything from its first dot.
  if (kw::LastComponent(cut).find('.') != std::string_view::npos) std::abort();
  if (kw::ReplaceExtension(a, ".SPD") != cut + ".SPD") std::abort();

  (void)kw::ParseMemAvailable(input);
  return 0;
}
