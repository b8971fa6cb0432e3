#pragma once
// The memos of Quorvin's windows (the introduction, an item's text): how their text
// becomes a document's lines and back, and their font.

#include <QFont>

#include "ClassDocument.h"
#include "TextCodec.h"

class QPlainTextEdit;
class QWidget;

// The memo's text split at line breaks, each line encoded by `codec`. A final empty
// line (a text ending in a line break) does not count, so an empty memo has no lines.
TLines ReadMemo(const QPlainTextEdit& memo, const TTextCodec& codec);

// Shows `lines` so that ReadMemo gives them back, a last empty line included.
void WriteMemo(QPlainTextEdit& memo, const TLines& lines, const TTextCodec& codec);

// The font of a memo: the window's font at 10 pt, in the system's fixed-width face
// when `fixedWidth` (the "NO proporcional font" check box is ticked).
QFont MemoFont(const QWidget& window, bool fixedWidth);
