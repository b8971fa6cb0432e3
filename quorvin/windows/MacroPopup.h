#pragma once
// The macro menu on screen (PopupT): one entry per entry of a TMacroMenu, labelled
// with its whole line (a line wider than the screen shortened in its middle, the
// whole line as its tip). Choosing an entry inserts its MacroText into the memo the
// menu was opened over, at the caret, replacing any selection, and leaves the caret
// where the text's caret marker stood (else after the text); the first entry first
// adds an empty line at the end of the memo. A read-only memo takes nothing. The clipboard is not
// used: it keeps what the user put there. Past kMenuEntries entries the menu holds submenus of
// ranges of them, each filled when it opens: a template.ini of any length builds at once and every
// entry is a few keys away.

#include <QMenu>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "TextCodec.h"

class QPlainTextEdit;
class TMacroMenu;

class TMacroPopup : public QMenu {
  Q_OBJECT

 public:
  // The most entries, or submenus, that one menu shows.
  static constexpr int kMenuEntries = 40;

  explicit TMacroPopup(QWidget* parent = nullptr);

  // Replaces the entries with those of `menu`.
  void SetEntries(const TMacroMenu& menu);
  // Shows the menu at the screen point `at` and returns at once; the entry chosen
  // later goes into `memo`. An empty menu shows nothing.
  void PopupOver(QPlainTextEdit& memo, const QPoint& at);
  // Adds the menu as the submenu "Macros" of `menu`, its entries going into `memo`;
  // an empty menu adds nothing.
  void OfferIn(QMenu& menu, QPlainTextEdit& memo);
  // What choosing entry `index` does to `memo`.
  void InsertEntry(QPlainTextEdit& memo, int index) const;
  // The names of the document's items, asked for each time an entry whose text holds
  // kItemNameMark opens: its submenu offers the entry as it is, then each item.
  void SetItemNames(std::function<std::vector<std::string>()> names) {
    itemNames_ = std::move(names);
  }

  // Where the menu opens over `memo`: x is the window's left edge plus half the
  // memo's width, y the window's top edge plus the memo's top within the window's
  // client area plus 50 (screen pixels, the window's outer position).
  static QPoint PositionOver(const QWidget& window, const QWidget& clientArea, const QWidget& memo);

 private:
  void Fill(QMenu& menu, int first, int last);
  void AddEntry(QMenu& menu, int index);
  // The submenu of an entry that takes an item's name, filled as it opens.
  void AddItemsEntry(QMenu& menu, int index, const QString& label);
  // Inserts `entry`, a line of template.ini, as choosing entry `index` does.
  void InsertLine(QPlainTextEdit& memo, int index, const std::string& entry) const;
  // The widest label that fits on the screen beside the menu's frame.
  int WidestLabel() const;

  std::vector<std::string> entries_;  // the whole lines, as read
  TTextCodec codec_;                  // how they are read
  QPointer<QPlainTextEdit> target_;
  std::function<std::vector<std::string>()> itemNames_;
};

// The edit menu of `memo` (undo, cut, copy, paste ...) at `at` (the memo's viewport
// coordinates, as a context menu request gives them), with the entries of `macros`
// (may be null) as its submenu. Returns at once; the menu deletes itself when closed.
void ShowEditMenu(QPlainTextEdit& memo, const QPoint& at, TMacroPopup* macros);
