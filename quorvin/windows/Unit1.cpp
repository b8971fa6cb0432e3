#include "Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "CommandKeys.h"
#include "DocumentFiles.h"
#include "FolderListing.h"
#include "HeaderImportWindow.h"
#include "HtmlExport.h"
#include "KeyboardMenus.h"
#include "MacroMenu.h"
#include "MacroPopup.h"
#include "Memo.h"
#include "Messages.h"
#include "Mnemonics.h"
#include "NameLinks.h"
#include "NamedWidget.h"
#include "RememberedSettings.h"
#include "StatusLine.h"
#include "TextFocusKeys.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "WorkFolder.h"

namespace {

// The limit for the edits made by MakeEdit; QLineEdit applies it to text set by the program as
// well as to typed text.
constexpr int kEditMaxLength = 512;

// Where the dialogs of Open and Save start when the document has no file yet.
const QString kDocumentFolderKey = QStringLiteral("documentFolder");

// The access keys of the menu bar (File, About) and of the fixed captions
// (Introduce, Template for export, NO proporcional font); the document's captions
// take other letters.
const QString kFixedAccessKeys = QStringLiteral("faitn");

std::string Home() { return QFile::encodeName(QDir::homePath()).toStdString(); }

QString Name(const char* name) { return QString::fromLatin1(name); }

// Captions are data of the document: shown as plain text, never as markup.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
  auto* label = Named(new QLabel(Name(text), parent), name);
  // Label6's own caption begins with a tag in angle brackets, which Qt's automatic text format
  // could take for markup.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(geometry);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(kEditMaxLength);
  edit->setGeometry(geometry);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text,
                        const QRect& geometry) {
  auto* button = Named(new QPushButton(Name(text), parent), name);
  button->setGeometry(geometry);
  return button;
}

QAction* MakeAction(QWidget* parent, const char* name, const char* text) {
  return Named(new QAction(Name(text), parent), name);
}

// A panel of controls placed by hand is as wide as they reach, with the margin of its
// left edge on the right: narrower, a control would be cut off.
void HoldChildren(QWidget& panel) {
  constexpr int kMargin = 8;
  int right = 0;
  // Hidden children do not count, and right() is the last column inside a rectangle, hence the +
  // 1. In the top panel the controls reach 424 + 193 = 617, which gives a minimum width of 625.
  // The controls must have their geometry before this runs.
  for (const auto* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(&panel)) right = std::max(right, child->geometry().right() + 1);
  panel.setMinimumWidth(right + kMargin);
}

// The codec must know every text of a document before it decodes any of them.
void NoticeTexts(TTextCodec& codec, const TClassDocument& document) {
  // Goes through the fields, the captions, the introduction, and the names and texts of the items.
  // A text added to TClassDocument that is shown through the codec has to be noticed here as well.
  for (const auto* text : {&document.HeaderFile, &document.Library, &document.PlaceInLibrary,
                           &document.Class, &document.HeaderFileName, &document.LibraryName,
                           &document.PlaceInLibraryName, &document.ClassName,
                           &document.FunctionsName, &document.PropertiesName, &document.EventsName})
    codec.Notice(*text);
  for (const auto& line : document.Introduce) codec.Notice(line);
  for (const auto kind : AllItemKinds) {
    const auto& items = document.Items(kind);
    for (const auto& name : items.Names) codec.Notice(name);
    for (const auto& text : items.Texts)
      for (const auto& line : text) codec.Notice(line);
  }
}

}  // namespace

namespace quorvin {

TForm1::TForm1(Prompter& prompter, TFilePlaces places, QWidget* parent, TUrlOpener opener)
    : TDocumentWindow(QStringLiteral("Quorvin"), prompter, parent),
      prompter_(prompter),
      places_(std::move(places)),
      opener_(std::move(opener)) {
  Named(this, "TForm1");

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QWidget(central);
  top->setFixedHeight(57);
  CreateTopPanel(top);
  HoldChildren(*top);
  CreateMemo(central);
  auto* bottom = new QWidget(central);
  bottom->setFixedHeight(68);
  CreateBottomPanel(bottom);
  HoldChildren(*bottom);
  layout->addWidget(top);
  layout->addWidget(RichEdit1, 1);
  layout->addWidget(bottom);
  setCentralWidget(central);

  CreateMenus();
  PopupT = new TMacroPopup(this);
  PopupT->SetItemNames([this] { return LinkNames(document_); });
  Form2 = new TForm2(prompter_, this);
  connect(Form2, &TForm2::ItemsChanged, this, [this] { SetModified(true); });
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  Form3 = new TForm3(this);
  AboutBox = new TAboutBox(this, opener_);
  DescribeControls();
  ShowCaptions();
  WatchChanges();
  new TCommandKeys(*this);
  PlaceWindow();
}

// Centred on the screen, or where the last run left it; on a screen either way.
void TForm1::PlaceWindow() {
  resize(660, 387);
  if (const auto* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  RestoreGeometry(*this);
}

// What a caption alone does not say, for screen readers.
void TForm1::DescribeControls() {
  Edit1->setAccessibleDescription(QStringLiteral("The header file that declares the class"));
  Edit2->setAccessibleDescription(QStringLiteral("The library that the class belongs to"));
  Edit3->setAccessibleDescription(QStringLiteral("The class's place in the library"));
  Edit4->setAccessibleDescription(
      QStringLiteral("The class's name, which names the exported pages"));
  const QString kind = QStringLiteral("Edits the %1 of the class; its pop-up menu renames it");
  Button3->setAccessibleDescription(kind.arg(QStringLiteral("functions")));
  Button4->setAccessibleDescription(kind.arg(QStringLiteral("properties")));
  Button6->setAccessibleDescription(kind.arg(QStringLiteral("events")));
}

// The captions of the document on their labels and buttons, each with an access key
// (the labels' move the focus to their fields), and each input named by its caption.
void TForm1::ShowCaptions() {
  QString taken = kFixedAccessKeys;
  const auto show = [this, &taken](auto* control, const std::string& caption) {
    control->setText(WithMnemonic(codec_.Decode(caption), taken));
  };
  show(Label1, document_.HeaderFileName);
  show(Label2, document_.LibraryName);
  show(Label5, document_.PlaceInLibraryName);
  show(Label4, document_.ClassName);
  show(Button4, document_.PropertiesName);
  show(Button3, document_.FunctionsName);
  show(Button6, document_.EventsName);
  show(Button1, "Export HTML");
  show(PreviewButton, "Preview");
  const std::pair<QWidget*, QLabel*> captions[] = {{Edit1, Label1},     {Edit2, Label2},
                                                   {Edit3, Label5},     {Edit4, Label4},
                                                   {RichEdit1, Label3}, {FileListBox1, Label7}};
  for (const auto& [control, label] : captions) {
    label->setBuddy(control);
    control->setAccessibleName(WithoutMnemonic(label->text()));
  }
}

// Every change of a text, whatever made it (typing, a paste, a drop, a macro, an
// assistive tool setting the text), goes into the document as it is made, so that
// the document always holds what the window shows and no command can miss a change;
// only the program showing a document makes none.
void TForm1::WatchChanges() {
  const std::pair<QLineEdit*, std::string TClassDocument::*> fields[] = {
      {Edit1, &TClassDocument::HeaderFile},
      {Edit2, &TClassDocument::Library},
      {Edit3, &TClassDocument::PlaceInLibrary},
      {Edit4, &TClassDocument::Class}};
  for (const auto& [edit, field] : fields)
    connect(edit, &QLineEdit::textChanged, this, [this, member = field](const QString& text) {
      if (!showingDocument_) Store(document_.*member, codec_.Encode(text));
    });
  connect(RichEdit1->document(), &QTextDocument::contentsChanged, this, [this] {
    if (!showingDocument_) Store(document_.Introduce, ReadMemo(*RichEdit1, codec_));
  });
  // The edit menu of the introduction offers the macro menu too: the keyboard
  // (Shift+F10, the menu key) reaches the macros where the mouse does.
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowEditMenu(*RichEdit1, at, PopupT); });
}

template <typename T>
void TForm1::Store(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  SetModified(true);
}

void TForm1::ModifiedChanging(bool modified) {
  if (modified && !IsModified()) statusBar()->clearMessage();
}

// Defined here, where the types behind headerImport_ and previewFolder_ are complete, as an owning
// pointer needs when it destroys its object.
TForm1::~TForm1() = default;

void TForm1::CreateTopPanel(QWidget* panel) {
  Label1 = MakeLabel(panel, "Label1", "Header file", {8, 2, 193, 16});
  Edit1 = MakeEdit(panel, "Edit1", {8, 17, 193, 21});
  Label2 = MakeLabel(panel, "Label2", "Library", {216, 2, 193, 16});
  Edit2 = MakeEdit(panel, "Edit2", {216, 17, 193, 21});
  Label5 = MakeLabel(panel, "Label5", "Place in library", {424, 2, 193, 16});
  Edit3 = MakeEdit(panel, "Edit3", {424, 17, 193, 21});
  Label3 = MakeLabel(panel, "Label3", "&Introduce", {8, 40, 80, 16});
  Label6 =
      MakeLabel(panel, "Label6", "<HTML> on the front line = not code line", {96, 40, 300, 16});
  CheckBox1 = Named(new QCheckBox(QStringLiteral("&NO proporcional font"), panel), "CheckBox1");
  CheckBox1->setAccessibleDescription(
      QStringLiteral("Shows the introduction in a fixed-width font"));
  CheckBox1->setGeometry(424, 38, 193, 18);
  CheckBox1->setChecked(true);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
  // Never shown, and unused: macro texts go straight into the memo, so the
  // clipboard keeps what the user put there.
  PomEdit = Named(new QLineEdit(QStringLiteral("PomEdit"), panel), "PomEdit");
  PomEdit->hide();

  for (auto* label : {Label1, Label2, Label5}) label->installEventFilter(this);
}

// The introduction: both scroll bars, no word wrap, the font of the check box's rule.
void TForm1::CreateMemo(QWidget* parent) {
  RichEdit1 = Named(new QPlainTextEdit(parent), "RichEdit1");
  RichEdit1->setAccessibleDescription(
      QStringLiteral("The introduction of the class; Ctrl+J opens the macro menu"));
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setFont(MemoFont(*this, CheckBox1->isChecked()));
  new TCtrlTabMovesFocus(*RichEdit1);  // Tab inserts a tab there
}

QPushButton* TForm1::CreateKindButton(QWidget* panel, const char* name, QMenu*& popup,
                                      const char* popupName, const char* itemName) {
  auto* button = MakeButton(panel, name, "", {});
  popup = Named(new QMenu(this), popupName);
  popup->addAction(MakeAction(popup, itemName, "Set&Text"));
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(button, &QWidget::customContextMenuRequested, this,
          [button, popup](const QPoint& at) { popup->popup(button->mapToGlobal(at)); });
  return button;
}

void TForm1::CreateBottomPanel(QWidget* panel) {
  Label4 = MakeLabel(panel, "Label4", "Class", {0, 8, 57, 16});
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label4->installEventFilter(this);
  Edit4 = MakeEdit(panel, "Edit4", {64, 6, 209, 21});

  Button4 = CreateKindButton(panel, "Button4", PopupMenu2, "PopupMenu2", "MenuItem1");
  Button4->setGeometry(8, 36, 75, 25);
  Button4->setText(QStringLiteral("Properties"));
  Button3 = CreateKindButton(panel, "Button3", PopupMenu1, "PopupMenu1", "Sd1");
  Button3->setGeometry(88, 36, 75, 25);
  Button3->setText(QStringLiteral("Function"));
  Button6 = CreateKindButton(panel, "Button6", PopupMenu3, "PopupMenu3", "MenuItem2");
  Button6->setGeometry(168, 36, 75, 25);
  Button6->setText(QStringLiteral("Events"));
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(PopupMenu1->actions().constFirst(), &QAction::triggered, this, &TForm1::Sd1Click);
  connect(PopupMenu2->actions().constFirst(), &QAction::triggered, this, &TForm1::MenuItem1Click);
  connect(PopupMenu3->actions().constFirst(), &QAction::triggered, this, &TForm1::MenuItem2Click);

  Label7 = MakeLabel(panel, "Label7", "&Template for export", {288, 2, 217, 16});
  FileListBox1 = Named(new QListWidget(panel), "FileListBox1");
  FileListBox1->setAccessibleDescription(QStringLiteral("The template that Export HTML fills"));
  FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  FileListBox1->setGeometry(288, 18, 217, 46);

  Button1 = MakeButton(panel, "Button1", "Export HTML", {528, 18, 97, 25});
  connect(Button1, &QPushButton::clicked, this, &TForm1::ExportHTML1Click);
  PreviewButton = MakeButton(panel, "PreviewButton", "Preview", {528, 44, 97, 22});
  connect(PreviewButton, &QPushButton::clicked, this, &TForm1::Preview1Click);
}

void TForm1::CreateMenus() {
  auto* file = menuBar()->addMenu(QStringLiteral("&File"));
  Named(file, "File1");
  const auto add = [&](const char* name, const char* text, void (TForm1::*slot)(),
                       const QKeySequence& shortcut = {}) {
    auto* action = MakeAction(this, name, text);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    file->addAction(action);
    return action;
  };
  add("New1", "&New", &TForm1::New1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
  add("Open1", "&Open", &TForm1::Open1Click, QKeySequence(Qt::CTRL | Qt::Key_O));
  recentFiles_ = new TRecentFiles(file, [this](const std::string& path) { OpenRecent(path); });
  // The menu shows the first short cut: the one every desktop program has.
  add("Save", "&Save", &TForm1::SaveClick)
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F2)});
  add("SaveAs1", "Save &As...", &TForm1::SaveAs1Click,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  add("ExportHTML1", "Export &HTML", &TForm1::ExportHTML1Click, QKeySequence(Qt::CTRL | Qt::Key_E));
  add("ImportFromHeader1", "&Import from header...", &TForm1::ImportFromHeader1Click,
      QKeySequence(Qt::CTRL | Qt::Key_I));
  add("Preview1", "Pre&view", &TForm1::Preview1Click, QKeySequence(Qt::Key_F9));
  add("Openmacromenu1", "Open &macro menu", &TForm1::Openmacromenu1Click,
      QKeySequence(Qt::CTRL | Qt::Key_J));
  add("Exit1", "E&xit", &TForm1::Exit1Click, QKeySequence(Qt::CTRL | Qt::Key_Q));
  auto* about = MakeAction(this, "About1", "&About");
  connect(about, &QAction::triggered, this, &TForm1::About1Click);
  menuBar()->addAction(about);
}

// Empty when nothing is selected. The path is kept as bytes and never passes through a QString, so
// a file name that is not valid text comes back unchanged.
std::string TForm1::SelectedTemplatePath() const {
  const auto selected = FileListBox1->selectedItems();
  if (selected.isEmpty()) return {};
  return selected.constFirst()->data(Qt::UserRole).toByteArray().toStdString();
}

void TForm1::WriteControls() {
  const QScopedValueRollback showing(showingDocument_, true);
  const auto decode = [this](const std::string& text) { return codec_.Decode(text); };
  Edit1->setText(decode(document_.HeaderFile));
  Edit2->setText(decode(document_.Library));
  Edit3->setText(decode(document_.PlaceInLibrary));
  Edit4->setText(decode(document_.Class));
  WriteMemo(*RichEdit1, document_.Introduce, codec_);
  ShowCaptions();
}

// What the codec learned from the previous document is dropped first, then it sees the new texts,
// and only then are they decoded into the controls.
void TForm1::ShowReadDocument() {
  codec_.Reset();
  NoticeTexts(codec_, document_);
  WriteControls();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!OpenPopupByKey(*this, *event)) QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Label1) Label1DblClick();
    if (watched == Label2) Label2DblClick();
    if (watched == Label5) Label5DblClick();
    if (watched == Label4) Label4DblClick();
  }
  // The double click is only watched, not swallowed: the label still gets the event unless the
  // base class stops it.
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::New1Click() {
  if (!MayDropDocument()) return;
  document_.Clear();
  codec_.Reset();
  WriteControls();
  ShowReplacedDocument();
}

void TForm1::Open1Click() {
  if (!MayDropDocument()) return;
  // Whatever the outcome, the document changed: cleared, read, or read in part.
  if (OpenDocument(document_, prompter_, LastFolder())) RememberFile();
  ShowReadDocument();
  ShowReplacedDocument();
}

// Another document (new, or opened): no deleted item to bring back, nothing to save,
// and the status line's news were of the document before.
void TForm1::ShowReplacedDocument() {
  Form2->ForgetRemoved();
  SetModified(false);
  statusBar()->clearMessage();
}

void TForm1::RememberFile() {
  recentFiles_->Add(document_.FileName);
  RememberFolder();
}

std::string TForm1::LastFolder() const {
  return QFile::encodeName(RememberedValue(kDocumentFolderKey)).toStdString();
}

void TForm1::RememberFolder() {
  Remember(kDocumentFolderKey,
           QFileInfo(QFile::decodeName(document_.FileName.c_str())).absolutePath());
}

void TForm1::OpenRecent(const std::string& path) {
  if (MayDropDocument()) OpenFile(path);
}

bool TForm1::OpenFile(const std::string& path) {
  const bool opened = OpenDocumentShown(document_, path, prompter_);
  // What a failed Open read in part is not shown: the document stays empty.
  if (opened)
    RememberFile();
  else
    document_.Clear();
  ShowReadDocument();
  ShowReplacedDocument();
  return opened;
}

bool TForm1::Save() { return AfterSave(SaveDocument(document_, prompter_, LastFolder())); }

bool TForm1::AfterSave(bool saved) {
  if (saved) {
    SetModified(false);
    RememberFile();
    Form2->ForgetRemoved();
    ShowStatus(SavedStatus(document_.FileName, Home()));
  }
  ShowCaption();  // a first Save names the file also when it failed
  return saved;
}

void TForm1::SaveClick() { Save(); }

void TForm1::SaveAs1Click() { AfterSave(SaveDocumentAs(document_, prompter_, LastFolder())); }

void TForm1::ShowStatus(const std::string& text) {
  statusBar()->showMessage(QFile::decodeName(text.c_str()));
}

// Says in the status line what its Save did and where the pages went.
void TForm1::ExportHTML1Click() {
  std::optional<bool> saved;  // nothing while the export has not come to its Save
  TExportOptions options;
  options.saveFirst = [this, &saved](TClassDocument& document) {
    saved = AfterSave(SaveDocument(document, prompter_, LastFolder()));
  };
  const TExportResult result = ExportShown(document_, SelectedTemplatePath(), prompter_, options);
  ShowStatus(ExportStatus(saved, document_, result, Home()));
}

// The items and fields the header fills; nothing is saved until the user saves.
void TForm1::ImportFromHeader1Click() {
  if (!headerImport_) headerImport_ = std::make_unique<THeaderImportWindow>(this, prompter_);
  if (!headerImport_->Run(document_)) return;
  NoticeTexts(codec_, document_);
  WriteControls();
  Form2->ForgetRemoved();
  SetModified(true);
}

// The document as the window shows it, exported with the selected template into
// the preview folder and opened there: nothing is saved, and nothing is written
// beside the document. The same folder each time, so the browser only reloads.
void TForm1::Preview1Click() {
  if (!previewFolder_) {
    previewFolder_ = std::make_unique<TWorkFolder>("quorvin-preview-");
    if (previewFolder_->Path().empty()) {
      prompter_.Error(kPreviewFolderMessage, previewFolder_->Error());
      previewFolder_.reset();
      return;
    }
  }
  TExportOptions options;
  options.outputFolder = previewFolder_->Path();
  // The other classes' pages are those the export wrote beside the document.
  options.otherPagesFolder = std::string(FolderOf(document_.FileName));
  const TExportResult result = ExportShown(document_, SelectedTemplatePath(), prompter_, options);
  if (result.Ok()) opener_(QUrl::fromLocalFile(QFile::decodeName(result.detail.c_str())));
}

// Only over the introduction: the menu inserts into the memo it was opened over.
void TForm1::Openmacromenu1Click() {
  if (focusWidget() != RichEdit1) return;
  PopupT->PopupOver(*RichEdit1, TMacroPopup::PositionOver(*this, *centralWidget(), *RichEdit1));
}

void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() { AboutBox->exec(); }

// Runs once: the template list, then the macro menu from template.ini.
void TForm1::FormShow() {
  // If the templates cannot be listed, the macro menu is not read either and the popup gets no
  // entries.
  if (!ListTemplates()) return;
  TMacroMenu menu;
  // The messages about the read come first, but they do not stop the menu: whatever entries were
  // read are set afterwards.
  ShowMessages(MacroMenuMessages(menu.Read(TemplateIniFile(places_))), prompter_);
  PopupT->SetEntries(menu);
}

bool TForm1::ListTemplates() {
  const auto templates = ExportTemplates(places_);
  FileListBox1->clear();
  if (!templates) {
    prompter_.Error(kTemplateListMessage, JoinPath(places_.beside, "template"));
    return false;
  }
  // A user's template and a shipped one may share a name: the item keeps its path.
  for (const auto& file : *templates) {
    auto* item = new QListWidgetItem(QFile::decodeName(file.name.c_str()), FileListBox1);
    item->setData(Qt::UserRole, QByteArray::fromStdString(file.path));
    item->setToolTip(QFile::decodeName(file.path.c_str()));
  }
  if (FileListBox1->count() > 0) FileListBox1->setCurrentRow(0);
  return true;
}

void TForm1::Button3Click() { EditItems(TItemKind::ikFunctions); }

void TForm1::Button4Click() { EditItems(TItemKind::ikProperties); }

void TForm1::Button6Click() { EditItems(TItemKind::ikEvents); }

// The editor's titles show the captions and the class name the document holds.
// Each change it makes marks the document (ItemsChanged) as it is made.
void TForm1::EditItems(TItemKind kind) { Form2->Execute(document_, kind, codec_, PopupT); }

// A Save that failed or whose file dialog was cancelled keeps the window open:
// closing would lose what could not be written.

void TForm1::RenameCaption(std::string& caption) {
  const QString before = codec_.Decode(caption);
  QString typed = before;
  if (!Form3->Execute(typed) || typed == before) return;
  caption = codec_.Encode(typed);
  ShowCaptions();
  SetModified(true);
}

void TForm1::Label1DblClick() { RenameCaption(document_.HeaderFileName); }

void TForm1::Label2DblClick() { RenameCaption(document_.LibraryName); }

void TForm1::Label5DblClick() { RenameCaption(document_.PlaceInLibraryName); }

void TForm1::Label4DblClick() { RenameCaption(document_.ClassName); }

void TForm1::Sd1Click() { RenameCaption(document_.FunctionsName); }

void TForm1::MenuItem1Click() { RenameCaption(document_.PropertiesName); }

void TForm1::MenuItem2Click() { RenameCaption(document_.EventsName); }

// The font is worked out afresh from the window's font each time, so unticking the box brings back
// the window's own face at the memo's size.
void TForm1::CheckBox1Click() { RichEdit1->setFont(MemoFont(*this, CheckBox1->isChecked())); }

}  // namespace quorvin
