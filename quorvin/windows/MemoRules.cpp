/*
 * Turns a memo's text into the lines of a document and back, and derives the memo font from the
 * window's; the codec is given one line at a time, after the split and before the join.
 */
#include "MemoRules.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

#include "TextCodec.h"

TLines MemoLines(const QPlainTextEdit& memo, const TTextCodec& codec) {
  const QString text = memo.toPlainText();
  TLines lines;
  if (text.isEmpty()) return lines;
  const QStringList parts = text.split(QLatin1Char('\n'));
  // A text ending in a line break splits into one empty part too many: "ab" and a break give two
  // parts but count as one line, and a lone break counts as one empty line.
  const auto count = text.endsWith(QLatin1Char('\n')) ? parts.size() - 1 : parts.size();
  lines.reserve(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i) lines.push_back(codec.Encode(parts[i]));
  return lines;
}

void SetMemoLines(QPlainTextEdit& memo, const TLines& lines, const TTextCodec& codec) {
  QStringList parts;
  parts.reserve(static_cast<qsizetype>(lines.size()));
  for (const auto& line : lines) parts << codec.Decode(line);
  QString text = parts.join(QLatin1Char('\n'));
  // A last empty line shows as a line break of its own, or it would not count.
  if (!lines.empty() && lines.back().empty()) text += QLatin1Char('\n');
  memo.setPlainText(text);
}

QFont MemoFont(const QFont& windowFont, bool fixedWidth) {
  QFont font = windowFont;
  font.setPointSize(10);
  if (fixedWidth) {
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setStyleHint(QFont::Monospace);
  }
  return font;
}
