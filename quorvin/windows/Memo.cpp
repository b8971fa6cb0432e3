#include "Memo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

TLines ReadMemo(const QPlainTextEdit& memo, const TTextCodec& codec) {
  // The raw text keeps no-break spaces, which toPlainText() turns into spaces; only
  // the separators between paragraphs are line breaks.
  QString text = memo.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  TLines lines;
  if (text.isEmpty()) return lines;
  auto parts = text.split(QLatin1Char('\n'));
  if (parts.constLast().isEmpty()) parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const auto& part : parts) lines.push_back(codec.Encode(part));
  return lines;
}

void WriteMemo(QPlainTextEdit& memo, const TLines& lines, const TTextCodec& codec) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += codec.Decode(lines[i]);
  }
  // A last empty line needs the line break after it, or ReadMemo would drop it.
  if (!lines.empty() && lines.back().empty()) text += QLatin1Char('\n');
  memo.setPlainText(text);
}

QFont MemoFont(const QWidget& window, bool fixedWidth) {
  QFont font = window.font();
  if (fixedWidth) {
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setFixedPitch(true);
  }
  font.setPointSize(10);
  return font;
}
