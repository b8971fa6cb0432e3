#include "Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include "KeyboardMenus.h"
#include "MacroPopup.h"
#include "Memo.h"
#include "Mnemonics.h"
#include "NamedWidget.h"
#include "Prompter.h"
#include "TextCodec.h"
#include "TextFocusKeys.h"

namespace {

constexpr int kButtonWidth = 40;  // "Up" and "Down"

// The access keys of the editor's fixed captions (the Edit menu, the buttons, the
// check box, "Introduce"); the kind's caption takes another letter.
const QString kFixedAccessKeys = QStringLiteral("earducwni");

QPushButton* Button(QWidget* panel, const char* name, const char* caption, QRect geometry) {
  auto* button = Named(new QPushButton(QString::fromLatin1(caption), panel), name);
  button->setGeometry(geometry);
  // Enter belongs to the edit line (Add), not to a default button.
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(QWidget* panel, const char* name, const char* caption, QRect geometry) {
  auto* label = Named(new QLabel(QString::fromLatin1(caption), panel), name);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

TForm2::TForm2(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  Named(this, "TForm2");
  setWindowTitle(QStringLiteral("Functions, properties, events"));
  QFont windowFont = QApplication::font();
  windowFont.setPointSize(8);
  setFont(windowFont);
  setMinimumSize(100, 100);
  resize(671, 408);
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // The menu bar above the client area, which holds the panels and the memo.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  BuildMenu();
  outer->setMenuBar(menuBar_);
  client_ = Named(new QWidget(this), "ClientArea");
  outer->addWidget(client_);
  auto* layout = new QVBoxLayout(client_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* topPanel = Named(new QWidget(client_), "Panel1");
  topPanel->setFixedHeight(217);
  BuildTopPanel(topPanel);
  layout->addWidget(topPanel);

  BuildMemo();
  layout->addWidget(RichEdit1, 1);

  auto* bottomPanel = Named(new QWidget(client_), "Panel2");
  bottomPanel->setFixedHeight(41);
  BuildBottomPanel(bottomPanel);
  layout->addWidget(bottomPanel);

  Label2->setBuddy(RichEdit1);
  Fun->setBuddy(ListBox1);
  CheckBox1Click();
  FormResize();
}

void TForm2::BuildMenu() {
  menuBar_ = Named(new QMenuBar(this), "MenuBar");
  QMenu* edit = Named(menuBar_->addMenu(QStringLiteral("&Edit")), "Edit1Menu");
  UndoDelete1 = Named(edit->addAction(QStringLiteral("&Undo delete")), "UndoDelete1");
  UndoDelete1->setShortcut(QKeySequence::Undo);
  connect(UndoDelete1, &QAction::triggered, this, &TForm2::UndoDelete1Click);
  ShowUndo();
}

// The selected item's text: Tab inserts a tab (code needs it), Ctrl+Tab leaves.
void TForm2::BuildMemo() {
  RichEdit1 = Named(new QPlainTextEdit(client_), "RichEdit1");
  RichEdit1->setAccessibleName(QStringLiteral("Introduce"));
  RichEdit1->setAccessibleDescription(
      QStringLiteral("The text of the selected item; Ctrl+J opens the macro menu"));
  RichEdit1->setPlaceholderText(QStringLiteral("Add an item first: its text goes here"));
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->installEventFilter(this);
  new TCtrlTabMovesFocus(*RichEdit1);
  connect(RichEdit1->document(), &QTextDocument::contentsChanged, this, &TForm2::RichEdit1Change);
  // Its edit menu offers the macro menu too, by mouse and by keyboard.
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowEditMenu(*RichEdit1, at, macros_); });
}

void TForm2::BuildTopPanel(QWidget* panel) {
  QFont titleFont = font();
  titleFont.setPointSize(10);
  titleFont.setBold(true);
  Label1 = Label(panel, "Label1", "Class:", {8, 8, 100, 20});
  NameClass = Label(panel, "NameClass", "Class (struct):", {112, 8, 520, 20});
  Label1->setFont(titleFont);
  NameClass->setFont(titleFont);
  Fun = Label(panel, "Fun", "Function", {8, 32, 400, 17});

  ListBox1 = Named(new QListWidget(panel), "ListBox1");
  ListBox1->setGeometry(4, 52, 621, 134);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm2::ListBox1Click);
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  Named(PopupMenu1->addAction(QStringLiteral("To &edit line"), this, &TForm2::Toeditline1Click),
        "Toeditline1");
  connect(ListBox1, &QListWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });

  Button5 = Button(panel, "Button5", "&Up", {627, 52, kButtonWidth, 25});
  Button6 = Button(panel, "Button6", "Do&wn", {627, 84, kButtonWidth, 25});
  connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);

  Label2 = Label(panel, "Label2", "&Introduce", {8, 196, 100, 17});
  CheckBox1 = Named(new QCheckBox(QStringLiteral("&NO Proporcional font"), panel), "CheckBox1");
  CheckBox1->setGeometry(120, 194, 200, 20);
  CheckBox1->setChecked(true);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm2::CheckBox1Click);
  CheckBox1->setAccessibleDescription(
      QStringLiteral("Shows the item's text in a fixed-width font"));
}

void TForm2::BuildBottomPanel(QWidget* panel) {
  Button1 = Button(panel, "Button1", "&Add", {8, 8, 75, 25});
  Edit1 = Named(new QLineEdit(panel), "Edit1");
  Edit1->setGeometry(88, 10, 300, 21);
  Edit1->setMaxLength(512);
  Edit1->setAccessibleName(QStringLiteral("Item name"));
  Edit1->setAccessibleDescription(
      QStringLiteral("The name that Add appends, or that Rename gives the selected item"));
  Button3 = Button(panel, "Button3", "&Rename", {396, 8, 75, 25});
  Button2 = Button(panel, "Button2", "&Delete", {476, 8, 75, 25});
  Button4 = Button(panel, "Button4", "&Close", {588, 8, 75, 25});
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TForm2::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (!OpenPopupByKey(*this, *event)) QDialog::keyPressEvent(event);
}

void TForm2::Open(TClassDocument& document, TItemKind kind, TTextCodec& codec,
                  TMacroPopup* macros) {
  if (kind != kind_) ForgetRemoved();
  document_ = &document;
  kind_ = kind;
  codec_ = &codec;
  macros_ = macros;
  Label1->setText(codec.Decode(document.ClassName));
  NameClass->setText(codec.Decode(document.Class));
  const QString caption = codec.Decode(document.KindName(kind));
  QString taken = kFixedAccessKeys;
  Fun->setText(WithMnemonic(caption, taken));
  ListBox1->setAccessibleName(caption);
  FillList();
  SelectRow(Items().Empty() ? -1 : 0);
}

void TForm2::FillList() {
  const QSignalBlocker quiet(ListBox1);
  ListBox1->clear();
  for (const auto& name : Items().Names) ListBox1->addItem(codec_->Decode(name));
}

void TForm2::Execute(TClassDocument& document, TItemKind kind, TTextCodec& codec,
                     TMacroPopup* macros) {
  Open(document, kind, codec, macros);
  exec();
}

void TForm2::done(int result) {
  // Unbound: nothing that happens to the hidden editor reaches the document.
  document_ = nullptr;
  QDialog::done(result);
}

// Needs a bound document; callers outside Open test document_ first.
TItemList& TForm2::Items() { return document_->Items(kind_); }

// Asks for the selection rather than the current row, because a list can have a current row with
// nothing selected.
int TForm2::Selected() const {
  const auto selected = ListBox1->selectedItems();
  return selected.isEmpty() ? -1 : ListBox1->row(selected.constFirst());
}

void TForm2::SelectRow(int row) {
  {
    // Select is called once by hand instead of through the signal, which would not come if the row
    // were already selected although its item has changed.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->setCurrentRow(row);
    if (row < 0) ListBox1->clearSelection();
  }
  Select();
}

void TForm2::Select() {
  const QScopedValueRollback filling(filling_, true);
  RichEdit1->clear();
  const int row = Selected();
  if (document_ && row >= 0) WriteMemo(*RichEdit1, Items().ItemText(row), *codec_);
  RichEdit1->setReadOnly(!document_ || row < 0);
}

// A text the memo cannot show as it is (a lone CR makes a line break there) stays as
// it is until the user edits it: only the user's changes are stored.
void TForm2::RichEdit1Change() {
  const int row = Selected();
  if (filling_ || !document_ || row < 0) return;
  Items().SetItemText(row, ReadMemo(*RichEdit1, *codec_));
  Changed();
}

void TForm2::Changed() {
  ForgetRemoved();
  emit ItemsChanged();
}

void TForm2::ForgetRemoved() {
  removed_.clear();
  ShowUndo();
}

void TForm2::ShowUndo() { UndoDelete1->setEnabled(!removed_.empty()); }

void TForm2::Button1Click() {
  const QString name = Edit1->text();
  if (!document_ || name.isEmpty()) return;
  const int row = Items().AddItem(codec_->Encode(name));
  if (row < 0) {
    prompter_.Error("Maximum items(functions, properties, events): " +
                    std::to_string(TItemList::kMaxItems));
    return;
  }
  {
    const QSignalBlocker quiet(ListBox1);
    ListBox1->addItem(name);
  }
  SelectRow(row);
  Edit1->clear();
  Changed();
}

void TForm2::Button3Click() {
  const int row = Selected();
  if (!document_ || Edit1->text().isEmpty() || row < 0) return;
  Items().RenameItem(row, codec_->Encode(Edit1->text()));
  ListBox1->item(row)->setText(Edit1->text());
  Changed();
}

void TForm2::Button2Click() {
  const int row = Selected();
  if (!document_ || row < 0) return;
  removed_.push_back({row, Items().Names[static_cast<std::size_t>(row)], Items().ItemText(row)});
  Items().DeleteItem(row);
  {
    const QSignalBlocker quiet(ListBox1);
    delete ListBox1->takeItem(row);
  }
  SelectRow(ListBox1->count() - 1);
  ShowUndo();
  emit ItemsChanged();
}

// The last deleted item comes back at its place, with its text, and is selected.
void TForm2::UndoDelete1Click() {
  if (!document_ || removed_.empty()) return;
  const TRemovedItem item = removed_.back();
  int row = Items().AddItem(item.name);
  if (row < 0) return;  // cannot be: deleting made the room
  removed_.pop_back();
  Items().SetItemText(row, item.text);
  for (; row > item.row; --row) Items().ExchangeItems(row - 1, row);
  FillList();
  SelectRow(row);
  ShowUndo();
  emit ItemsChanged();
}

void TForm2::Button5Click() { MoveSelected(-1); }

void TForm2::Button6Click() { MoveSelected(+1); }

void TForm2::MoveSelected(int step) {
  const int row = Selected();
  if (!document_ || row < 0 || !Items().ExchangeItems(row, row + step)) return;
  for (const int changed : {row, row + step})
    ListBox1->item(changed)->setText(codec_->Decode(Items().Names[changed]));
  SelectRow(row + step);
  Changed();
}

void TForm2::Button4Click() { accept(); }

void TForm2::ListBox1Click() { Select(); }

void TForm2::Toeditline1Click() {
  const int row = Selected();
  if (row >= 0) Edit1->setText(ListBox1->item(row)->text());
}

void TForm2::CheckBox1Click() {
  const QScopedValueRollback filling(filling_, true);
  RichEdit1->setFont(MemoFont(*this, CheckBox1->isChecked()));
}

void TForm2::RichEdit1KeyDown() {
  if (macros_)
    macros_->PopupOver(*RichEdit1, TMacroPopup::PositionOver(*this, *client_, *RichEdit1));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_J && key->modifiers() == Qt::ControlModifier) {
        RichEdit1KeyDown();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Widths follow the form, heights and vertical positions stay. At 671 wide the list is 621 and
// ends at x = 625, and the buttons start at 671 - 2 - 40 = 629.
void TForm2::FormResize() {
  // The top panel spans the whole client width.
  ListBox1->resize(width() - 50, ListBox1->height());
  for (QPushButton* button : {Button5, Button6})
    button->move(width() - 2 - button->width(), button->y());
}
