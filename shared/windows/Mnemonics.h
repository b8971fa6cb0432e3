#pragma once
// Access keys for captions that the user may rename: each caption gets the first of
// its letters or digits that no other control of the window has taken yet.

#include <QString>

// `caption` with "&" before its first letter or digit not in `taken` (compared in
// lower case), which then joins `taken`; an "&" of the caption itself is doubled so
// that it shows as it is. Without a free letter the caption gets no access key.
inline QString WithMnemonic(const QString& caption, QString& taken) {
  QString text = caption;
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  for (int at = 0; at < text.size(); ++at) {
    const QChar letter = text.at(at).toLower();
    if (letter == QLatin1Char('&')) {
      ++at;  // the doubled "&"
      continue;
    }
    if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
    taken += letter;
    return text.insert(at, QLatin1Char('&'));
  }
  return text;
}

// The caption a text with access keys shows: single "&" gone, "&&" back to "&".
inline QString WithoutMnemonic(const QString& text) {
  QString caption;
  for (int at = 0; at < text.size(); ++at) {
    if (text.at(at) == QLatin1Char('&') && ++at == text.size()) break;
    caption += text.at(at);
  }
  return caption;
}
