#pragma once
// Texts are bytes in the core and QStrings in the windows. A document whose texts
// are all valid UTF-8 is shown as UTF-8; any other document (one made in a Windows
// code page, say) maps each byte to one character and back, so that opening and
// saving it without editing keeps every byte.

#include <QString>
#include <string>
#include <string_view>

class TTextCodec {
 public:
  static bool IsUtf8(std::string_view bytes);

  // UTF-8 unless told that a text of the document is not.
  void Reset() { utf8_ = true; }
  // Call with every text of a document just read: one invalid text switches the
  // whole document to the byte mapping.
  void Notice(std::string_view bytes) {
    if (utf8_ && !IsUtf8(bytes)) utf8_ = false;
  }
  bool Utf8() const { return utf8_; }

  QString Decode(std::string_view bytes) const;
  // Characters that the byte mapping cannot hold become '?'.
  std::string Encode(const QString& text) const;

 private:
  bool utf8_ = true;
};
