#include "MacroPopup.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "MacroMenu.h"
#include "NamedWidget.h"
#include "TextCodec.h"

namespace {

// Room that a menu's frame and margins take beside its labels, in pixels.
constexpr int kMenuFrame = 96;

// The label shows the line as it is: "&" is no access-key marker here.
QString MenuLabel(QString line) { return line.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

TMacroPopup::TMacroPopup(QWidget* parent) : QMenu(parent) {
  Named(this, "PopupT");
  setTitle(QStringLiteral("&Macros"));  // its caption as a submenu
  setToolTipsVisible(true);             // a shortened label shows its whole line
}

int TMacroPopup::WidestLabel() const {
  const QScreen* shown = screen();
  return shown ? shown->availableGeometry().width() - kMenuFrame : QWIDGETSIZE_MAX;
}

void TMacroPopup::AddEntry(QMenu& menu, int index) {
  const QString line = codec_.Decode(entries_[static_cast<std::size_t>(index)]);
  const QFontMetrics metrics(menu.font());
  const QString shown = metrics.elidedText(line, Qt::ElideMiddle, WidestLabel());
  const auto& entry = entries_[static_cast<std::size_t>(index)];
  if (itemNames_ && MacroText(entry).find(kItemNameMark) != std::string_view::npos) {
    AddItemsEntry(menu, index, MenuLabel(shown));
    return;
  }
  QAction* action = menu.addAction(MenuLabel(shown), this, [this, index] {
    if (target_) InsertEntry(*target_, index);
  });
  // A tip that looks like markup would be shown as markup: the line goes as text.
  if (shown != line) action->setToolTip(Qt::convertFromPlainText(line, Qt::WhiteSpaceNormal));
}

void TMacroPopup::AddItemsEntry(QMenu& menu, int index, const QString& label) {
  QMenu* items = menu.addMenu(label);
  connect(items, &QMenu::aboutToShow, this, [this, items, index, label] {
    items->clear();
    items->addAction(label, this, [this, index] {
      if (target_) InsertEntry(*target_, index);
    });
    items->addSeparator();
    const auto& entry = entries_[static_cast<std::size_t>(index)];
    for (const auto& name : itemNames_())
      items->addAction(MenuLabel(codec_.Decode(name)), this,
                       [this, index, named = WithItemName(entry, name)] {
                         if (target_) InsertLine(*target_, index, named);
                       });
  });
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
    range->setToolTipsVisible(true);
    connect(range, &QMenu::aboutToShow, this, [this, range, from, to] {
      if (range->isEmpty()) Fill(*range, from, to);
    });
  }
}

void TMacroPopup::PopupOver(QPlainTextEdit& memo, const QPoint& at) {
  if (entries_.empty() || memo.isReadOnly()) return;
  target_ = &memo;
  popup(at);
}

void TMacroPopup::OfferIn(QMenu& menu, QPlainTextEdit& memo) {
  if (entries_.empty() || memo.isReadOnly()) return;
  target_ = &memo;
  menu.addSeparator();
  menu.addMenu(this);
}

void TMacroPopup::InsertEntry(QPlainTextEdit& memo, int index) const {
  InsertLine(memo, index, entries_.at(static_cast<std::size_t>(index)));
}

void TMacroPopup::InsertLine(QPlainTextEdit& memo, int index, const std::string& entry) const {
  if (memo.isReadOnly()) return;
  const TMacroInsertion insertion = MacroInsertion(entry);
  QTextCursor caret = memo.textCursor();
  caret.beginEditBlock();  // one step to undo
  if (index == 0) {
    caret.movePosition(QTextCursor::End);
    caret.insertText(QStringLiteral("\n"));
  }
  caret.insertText(codec_.Decode(insertion.beforeCaret));
  const int at = caret.position();
  caret.insertText(codec_.Decode(insertion.afterCaret));
  caret.endEditBlock();
  caret.setPosition(at);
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
