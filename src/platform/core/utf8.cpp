#include "platform/core/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct Piece {
  std::size_t length;  // bytes taken, at least 1
  bool valid;
};

// The well-formed byte ranges of Unicode's table 3-7: what may follow a given lead byte.
Piece NextPiece(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {1, true};
  std::size_t continuations = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) low = 0xA0;   // below is overlong
    if (lead == 0xED) high = 0x9F;  // above is a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) low = 0x90;   // below is overlong
    if (lead == 0xF4) high = 0x8F;  // above is past U+10FFFF
  } else {
    return {1, false};  // a continuation byte, C0, C1 or F5..FF
  }
  std::size_t length = 1;
  for (std::size_t i = 0; i < continuations; ++i, ++length) {
    if (at + length >= text.size()) return {length, false};
    const unsigned char next = byte(at + length);
    if (next < low || next > high) return {length, false};
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

std::string Clean(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < limit; ++count) {
    const Piece piece = NextPiece(text, at);
    if (piece.valid) {
      out.append(text.substr(at, piece.length));
    } else {
      out.append(kReplacement);
    }
    at += piece.length;
  }
  return out;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  return Clean(text, text.size());
}

std::string ValidUtf8Prefix(std::string_view text, std::size_t limit) {
  return Clean(text, limit);
}

}  // namespace platform
