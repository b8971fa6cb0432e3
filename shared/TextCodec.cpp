/*
 * Converts between stored bytes and QString as UTF-8 or Latin-1, as `utf8_` says. IsUtf8 accepts
 * just the byte sequences that would survive a round trip through UTF-8; empty input passes.
 */
#include "TextCodec.h"

bool TTextCodec::IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int follow = 0;
    char32_t min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      follow = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      follow = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      follow = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + follow >= bytes.size()) return false;  // cut off at the end
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes. C3
    // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = c & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode would not come back
    // as the same bytes.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += follow + 1;
  }
  return true;
}

QString TTextCodec::Decode(std::string_view bytes) const {
  const auto size = static_cast<qsizetype>(bytes.size());
  return utf8_ ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
}

std::string TTextCodec::Encode(const QString& text) const {
  if (utf8_) return text.toUtf8().toStdString();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // Works on UTF-16 units, so a character outside the basic plane becomes two question marks.
  for (const QChar ch : text)
    bytes.push_back(ch.unicode() < 0x100 ? static_cast<char>(ch.unicode()) : '?');
  return bytes;
}
