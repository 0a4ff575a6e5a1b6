// Arbitrary bytes as query, place name and road names: scoring, collation and
// the text utilities must stay inside their buffers and their value ranges.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/score.h"
#include "map/place_names.h"
#include "text/text.h"
#include "settings/settings.h"

namespace {

// Takes a length byte and that many bytes (as far as the input reaches).
std::string_view TakePiece(const uint8_t*& data, size_t& size) {
  // With no input left, the piece is empty and neither the pointer nor the size moves.
  if (size == 0) return {};
  size_t n = data[0];
  ++data;
  --size;
  // A length byte of 200 with 5 bytes left gives a 5-byte piece and uses up the input. A length of
  // 0 gives an empty piece but still consumes its byte, so the loop over the roads always ends.
  if (n > size) n = size;
  std::string_view piece(reinterpret_cast<const char*>(data), n);
  data += n;
  size -= n;
  return piece;
}

// Reduces a comparison result to -1, 0 or 1, so that two results can be compared by direction
// alone.
int Sign(int v) { return (v > 0) - (v < 0); }

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Five low bits choose the search options; the whole byte serves again below as a width and a
  // number of decimals.
  const uint8_t switches = data[0];
  ++data;
  --size;
  kw::SearchOptions options;
  options.partialWords = (switches & 1) != 0;
  options.errorCorrection = (switches & 2) != 0;
  options.streetNames = (switches & 4) != 0;
  options.wildcards = (switches & 8) != 0;
  options.caseSensitive = (switches & 16) != 0;

  const std::string_view query = TakePiece(data, size);
  const std::string_view name = TakePiece(data, size);
  kw::PlaceNames place;
  place.name = name;
  while (size > 0 && place.roadCount < kw::PlaceNames::kMaxRoads) place.roads[place.roadCount++] = TakePiece(data, size);

  const unsigned s = kw::ScorePlace(query, place, options);
  // The gaps count as failures too: 45, 95 or 500 aborts just as 1401 does.
  Check(s == 0 || (s >= 1 && s <= 40) || (s >= 51 && s <= 90) || (s >= 101 && s <= 116) || (s >= 1000 && s <= 1400));

  // Scored in blocks from texts held with room to read on, the names
  // compared as they are: the same score as one by one.
  {
    kw::SearchOptions asIs = options;
    asIs.caseSensitive = true;
    const std::string_view cut = name.substr(0, std::min<size_t>(name.size(), 40));
    std::string block(cut);
    std::array<size_t, kw::PlaceNames::kMaxRoads> roadAt{};
    for (size_t r = 0; r < place.roadCount; ++r) {
      // Offsets are kept instead of views because appending can move the string's buffer. With a
      // 5-byte name and a 2-byte first road, the roads start at 5 and 7.
      roadAt[r] = block.size();
      block += place.roads[r].view();
    }
    // The padding must be appended before any view is taken. It lies outside the views' lengths
    // and gives the last text room for reading ahead.
    block.append(kw::kNameReadAhead, '\0');
    kw::PlaceNameView view;
    view.name = std::string_view(block.data(), cut.size());
    view.roadCount = place.roadCount;
    for (size_t r = 0; r < place.roadCount; ++r)
      view.roads[r] = std::string_view(block.data() + roadAt[r], place.roads[r].size());
    const std::string_view shown = kw::DisplayNamePart(view.name);
    Check(kw::ScorePaddedName(kw::PaddedQuery(query), shown, shown.find('['), view, asIs) ==
          kw::ScorePlace(query, place, asIs));
  }

  for (bool tie : {false, true}) {
    // Swapping the arguments must reverse the order, and equal stays equal; only the signs have to
    // agree, not the magnitudes.
    Check(Sign(kw::CompareCollated(query, name, tie)) == -Sign(kw::CompareCollated(name, query, tie)));
    Check(kw::CompareCollated(query, query, tie) == 0);
    Check(Sign(kw::CompareIndexNames(query, name, tie)) == -Sign(kw::CompareIndexNames(name, query, tie)));
    Check(kw::CompareIndexNames(name, name, tie) == 0);
  }
  Check(kw::StripJunctionPrefix(name).size() <= 40);
  Check(kw::DisplayNamePart(name).size() <= 40);
  Check(kw::PosFolded(query, name, options.caseSensitive) <= name.size());
  Check(kw::WildcardMatchPosition(query, name, options.partialWords) <= name.size());

  const int32_t whole = kw::StrToLong(query);
  const double real = kw::StrToRealValue(query);
  const int32_t minutes = kw::ClockToMinutes(query);
  Check(kw::LongToStrWidth(whole, switches).size() <= 255);
  // A byte of 207 asks for width 207 and 7 decimals.
  Check(kw::RealToStr(real, switches, switches % 40).size() <= 255);
  Check(kw::MinutesToClock(minutes).find(':') != std::string::npos);
  Check(kw::CentreText(query, static_cast<uint8_t>(switches)).size() >= std::min<size_t>(query.size(), 255));
  return 0;
}
