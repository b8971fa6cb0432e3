#include "TextCodec.h"

#include <QByteArrayView>

bool TTextCodec::IsUtf8(std::string_view bytes) {
  // Qt refuses overlong forms, surrogates and code points past Unicode as well: none
  // of them would come back as the same bytes.
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

QString TTextCodec::Decode(std::string_view bytes) const {
  const auto size = static_cast<qsizetype>(bytes.size());
  return utf8_ ? QString::fromUtf8(bytes.data(), size) : QString::fromLatin1(bytes.data(), size);
}

std::string TTextCodec::Encode(const QString& text) const {
  if (utf8_) return text.toUtf8().toStdString();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar ch : text)
    bytes.push_back(ch.unicode() < 0x100 ? static_cast<char>(ch.unicode()) : '?');
  return bytes;
}
