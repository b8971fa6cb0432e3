#include "MacroPopup.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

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
  entries_ = menu.Entries();
  // template.ini is read as UTF-8 when all of it is, else one character per byte.
  codec_.Reset();
  for (const auto& entry : entries_) codec_.Notice(entry);
  Fill(*this, 0, static_cast<int>(entries_.size()));
}

// Entries [first, last) into `menu`: each one, when they fit in one menu; else a
// submenu for each range of them (of kMenuEntries, kMenuEntries squared ... entries),
// filled as it opens. A menu is made only when shown, so the largest template.ini
// costs no more at start than a small one.
void TMacroPopup::Fill(QMenu& menu, int first, int last) {
  const int count = last - first;
  if (count <= kMenuEntries) {
    for (int index = first; index < last; ++index) AddEntry(menu, index);
    return;
  }
  int span = kMenuEntries;
  while (count > span * kMenuEntries) span *= kMenuEntries;
  for (int from = first; from < last; from += span) {
    const int to = std::min(last, from + span);
    QMenu* range = menu.addMenu(QStringLiteral("Entries %1 to %2").arg(from + 1).arg(to));
    connect(range, &QMenu::aboutToShow, this, [this, range, from, to] {
      if (range->isEmpty()) Fill(*range, from, to);
    });
  }
}

// The entry's action; for an entry that takes an item's name, a submenu of the
// entry as it is and of the document's items, filled as it opens.
void TMacroPopup::AddEntry(QMenu& menu, int index) {
  const auto& entry = entries_[static_cast<std::size_t>(index)];
  const QString label = MenuLabel(codec_.Decode(entry));
  const auto insert = [this, index](const std::string& text) {
    if (target_) InsertText(*target_, index, text);
  };
  const std::string text(MacroText(entry));
  if (!itemNames_ || text.find(kItemNameMark) == std::string::npos) {
    menu.addAction(label, this, [insert, text] { insert(text); });
    return;
  }
  QMenu* items = menu.addMenu(label);
  connect(items, &QMenu::aboutToShow, this, [this, items, insert, text, label] {
    items->clear();
    items->addAction(label, this, [insert, text] { insert(text); });
    items->addSeparator();
    for (const auto& name : itemNames_())
      items->addAction(MenuLabel(codec_.Decode(name)), this,
                       [insert, named = WithItemName(text, name)] { insert(named); });
  });
}

void TMacroPopup::PopupOver(QPlainTextEdit& memo, const QPoint& at) {
  if (entries_.empty()) return;
  target_ = &memo;
  popup(at);
}

void TMacroPopup::OfferIn(QMenu& menu, QPlainTextEdit& memo) {
  if (entries_.empty()) return;
  target_ = &memo;
  menu.addSeparator();
  menu.addMenu(this);
}

void TMacroPopup::InsertEntry(QPlainTextEdit& memo, int index) const {
  InsertText(memo, index, std::string(MacroText(entries_.at(static_cast<std::size_t>(index)))));
}

void TMacroPopup::InsertText(QPlainTextEdit& memo, int index, const std::string& text) const {
  QTextCursor caret = memo.textCursor();
  caret.beginEditBlock();  // one step to undo
  if (index == 0) {
    caret.movePosition(QTextCursor::End);
    caret.insertText(QStringLiteral("\n"));
  }
  caret.insertText(codec_.Decode(text));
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
