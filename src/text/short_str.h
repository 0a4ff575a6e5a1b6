// Fixed-capacity CP437 string: a length and at most N characters, with no heap
// allocation, for names held in records (place names 40, road names 16) and
// wherever a bounded text must not allocate (the route search reads places in
// its inner loop). Assigning a longer text keeps its first N characters.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

template <std::size_t N>
class ShortStr {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr ShortStr() = default;
  constexpr ShortStr(std::string_view s) { assign(s); }  // NOLINT: implicit by design

  constexpr void assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::copy_n(s.data(), len_, chars_.data());
  }
  constexpr ShortStr& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  // Appends what still fits; returns false when something was cut.
  constexpr bool append(std::string_view s) {
    const std::size_t room = N - len_;
    const std::size_t n = std::min(room, s.size());
    std::copy_n(s.data(), n, chars_.data() + len_);
    len_ = static_cast<std::uint8_t>(len_ + n);
    return n == s.size();
  }
  constexpr bool push_back(char c) {
    if (len_ >= N) return false;
    chars_[len_++] = c;
    return true;
  }
  constexpr void clear() { len_ = 0; }
  constexpr void resize(std::size_t n) { len_ = static_cast<std::uint8_t>(std::min(n, std::size_t{len_})); }

  constexpr std::string_view view() const { return {chars_.data(), len_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT: implicit by design
  std::string str() const { return std::string(view()); }

  constexpr std::size_t size() const { return len_; }
  constexpr bool empty() const { return len_ == 0; }
  constexpr char operator[](std::size_t i) const { return chars_[i]; }
  constexpr char& operator[](std::size_t i) { return chars_[i]; }
  constexpr const char* data() const { return chars_.data(); }

  friend constexpr bool operator==(const ShortStr& a, const ShortStr& b) { return a.view() == b.view(); }
  friend constexpr bool operator==(const ShortStr& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t len_ = 0;
  std::array<char, N> chars_{};
};

}  // namespace kw
