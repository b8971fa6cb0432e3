#include "MacroPopup.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "MacroMenu.h"
#include "NamedWidget.h"
#include "TextCodec.h"

namespace {

// The label shows the line as it is: "&" is no access-key marker here.
QString MenuLabel(QString line) { return line.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

TMacroPopup::TMacroPopup(QWidget* parent) : QMenu(parent) {
  Named(this, "PopupT");
  setTitle(QStringLiteral("&Macros"));  // its caption as a submenu
}

void TMacroPopup::SetEntries(const TMacroMenu& menu) {
  clear();
  texts_.clear();
  // template.ini is read as UTF-8 when all of it is, else one character per byte.
  TTextCodec codec;
  for (const auto& entry : menu.Entries()) codec.Notice(entry);
  for (const auto& entry : menu.Entries()) {
    const int index = static_cast<int>(texts_.size());
    texts_ << codec.Decode(MacroText(entry));
    addAction(MenuLabel(codec.Decode(entry)), this, [this, index] {
      if (target_) InsertEntry(*target_, index);
    });
  }
}

void TMacroPopup::PopupOver(QPlainTextEdit& memo, const QPoint& at) {
  if (texts_.isEmpty()) return;
  target_ = &memo;
  popup(at);
}

void TMacroPopup::OfferIn(QMenu& menu, QPlainTextEdit& memo) {
  if (texts_.isEmpty()) return;
  target_ = &memo;
  menu.addSeparator();
  menu.addMenu(this);
}

void TMacroPopup::InsertEntry(QPlainTextEdit& memo, int index) const {
  QTextCursor caret = memo.textCursor();
  caret.beginEditBlock();  // one step to undo
  if (index == 0) {
    caret.movePosition(QTextCursor::End);
    caret.insertText(QStringLiteral("\n"));
  }
  caret.insertText(texts_.at(index));
  caret.endEditBlock();
  memo.setTextCursor(caret);
}

QPoint TMacroPopup::PositionOver(const QWidget& window, const QWidget& clientArea,
                                 const QWidget& memo) {
  const QPoint top = window.pos();  // the outer (frame) position of a window
  return {top.x() + memo.width() / 2, top.y() + memo.mapTo(&clientArea, QPoint(0, 0)).y() + 50};
}

void ShowEditMenu(QPlainTextEdit& memo, const QPoint& at, TMacroPopup* macros) {
  QMenu* menu = memo.createStandardContextMenu(at);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName(QStringLiteral("EditMenu"));
  if (macros) macros->OfferIn(*menu, memo);
  menu->popup(memo.viewport()->mapToGlobal(at));
}
