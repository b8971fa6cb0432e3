#pragma once
// Rules shared by the memos of the main window and the items editor.

#include <QFont>

#include "ClassDocument.h"

class QPlainTextEdit;
class TTextCodec;

// The memo's lines: its text split at line breaks, a final empty line (text ending
// in a line break) not counting; an empty memo has no lines.
TLines MemoLines(const QPlainTextEdit& memo, const TTextCodec& codec);
// Shows `lines` so that MemoLines gives them back, a last empty line included.
void SetMemoLines(QPlainTextEdit& memo, const TLines& lines, const TTextCodec& codec);

// The memo font rule: a copy of the window's font at 10 pt, in the fixed-width face
// when `fixedWidth` (the "NO proporcional font" check box is ticked).
QFont MemoFont(const QFont& windowFont, bool fixedWidth);
