// Stand-in for libFuzzer's main when the build has no libFuzzer: replays every
// file of the corpus directories given on the command line, then a fixed,
// seeded stream of mutated and random inputs, so the fuzz target runs in every
// test build (including the sanitizer build) without a fuzzing engine.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  for (int a = 1; a < argc; ++a) {
    std::error_code ec;
    const std::filesystem::path p(argv[a]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.push_back(p);
    }
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());

  std::mt19937 rng(12345);
  std::vector<uint8_t> buf;
  const int rounds = 3000;
  for (int r = 0; r < rounds; ++r) {
    if (!seeds.empty() && r % 2 == 0) {
      buf = seeds[rng() % seeds.size()];
      const int flips = 1 + static_cast<int>(rng() % 8);
      for (int f = 0; f < flips && !buf.empty(); ++f) {
        switch (rng() % 4) {
          case 0: buf[rng() % buf.size()] = static_cast<uint8_t>(rng()); break;
          case 1: buf.resize(rng() % (buf.size() + 1)); break;
          case 2: buf.insert(buf.begin() + static_cast<long>(rng() % (buf.size() + 1)), static_cast<uint8_t>(rng())); break;
          default: buf[rng() % buf.size()] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        }
      }
    } else {
      buf.resize(rng() % 600);
      for (auto& b : buf) b = static_cast<uint8_t>(rng());
    }
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::printf("replayed %zu seeds and %d generated inputs\n", seeds.size(), rounds);
  return 0;
}
