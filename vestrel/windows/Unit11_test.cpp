/*
 * Drives the main window through mouse clicks, key presses and triggered actions, then compares
 * three things: the document, what the controls show, and what the scripted prompter recorded. A
 * test builds a TVestrelFixture with the page files it needs, starts the window on them and finds
 * the controls by object name. Answers, choices and file names for questions and dialogs go into
 * the prompter before the step that asks for them, and a handler for a modal window is likewise
 * set up before the click that opens it, because that click returns only after the window has
 * closed. Positions in Document().Pages count the whole list, while rows of the view count what
 * the filter lets through.
 */
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "Unit22.h"
#include "Unit4.h"
#include "WindowTestSupport.h"

using vestrel::TForm1;

namespace {

// Compared whole in sortAsksFirst, so the spelling, the quotes and the line break are part of what
// is checked. A change to the window's wording has to be made here too.
const std::string kSortQuestion = "Will be delete all coments and checked \"index\"\n Sort ?";

// Reads the view's own model, not the document, so with a filter set it returns just the rows that
// are let through. This is how the tests tell what is listed apart from what is stored.
QStringList Rows(const QAbstractItemView* view) {
  QStringList rows;
  for (int i = 0; i < view->model()->rowCount(); ++i)
    rows << view->model()->index(i, 0).data().toString();
  return rows;
}

// The rows shown, by their file names.
QStringList Names(const QAbstractItemView* view) {
  QStringList names;
  // The part after the last slash: "/x/y/b.htm" gives "b.htm". It frees the expected lists from
  // the path of the temporary folder.
  for (const auto& row : Rows(view)) names << row.section('/', -1);
  return names;
}

// In the page list, column 0 is the path, column 1 the title and column 2 the mark with its
// comment.
QStringList Column(const QAbstractItemView* view, int column) {
  QStringList texts;
  for (int i = 0; i < view->model()->rowCount(); ++i)
    texts << view->model()->index(i, column).data().toString();
  return texts;
}

// Selects `rows` of the view with Ctrl+click, the first with a plain click.
void ClickRows(QAbstractItemView* view, const std::vector<int>& rows) {
  // The plain click replaces the old selection, and each Ctrl+click after it toggles its row. A
  // row named twice would therefore end up unselected again. The clicks go to the middle of the
  // row's rectangle, so the rows have to be scrolled into view already.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto index = view->model()->index(rows[i], 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                      view->visualRect(index).center());
  }
}

// Drops `data` on the view's row `row` (its upper half: before it), as a drag does.
void DropOnRow(QAbstractItemView* view, int row, QMimeData* data, Qt::DropAction action) {
  // Two pixels under the top edge is still the upper half of a row of normal height, which asks
  // for a place before the row. The middle of the row could be taken as a drop onto it.
  const auto rect = view->visualRect(view->model()->index(row, 0));
  const QPoint at(rect.center().x(), rect.top() + 2);
  // The enter, move and drop events follow in the order a real drag sends them. They go straight
  // to the viewport, so no drag loop runs and the call returns when the drop is handled. The
  // events don't take over `data`: the caller still owns it and has to free it.
  QDragEnterEvent enter(at, action, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &enter);
  QDragMoveEvent move(at, action, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &move);
  QDropEvent drop(at, action, data, Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &drop);
}

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and reads its row with
// QFETCH. The static helpers and TControls stand above the "private slots" line, so they are not
// run as tests.
class TMainWindowTest : public QObject {
  Q_OBJECT

  // The window's controls, found by their names.
  struct TControls {
    // Looks the controls up once and keeps plain pointers that it doesn't own, so it must not be
    // used after the form is gone. The comment field is found even while it is hidden, which it is
    // until an entry is marked.
    explicit TControls(const TForm1& form)
        : list(Child<QTreeView>(form, "ListBox1")),
          files(Child<QListWidget>(form, "FileListBox1")),
          folders(Child<QListWidget>(form, "DirectoryListBox1")),
          index(Child<QCheckBox>(form, "CheckBox1")),
          comment(Child<QLineEdit>(form, "Edit2")) {}
    QTreeView* list;
    QListWidget* files;
    QListWidget* folders;
    QCheckBox* index;
    QLineEdit* comment;
  };

  // Sends a real press and release, so the focus and the enabled state of the button matter as
  // they do for a user. Trigger below runs the action directly and leaves the focus where it is;
  // tests about the focus depend on that difference.
  static void Click(const TForm1& form, const char* button) {
    QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
  }
  static void Trigger(const TForm1& form, const char* action) {
    Child<QAction>(form, action)->trigger();
  }

  // Adds the files of the page folder by "Add all".
  static void AddAll(const TForm1& form) { Trigger(form, "Addall1"); }

  // Marks the selected entry Index and types `text` into its comment field, which
  // keeps the focus.
  static void TypeComment(const TControls& c, const QString& text) {
    // A click toggles the box, so an entry already marked must not be clicked again: that would
    // clear the mark and hide the field about to be typed in. An entry has to be selected first,
    // since the box is disabled while there is none.
    if (!c.index->isChecked()) QTest::mouseClick(c.index, Qt::LeftButton);
    QTest::mouseClick(c.comment, Qt::LeftButton);
    // Selecting the old text makes the first key replace it. Without this the new text would be
    // added to a comment left in the field.
    c.comment->selectAll();
    QTest::keyClicks(c.comment, text);
  }

 private slots:
  void hasTheControlsMenusAndAreas() {
    TVestrelFixture fixture;
    auto& form = fixture.Start();
    QCOMPARE(form.windowTitle(), QStringLiteral("Vestrel"));
    // Each caption with its mnemonic, none taken twice in the window.
    const std::pair<const char*, const char*> buttons[] = {{"Button1", "&Add"},
                                                           {"Button2", "&Remove"},
                                                           {"Button9", "Reset to te&mplate"},
                                                           {"Button7", "&New"},
                                                           {"Button6", "&Open"},
                                                           {"Button5", "&Save"},
                                                           {"Button12", "About"},
                                                           {"Button4", "&Up"},
                                                           {"Button8", "Sor&t"},
                                                           {"Button3", "&Down"},
                                                           {"MoveToTop", "Move to to&p"},
                                                           {"MoveToBottom", "Mo&ve to bottom"}};
    QStringList mnemonics{"F", "E", "B"};  // the menu bar's
    for (const auto& [name, caption] : buttons) {
      QCOMPARE(Child<QPushButton>(form, name)->text(), QString::fromLatin1(caption));
      // For "&Add" this gives "Alt+A"; for "About", which has no ampersand, it gives an empty
      // string.
      mnemonics << QKeySequence::mnemonic(QString::fromLatin1(caption)).toString();
    }
    QCOMPARE(Child<QCheckBox>(form, "CheckBox1")->text(), QStringLiteral("&Index"));
    QCOMPARE(Child<QLabel>(form, "Comment")->text(), QStringLiteral("&Comment"));
    QCOMPARE(Child<QLabel>(form, "FilterLabel")->text(), QStringLiteral("Fi&lter"));
    // Added by hand because the box and the two labels are not in the table above; their captions
    // were compared just before.
    mnemonics << "Alt+I"
              << "Alt+C"
              << "Alt+L";
    mnemonics.removeAll(QString());  // About: the menu bar's About has the key
    // removeDuplicates returns how many strings it took out, so 0 means that no string stood in
    // the list twice.
    QCOMPARE(mnemonics.removeDuplicates(), 0);
    QVERIFY(!Child<QLineEdit>(form, "Edit2")->isVisible());
    Child<QComboBox>(form, "DriveComboBox1");

    // Empty keys mean that the action must have no short cut, as with "&Sort". The standard keys
    // such as QKeySequence::Undo turn into the platform's own binding, whereas the written-out
    // combinations are the same everywhere.
    const struct {
      const char* name;
      const char* caption;
      QKeySequence keys;
    } actions[] = {{"New1", "&New", QKeySequence::New},
                   {"Open1", "&Open", QKeySequence::Open},
                   {"Save1", "&Save", QKeySequence::Save},
                   {"SaveAs1", "Save &As...", Qt::CTRL | Qt::SHIFT | Qt::Key_S},
                   {"Resettotemplate1", "Reset to &template", {}},
                   {"EXIT1", "E&XIT", Qt::CTRL | Qt::Key_Q},
                   {"Undo1", "U&ndo", QKeySequence::Undo},
                   {"Add1", "&Add", {}},
                   {"Addall1", "Add a&ll", Qt::CTRL | Qt::SHIFT | Qt::Key_A},
                   {"Remove1", "&Remove", QKeySequence::Delete},
                   {"Up1", "&Up", Qt::ALT | Qt::Key_Up},
                   {"Down1", "&Down", Qt::ALT | Qt::Key_Down},
                   {"MoveToTop1", "Move to &top", Qt::ALT | Qt::Key_Home},
                   {"MoveToBottom1", "Move to &bottom", Qt::ALT | Qt::Key_End},
                   {"Sort1", "&Sort", {}},
                   {"SortKeepingMarks1", "Sort &keeping marks", {}},
                   {"About1", "A&bout", {}}};
    for (const auto& a : actions) {
      QCOMPARE(Child<QAction>(form, a.name)->text(), QString::fromLatin1(a.caption));
      QCOMPARE(Child<QAction>(form, a.name)->shortcut(), a.keys);
    }
    QStringList topLevel;
    for (const auto* action : form.menuBar()->actions()) topLevel << action->text();
    // The order counts as well as the texts. About stands directly in the menu bar beside the two
    // menus.
    QCOMPARE(topLevel, (QStringList{"&File", "&Edit", "A&bout"}));
  }

  // An invalid size in "got" stands for the form's minimum size. The table is filled before the
  // form exists, so the number can't be written here; the test puts it in later.
  void areasFollowTheWindowSize_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("got");
    QTest::newRow("larger") << QSize(800, 600) << QSize(800, 600);
    // Not below the size at which every control stays whole.
    QTest::newRow("below the minimum") << QSize(40, 60) << QSize();
  }
  void areasFollowTheWindowSize() {
    QFETCH(QSize, asked);
    QFETCH(QSize, got);
    TVestrelFixture fixture;
    auto& form = fixture.Start();
    if (!got.isValid()) got = form.minimumSize();
    form.resize(asked);
    // A window system may apply a new size later than resize() returns, so the comparison is
    // repeated until it holds or times out.
    QTRY_COMPARE(form.size(), got);
    const QWidget* central = form.centralWidget();
    const auto* files = Child<QListWidget>(form, "FileListBox1");
    const auto* up = Child<QPushButton>(form, "Button4");
    const auto* list = Child<QTreeView>(form, "ListBox1");
    // The bottom strip keeps its height of 193 and takes the full width, so a central area 560
    // high puts its top at 560 - 193 = 367. What the window gains in height goes to the area
    // above.
    QTRY_COMPARE(files->parentWidget()->geometry(),
                 QRect(0, central->height() - 193, central->width(), 193));
    QCOMPARE(files->width(), 193);
    QCOMPARE(Child<QListWidget>(form, "DirectoryListBox1")->width(), 201);
    // The column at the right is as wide as its widest caption, and 54 at least.
    const int column = up->parentWidget()->width();
    QVERIFY(column >= 54);
    // Checks the column's width against the buttons' own size hints, because fonts and styles
    // differ between machines and a fixed number would not hold.
    for (const char* name : {"MoveToTop", "Button4", "Button8", "Button3", "MoveToBottom"})
      QVERIFY2(Child<QPushButton>(form, name)->sizeHint().width() <= column, name);
    // With a central area of 800 by 560 and a column of 90, this expects x = 710, width 90 and
    // height 367: the column ends where the strip begins. The page list's area takes the other
    // 710. The max keeps the expected sizes from going below zero in a very small window.
    QCOMPARE(up->parentWidget()->geometry(),
             QRect(central->width() - column, 0, column, std::max(0, central->height() - 193)));
    QCOMPARE(list->parentWidget()->width(), std::max(0, central->width() - column));
  }

  void fileListShowsTheHtmlPagesOfTheChosenFolder() {
    TVestrelFixture fixture({"b.html", "a.htm", "C.htm", "notes.txt", "sub/d.HTM", "sub/e.htmx"});
    auto& form = fixture.Start();
    const TControls c(form);
    // The extension is matched whatever its case and must be exactly htm or html: notes.txt and,
    // further down, sub/e.htmx are left out, while d.HTM is kept. The order ignores case too, or
    // "C.htm" would come before "a.htm".
    QCOMPARE(Texts(c.files), (QStringList{"a.htm", "b.html", "C.htm"}));
    const auto folders = Texts(c.folders);
    QCOMPARE(folders.mid(1), (QStringList{"..", "sub"}));  // under the line that says where

    // Item 0 is the line with the current folder, item 1 is ".." and item 2 is "sub". A user's
    // double-click reaches the widget as a click followed by the double-click event, so both are
    // sent.
    const auto sub = c.folders->visualItemRect(c.folders->item(2)).center();
    QTest::mouseClick(c.folders->viewport(), Qt::LeftButton, {}, sub);  // the first click
    QTest::mouseDClick(c.folders->viewport(), Qt::LeftButton, {}, sub);
    QCOMPARE(Texts(c.files), QStringList{"d.HTM"});
    // Row 1 is "..", so Enter goes back up to the folder the test began in, and its files are
    // listed again.
    c.folders->setCurrentRow(1);
    QTest::keyClick(c.folders, Qt::Key_Return);
    QCOMPARE(Texts(c.files), (QStringList{"a.htm", "b.html", "C.htm"}));
  }

  void folderGoneSinceListedShowsAMessageAndStays() {
    TVestrelFixture fixture({"a.htm", "sub/b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    // The folder is deleted behind the window's back, so its row 2 still names "sub" when Enter is
    // pressed on it.
    std::filesystem::remove_all(fixture.pages.Path() / "sub");
    c.folders->setCurrentRow(2);
    QTest::keyClick(c.folders, Qt::Key_Return);
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Canot open !!!"});
    QCOMPARE(fixture.prompter.shown.back().detail, fixture.pages.File("sub"));
    // The failed move leaves both lists as they were: the files are still those of the old folder,
    // and its three folder rows include the one that no longer exists.
    QCOMPARE(Texts(c.files), QStringList{"a.htm"});
    QCOMPARE(c.folders->count(), 3);
  }

  void placesSelectorOffersRootAndHomeAndEntersThem() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    auto* places = Child<QComboBox>(form, "DriveComboBox1");
    QStringList offered;
    for (int i = 0; i < places->count(); ++i) offered << places->itemText(i);
    QCOMPARE(offered.first(), QStringLiteral("/"));
    QVERIFY(offered.contains(QDir::homePath()));
    QCOMPARE(offered.removeDuplicates(), 0);

    places->setFocus();
    // Going to the last place first makes Home a change of entry even if "/" was the current one.
    // Choosing the entry that is already current need not count as a change.
    QTest::keyClick(places, Qt::Key_End);  // the last place, then the first: "/"
    QTest::keyClick(places, Qt::Key_Home);
    const auto* folders = Child<QListWidget>(form, "DirectoryListBox1");
    QCOMPARE(folders->item(0)->text(), QStringLiteral("/"));
    // The root has no parent, so it gets no ".." row. The next check expects a folder "tmp" in the
    // root, as Unix systems have it.
    QVERIFY(folders->findItems(QStringLiteral(".."), Qt::MatchExactly).isEmpty());
    QVERIFY(!folders->findItems(QStringLiteral("tmp"), Qt::MatchExactly).isEmpty());
  }

  void addPutsTheSelectedFileInTheListUnmarked() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    Click(form, "Button1");  // no file selected: nothing
    QCOMPARE(form.Document().Pages.Count(), 0);

    ClickRow(c.files, 1);
    Click(form, "Button1");
    // The list doesn't look for duplicates. Positions count from 0, so the second entry is at 1,
    // and it becomes the selected one.
    Click(form, "Button1");  // the same file twice: two entries
    const auto b = QString::fromStdString(fixture.Page("b.htm"));
    QCOMPARE(Rows(c.list), (QStringList{b, b}));
    QCOMPARE(form.Document().Pages.Selected, 1);
    QCOMPARE(c.list->currentIndex().row(), 1);
    QVERIFY(c.list->selectionModel()->isRowSelected(1, {}));
    QVERIFY(!c.index->isChecked());
    QVERIFY(!form.Document().Pages.IndexFlag(1));
    QVERIFY(!c.comment->isVisible());
    QCOMPARE(c.comment->text(), QString());
    // Add hands the focus to the page list, so the keys for moving or removing an entry work right
    // after it.
    QVERIFY(c.list->hasFocus());
  }

  void addAllAddsEveryFileInOrder() {
    TVestrelFixture fixture({"b.htm", "a.htm", "c.html"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    // The files were created as b, a, c. The expected order is that of the sorted file list, not
    // the order of creation.
    QCOMPARE(form.Document().Pages.Paths,
             (std::vector<std::string>{fixture.Page("a.htm"), fixture.Page("b.htm"),
                                       fixture.Page("c.html")}));
    // The last file added ends up selected in the page list, and it is the current row of the file
    // list too. Several tests below rely on this when they type a comment right after AddAll.
    QCOMPARE(form.Document().Pages.Selected, 2);
    QCOMPARE(c.files->currentRow(), 2);
    QVERIFY(fixture.prompter.shown.empty());
  }

  void addAllOfAnEmptyFolderDoesNothing() {
    // The folder isn't empty on disk, but notes.txt is no page, so the file list has nothing to
    // add.
    TVestrelFixture fixture({"notes.txt"});
    auto& form = fixture.Start();
    AddAll(form);
    QCOMPARE(form.Document().Pages.Count(), 0);
    QVERIFY(fixture.prompter.shown.empty());
  }

  void commentIsStoredWhenAnotherEntryIsClicked() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    // AddAll leaves b.htm selected, so a.htm has to be clicked before its comment can be typed.
    AddAll(form);
    ClickRow(c.list, 0);
    TypeComment(c, "first page");
    ClickRow(c.list, 1);
    QCOMPARE(form.Document().Pages.Comments[0], std::string("first page"));
    QVERIFY(form.Document().Pages.IndexFlag(0));
    // The second entry is shown: not marked, so no comment field.
    QVERIFY(!c.index->isChecked());
    QVERIFY(!c.comment->isVisible());
    // The hidden field is emptied as well. If it kept "first page", marking b.htm would show the
    // comment of a.htm.
    QCOMPARE(c.comment->text(), QString());

    ClickRow(c.list, 0);
    QVERIFY(c.index->isChecked());
    QVERIFY(c.comment->isVisible());
    QCOMPARE(c.comment->text(), QStringLiteral("first page"));
  }

  void buttonStoresTheTypedCommentBeforeItRuns() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    // This comments b.htm, at position 1, since AddAll left it selected. Up then exchanges it with
    // a.htm, and path and comment both have to arrive at position 0.
    TypeComment(c, "second page");
    Click(form, "Button4");  // Up
    QCOMPARE(form.Document().Pages.Paths.front(), fixture.Page("b.htm"));
    QCOMPARE(form.Document().Pages.Comments.front(), std::string("second page"));
    QCOMPARE(c.comment->text(), QStringLiteral("second page"));
  }

  // The comment is in the document as it is typed: a menu command, which leaves the
  // focus in the field, carries it along.
  void menuCommandKeepsTheTypedComment() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    ClickRow(c.list, 0);
    TypeComment(c, "typed");
    QVERIFY(c.comment->hasFocus());
    // Checked before the command runs: the text must already be stored by the typing itself. Were
    // it stored when the field loses the focus, a menu command would work with the old comment,
    // because it leaves the focus alone.
    QCOMPARE(form.Document().Pages.Comments.front(), std::string("typed"));
    QVERIFY(form.IsModified());
    Trigger(form, "Down1");
    QCOMPARE(form.Document().Pages.Paths.back(), fixture.Page("a.htm"));
    QCOMPARE(form.Document().Pages.Comments.back(), std::string("typed"));
    QCOMPARE(c.comment->text(), QStringLiteral("typed"));
  }

  void openingAMenuLeavesTheFocusInTheField() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    TypeComment(c, "typed");
    // Open the "&Edit" menu for real and choose "&Up", which changes nothing here.
    auto* bar = form.menuBar();
    auto* editMenu = Child<QMenu>(form, "Edit1");
    // Clicks the real menu bar instead of triggering the action, because it is the opening of the
    // pop-up that could take the focus away. The menu shows and hides with some delay, hence the
    // repeated checks around the next click.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(editMenu->menuAction()).center());
    QTRY_VERIFY(editMenu->isVisible());
    auto* up = Child<QAction>(form, "Up1");
    QTest::mouseClick(editMenu, Qt::LeftButton, {}, editMenu->actionGeometry(up).center());
    QTRY_VERIFY(!editMenu->isVisible());
    QCOMPARE(form.Document().Pages.Comments[0], std::string("typed"));
    QVERIFY(c.comment->hasFocus());
  }

  void uncheckingIndexHidesTheFieldAndKeepsTheComment() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    TypeComment(c, "kept");
    QTest::mouseClick(c.index, Qt::LeftButton);
    QVERIFY(!c.comment->isVisible());
    QVERIFY(!form.Document().Pages.IndexFlag(0));
    // The mark and the comment are stored apart, so clearing the mark loses no text, and marking
    // the entry again brings the same text back.
    QCOMPARE(form.Document().Pages.Comments[0], std::string("kept"));
    QTest::mouseClick(c.index, Qt::LeftButton);
    QVERIFY(c.comment->isVisible());
    QCOMPARE(c.comment->text(), QStringLiteral("kept"));
  }

  void keyboardMoveInTheListShowsTheEntry() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    // Goes to b.htm, selected by AddAll. The arrow key then has to bring its mark and comment into
    // view just as a click on the row would.
    TypeComment(c, "b comment");
    ClickRow(c.list, 0);
    QVERIFY(!c.index->isChecked());
    QTest::keyClick(c.list, Qt::Key_Down);
    QCOMPARE(form.Document().Pages.Selected, 1);
    QVERIFY(c.index->isChecked());
    QCOMPARE(c.comment->text(), QStringLiteral("b comment"));
  }

  void removeSelectsTheLastEntry() {
    TVestrelFixture fixture({"a.htm", "b.htm", "c.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    TypeComment(c, "last");  // c.htm, flagged
    ClickRow(c.list, 1);
    QTest::mouseClick(c.index, Qt::LeftButton);  // b.htm flagged, no comment
    // The marks are now no, yes, yes for a, b and c. Removing a.htm must give yes, yes. If the
    // paths moved up without their marks, position 0 would still hold the "no" of a.htm.
    ClickRow(c.list, 0);
    Click(form, "Button2");
    const auto& pages = form.Document().Pages;
    QCOMPARE(pages.Paths, (std::vector<std::string>{fixture.Page("b.htm"), fixture.Page("c.htm")}));
    QVERIFY(pages.IndexFlag(0));  // the flags moved with their entries
    QVERIFY(pages.IndexFlag(1));
    // The selection goes to the last entry, here c.htm, and not to the neighbour that moved into
    // the free place. The box and the field follow and show "last".
    QCOMPARE(pages.Selected, 1);
    QCOMPARE(c.list->currentIndex().row(), 1);
    QVERIFY(c.index->isChecked());
    QCOMPARE(c.comment->text(), QStringLiteral("last"));
  }

  void removingTheOnlyEntryKeepsWhatTheBoxAndFieldShow() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    TypeComment(c, "only");
    Click(form, "Button2");
    QCOMPARE(form.Document().Pages.Count(), 0);
    // -1 means that no entry is selected. There is then no entry to take a state from, and the box
    // and the field stay as they were.
    QCOMPARE(form.Document().Pages.Selected, -1);
    QVERIFY(c.index->isChecked());
    QVERIFY(c.comment->isVisible());
    QCOMPARE(c.comment->text(), QStringLiteral("only"));
  }

  void upAndDownAtTheEndsChangeNothing_data() {
    // The row to select before the click; -1 stands for an empty page list, where nothing can be
    // selected.
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("up on the first") << 0 << QByteArray("Button4");
    QTest::newRow("down on the last") << 1 << QByteArray("Button3");
    QTest::newRow("up without selection") << -1 << QByteArray("Button4");
    QTest::newRow("down without selection") << -1 << QByteArray("Button3");
  }
  void upAndDownAtTheEndsChangeNothing() {
    QFETCH(int, row);
    QFETCH(QByteArray, button);
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    // For row -1 nothing is added, so the path list is empty before and after the click. The row
    // number doubles as the expected value of Selected, which is -1 in that case.
    if (row >= 0) {
      AddAll(form);
      ClickRow(c.list, row);
    } else {
      fixture.pages.Write("x.htm", "");
    }
    const auto before = form.Document().Pages.Paths;
    Click(form, button.constData());
    QCOMPARE(form.Document().Pages.Paths, before);
    QCOMPARE(form.Document().Pages.Selected, row);
    QVERIFY(fixture.prompter.shown.empty());
  }

  void sortAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  void sortAsksFirst() {
    QFETCH(bool, yes);
    TVestrelFixture fixture({"b.htm", "a.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    ClickRow(c.list, 0);
    Click(form, "Button3");  // b.htm, a.htm; a.htm selected at 1
    // Both answers start from b.htm, a.htm with the comment on a.htm at position 1. No leaves this
    // as it is. Yes gives a.htm, b.htm and wipes marks and comments, so position 1 has neither.
    TypeComment(c, "typed");
    fixture.prompter.answers = {yes};
    Click(form, "Button8");
    QCOMPARE(fixture.prompter.shown.back().kind, std::string("question"));
    QCOMPARE(fixture.prompter.shown.back().text, kSortQuestion);
    const auto& pages = form.Document().Pages;
    const auto a = fixture.Page("a.htm"), b = fixture.Page("b.htm");
    const auto sorted = yes ? std::vector<std::string>{a, b} : std::vector<std::string>{b, a};
    QCOMPARE(pages.Paths, sorted);
    QCOMPARE(pages.Comments[1], std::string(yes ? "" : "typed"));
    QCOMPARE(pages.IndexFlag(1), !yes);
    // This Sort keeps the selected position, not the selected page: after Yes, position 1 is b.htm
    // although a.htm was selected before. Sort keeping marks behaves differently, as its own test
    // shows.
    QCOMPARE(pages.Selected, 1);
    QCOMPARE(c.list->currentIndex().row(), 1);
    QCOMPARE(c.index->isChecked(), !yes);
    QCOMPARE(c.comment->isVisible(), !yes);
    QCOMPARE(c.comment->text(), QStringLiteral("typed"));  // Sort leaves the text
    QCOMPARE(Rows(c.list), (QStringList{QString::fromStdString(pages.Paths[0]),
                                        QString::fromStdString(pages.Paths[1])}));
  }

  // Each page shows its title, read from the page, and its mark; the filter narrows
  // the list by path or title, and typing in the list goes to a page shown by its
  // file name or title.
  void listShowsTitlesAndMarksAndFiltersByPathOrTitle() {
    TVestrelFixture fixture;
    fixture.pages.Write("intro.htm", "<html><title>Getting started</title>\n<a href=\"x\">x</a>\n");
    fixture.pages.Write("lists.htm", "<title>Lists &amp; sets</title>\n");
    fixture.pages.Write("zeta.htm", "<p>no title</p>\n");
    // The bytes \xe9 and \xc9 are written raw, so neither the file name nor the title is valid
    // UTF-8. A hex escape in C++ takes in every hex digit after it; "t", "." and "<" are none, so
    // these end where they should. A letter from a to f there would become part of the number.
    fixture.pages.Write("\xe9t\xe9.htm", "<title>\xc9t\xe9</title>\n");  // Windows-1252
    auto& form = fixture.Start();
    const TControls c(form);
    QVERIFY(!c.index->isEnabled());  // no page yet, whose mark it would change
    AddAll(form);
    // The titles come with their entities decoded, "&amp;" as "&", and a page without a title
    // gives an empty text. The page with the accents is sorted last, so it is row 3.
    QCOMPARE(Column(c.list, 1), (QStringList{"Getting started", "Lists & sets", "",
                                             QString::fromUtf8("\u00c9t\u00e9")}));
    ClickRow(c.list, 3);
    Click(form, "Button2");  // out of the way of what follows
    ClickRow(c.list, 1);
    TypeComment(c, "see also");
    // An unmarked entry has an empty text here; a marked one shows "Index: " and its comment.
    QCOMPARE(Column(c.list, 2), (QStringList{"", "Index: see also", ""}));

    auto* filter = Child<QLineEdit>(form, "Filter1");
    ClickRow(c.list, 0);
    filter->setFocus();
    // Typed in capitals to show that the filter ignores case: "SET" finds "Lists & sets".
    // intro.htm, selected a moment ago, goes out of view.
    QTest::keyClicks(filter, "SET");  // the title of lists.htm
    QCOMPARE(Names(c.list), QStringList{"lists.htm"});
    QTest::keyClick(filter, Qt::Key_Tab);  // into the list: the row shown is chosen
    QCOMPARE(QApplication::focusWidget(), c.list);
    // The view now has a single row, number 0, but Selected is 1, the page's position in the whole
    // list. Code that mixes the two numbers would act on intro.htm here.
    QCOMPARE(form.Document().Pages.Selected, 1);
    QVERIFY(c.index->isChecked());
    filter->clear();
    QTest::keyClicks(filter, "zeta");  // a path
    QCOMPARE(Names(c.list), QStringList{"zeta.htm"});
    filter->clear();
    QCOMPARE(Names(c.list), (QStringList{"intro.htm", "lists.htm", "zeta.htm"}));
    QCOMPARE(c.list->currentIndex().row(), 1);  // the selection stays with its page

    filter->setText(QStringLiteral("intro"));  // lists.htm, selected, goes out of view
    // The selected page is filtered out, so Remove and Down must leave the list alone. Otherwise
    // they would change a page the user can't see.
    Click(form, "Button2");                    // nothing in view is selected: nothing goes
    Click(form, "Button3");
    // Its mark, still shown, is not that of the page in view: it takes no input.
    QVERIFY(!c.index->isEnabled());
    QVERIFY(!c.comment->isEnabled());
    // A click on the disabled box has to do nothing. Once the filter is cleared, the marks are
    // compared with those from before it.
    QTest::mouseClick(c.index, Qt::LeftButton);
    filter->clear();
    QCOMPARE(Names(c.list), (QStringList{"intro.htm", "lists.htm", "zeta.htm"}));
    QCOMPARE(Column(c.list, 2), (QStringList{"", "Index: see also", ""}));
    QVERIFY(c.index->isEnabled());
    QVERIFY(c.comment->isEnabled());

    c.list->setFocus();
    QTest::keyClicks(c.list, "get");  // a title
    QCOMPARE(form.Document().Pages.Selected, 0);
    // Letters typed within this interval are joined to one search text. The pause, with 50 ms to
    // spare, ends "get", so that "z" begins a new search instead of making "getz".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(c.list, "z");  // a file name
    QCOMPARE(form.Document().Pages.Selected, 2);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(filter, "t");  // type-ahead looks at the rows shown only
    c.list->setFocus();
    QTest::keyClicks(c.list, "l");
    QCOMPARE(form.Document().Pages.Selected, 1);
  }

  // Enter and a double-click in the file list add every selected file; Remove takes
  // every selected entry; Ctrl+Z and Edit > Undo bring them back with their marks,
  // until another kind of change.
  void severalPagesAreAddedRemovedAndBroughtBack() {
    TVestrelFixture fixture({"a.htm", "b.htm", "c.htm", "d.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    ClickRow(c.files, 0);
    // Shift extends the selection from row 0 to row 1, so Enter has two files to add, in the order
    // of the file list.
    QTest::mouseClick(c.files->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      c.files->visualItemRect(c.files->item(1)).center());
    QTest::keyClick(c.files, Qt::Key_Return);
    QCOMPARE(Names(c.list), (QStringList{"a.htm", "b.htm"}));
    const auto d = c.files->visualItemRect(c.files->item(3)).center();
    QTest::mouseClick(c.files->viewport(), Qt::LeftButton, {}, d);
    QTest::mouseDClick(c.files->viewport(), Qt::LeftButton, {}, d);
    QCOMPARE(Names(c.list), (QStringList{"a.htm", "b.htm", "d.htm"}));
    QCOMPARE(form.Document().Pages.Selected, 2);

    ClickRow(c.list, 0);
    TypeComment(c, "first");
    // Selects d.htm first and a.htm second, against the list's order. One Remove must take both
    // and leave b.htm.
    ClickRows(c.list, {2, 0});
    QVERIFY(!Child<QAction>(form, "Undo1")->isEnabled());
    Click(form, "Button2");
    QCOMPARE(Names(c.list), QStringList{"b.htm"});
    ClickRow(c.list, 0);
    QTest::keyClick(c.list, Qt::Key_Delete);
    QCOMPARE(Names(c.list), QStringList{});

    c.list->setFocus();
    // Undo goes back one Remove at a time, the latest first. The first step returns b.htm; the
    // second returns a.htm and d.htm to positions 0 and 2, around b.htm, and a.htm has its mark
    // and comment again.
    QTest::keyClick(c.list, Qt::Key_Z, Qt::ControlModifier);  // the last Remove
    QCOMPARE(Names(c.list), QStringList{"b.htm"});
    Trigger(form, "Undo1");  // the one before
    QCOMPARE(Names(c.list), (QStringList{"a.htm", "b.htm", "d.htm"}));
    QVERIFY(form.Document().Pages.IndexFlag(0));
    QCOMPARE(form.Document().Pages.Comments[0], std::string("first"));
    QVERIFY(!Child<QAction>(form, "Undo1")->isEnabled());
    // Undoing both removals doesn't make the document count as saved: the earlier additions and
    // the comment were never written.
    QVERIFY(form.IsModified());

    ClickRow(c.list, 1);
    Click(form, "Button2");
    // Removing b.htm left a.htm, d.htm with d.htm selected, so Up gives d.htm, a.htm. The move
    // empties the undo steps, because putting b.htm back at its old position would no longer fit
    // the new order. Ctrl+Z then changes nothing.
    Click(form, "Button4");  // another kind of change: the Remove stays done
    QVERIFY(!Child<QAction>(form, "Undo1")->isEnabled());
    QTest::keyClick(c.list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Names(c.list), (QStringList{"d.htm", "a.htm"}));

    Click(form, "Button2");
    // The document has no file name yet, so the Save asks for one and takes it from here. The
    // Remove just before would otherwise be undoable; the Save ends that too.
    fixture.prompter.files = {fixture.Page("index.html")};
    QTest::keyClick(c.list, Qt::Key_S, Qt::ControlModifier);  // saved: the Remove stays done
    QVERIFY(!form.IsModified());
    QVERIFY(!Child<QAction>(form, "Undo1")->isEnabled());
  }

  // Move to top and bottom take the selected entries in one step, by button or by
  // Alt+Home and Alt+End; Alt+Up and Alt+Down are Up and Down.
  void moveToTopAndBottomTakeTheSelectionInOneStep() {
    std::vector<std::string> names;
    // Three digits with leading zeros, 7 as "p007.htm", make the sorted order the same as the
    // order of the numbers, so row and number agree after AddAll.
    for (int i = 0; i < 300; ++i)
      names.push_back(QStringLiteral("p%1.htm").arg(i, 3, 10, QChar('0')).toStdString());
    TVestrelFixture fixture(names);
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    ClickRow(c.list, 299);
    TypeComment(c, "last one");
    Click(form, "MoveToTop");
    QCOMPARE(Names(c.list).first(), QStringLiteral("p299.htm"));
    QCOMPARE(form.Document().Pages.Comments[0], std::string("last one"));
    QCOMPARE(form.Document().Pages.Selected, 0);
    QVERIFY(c.index->isChecked());

    // The list begins p299, p000, p001, p002, so rows 1 and 3 are p000 and p002. Alt+End puts them
    // in rows 298 and 299 in the same order, closing the gap between them.
    ClickRows(c.list, {1, 3});
    QTest::keyClick(c.list, Qt::Key_End, Qt::AltModifier);
    QCOMPARE(Names(c.list).mid(298), (QStringList{"p000.htm", "p002.htm"}));
    // Nothing is clicked in between: the selection has to move along with the entries, so that
    // Alt+Home takes the same two from the bottom to the top.
    QTest::keyClick(c.list, Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(Names(c.list).mid(0, 3), (QStringList{"p000.htm", "p002.htm", "p299.htm"}));
    ClickRow(c.list, 2);
    QTest::keyClick(c.list, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(Names(c.list).mid(0, 3), (QStringList{"p000.htm", "p299.htm", "p002.htm"}));
    QTest::keyClick(c.list, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Names(c.list).mid(0, 3), (QStringList{"p000.htm", "p002.htm", "p299.htm"}));

    // Rows 1 and 2 are p002 and p299, with p001 below them. One Down puts p001 in row 1 and the
    // pair in rows 2 and 3. Moving the entries one by one from the top would make them just change
    // places with each other.
    ClickRows(c.list, {1, 2});  // several: Down moves them together, the next one round them
    Click(form, "Button3");
    QCOMPARE(Names(c.list).mid(0, 4),
             (QStringList{"p000.htm", "p001.htm", "p002.htm", "p299.htm"}));
    QVERIFY(c.list->selectionModel()->isRowSelected(2, {}));
    QVERIFY(c.list->selectionModel()->isRowSelected(3, {}));
    QCOMPARE(form.Document().Pages.Comments[3], std::string("last one"));
  }

  // Entries dragged within the list go where they are dropped, with their marks;
  // files dropped from a file manager are added there.
  void entriesAreDraggedWithinTheListAndFilesDroppedOnIt() {
    TVestrelFixture fixture({"a.htm", "b.htm", "c.htm"});
    // Lies in a subfolder, so AddAll leaves it out and it can be dropped later as a new page.
    fixture.pages.Write("other/x.htm", "");
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    ClickRow(c.list, 2);
    TypeComment(c, "see c");
    ClickRows(c.list, {2});
    // The model makes the data itself, as for a real drag, so the drop recognises rows of this
    // very list. mimeData passes ownership to its caller, which is why it is deleted after the
    // drop.
    auto* dragged = c.list->model()->mimeData({c.list->model()->index(2, 0)});
    DropOnRow(c.list, 0, dragged, Qt::MoveAction);
    delete dragged;
    QCOMPARE(Names(c.list), (QStringList{"c.htm", "a.htm", "b.htm"}));
    QCOMPARE(form.Document().Pages.Comments[0], std::string("see c"));
    QVERIFY(form.Document().Pages.IndexFlag(0));

    QMimeData foreign;  // rows of another list, say in another window: nothing moves
    // Has the type of a page drag but was not made by this list's model. Its row number must not
    // be applied to the entries here.
    foreign.setData("application/x-vestrel-page-rows", "1234/5678 2");
    DropOnRow(c.list, 0, &foreign, Qt::MoveAction);
    QCOMPARE(Names(c.list), (QStringList{"c.htm", "a.htm", "b.htm"}));

    QMimeData files;
    // One address is a file and the other the folder that holds it. The result has a single new
    // entry, x.htm: the folder is passed over.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture.Page("other/x.htm"))),
                   QUrl::fromLocalFile(QString::fromStdString(fixture.Page("other")))});
    DropOnRow(c.list, 1, &files, Qt::CopyAction);
    QCOMPARE(Names(c.list), (QStringList{"c.htm", "x.htm", "a.htm", "b.htm"}));
    // The dropped page goes before row 1, so it is at position 1 itself. It becomes the selected
    // entry and starts without a mark.
    QCOMPARE(form.Document().Pages.Selected, 1);
    QVERIFY(!c.index->isChecked());
  }

  // "Sort keeping marks" asks nothing and carries each mark and comment along.
  void sortKeepingMarksCarriesTheMarks() {
    TVestrelFixture fixture({"b.htm", "a.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);  // a.htm, b.htm
    ClickRow(c.list, 0);
    Click(form, "Button3");  // b.htm, a.htm
    TypeComment(c, "about a");
    Trigger(form, "SortKeepingMarks1");
    QVERIFY(fixture.prompter.shown.empty());
    const auto& pages = form.Document().Pages;
    QCOMPARE(pages.Paths, (std::vector<std::string>{fixture.Page("a.htm"), fixture.Page("b.htm")}));
    QCOMPARE(pages.Comments, (std::vector<std::string>{"about a", ""}));
    QVERIFY(pages.IndexFlag(0) && !pages.IndexFlag(1));
    // The selection follows its page: a.htm was at position 1 and is still the selected one at 0.
    // The plain Sort would have left the selection at position 1.
    QCOMPARE(pages.Selected, 0);
    QVERIFY(c.index->isChecked());
    QCOMPARE(c.comment->text(), QStringLiteral("about a"));
  }

  // A label's or a button's mnemonic moves the focus to its field or runs it.
  void mnemonicsReachTheirControls() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    const TControls c(form);
    AddAll(form);
    // The keys are sent to the form, not to a control, so the window's own handling of mnemonics
    // has to find the target. Alt+L and Alt+C belong to labels and move the focus to the field
    // beside them.
    QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(form, "Filter1"));
    QTest::keyClick(&form, Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(c.index->isChecked());  // a button's mnemonic clicks it after a moment
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), c.comment);
    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);  // Move to top
    QTRY_COMPARE(Names(c.list), (QStringList{"b.htm", "a.htm"}));
    QVERIFY(form.Document().Pages.IndexFlag(0));
  }

  void newAsksForTheTemplateEveryTimeStartUpNever() {
    TVestrelFixture fixture({"a.htm"});
    // Makes the form directly and not with Start, so that the counter is attached before the form
    // first shows. A template window opened at start-up would then be counted.
    TForm1 form(fixture.program.Path().string(), fixture.prompter);
    auto* templates = Child<TForm22>(form, "TForm22");
    TShowCounter counter(templates);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(counter.shows, 0);

    AddAll(form);
    TypeComment(TControls(form), "gone");
    fixture.prompter.choices = {TAnswer::No};  // "Save ?": the list goes
    // Has to be set before the click: New doesn't return while its template window is open. Row 1
    // is second.html, which the checks below expect as the chosen template.
    WhenModalShows([](QWidget* shown) { ClickRow(Child<QListWidget>(*shown, "FileListBox1"), 1); });
    Click(form, "Button7");
    QCOMPARE(counter.shows, 1);
    QCOMPARE(templates->SelectedTemplatePath(), fixture.program.File("TemplateIndex/second.html"));
    const auto& document = form.Document();
    QCOMPARE(document.Pages.Count(), 0);
    QCOMPARE(Rows(Child<QTreeView>(form, "ListBox1")), QStringList());
    // Asks for a position the empty list doesn't have; the answer must be "not marked".
    QVERIFY(!document.Pages.IndexFlag(0));
    QVERIFY(!Child<QCheckBox>(form, "CheckBox1")->isChecked());
    QVERIFY(!Child<QLineEdit>(form, "Edit2")->isVisible());

    fixture.prompter.shown.clear();
    // Closing the window without a choice keeps the template chosen earlier, so second.html is
    // still selected afterwards.
    WhenModalShows([](QWidget* shown) { shown->close(); });
    Trigger(form, "New1");
    QCOMPARE(counter.shows, 2);
    QCOMPARE(templates->SelectedTemplatePath(), fixture.program.File("TemplateIndex/second.html"));
    QVERIFY(fixture.prompter.shown.empty());  // nothing changed since: New asks nothing else
  }

  void resetToTemplate_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  void resetToTemplate() {
    QFETCH(bool, yes);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    TShowCounter counter(Child<TForm22>(form, "TForm22"));
    AddAll(form);
    fixture.prompter.answers = {yes};
    // No ends the command at the question, so there is no template window to close.
    if (yes) WhenModalShows([](QWidget* shown) { shown->close(); });
    Click(form, "Button9");
    QCOMPARE(fixture.prompter.shown.back().text, std::string("Reset to template ?"));
    QCOMPARE(counter.shows, yes ? 1 : 0);
    // Reset changes neither the pages nor the name of the index file, with either answer.
    QCOMPARE(form.Document().Pages.Paths, std::vector<std::string>{fixture.Page("a.htm")});
    QCOMPARE(form.Document().IndexFileName, std::string());
  }

  void aboutShowsTheAboutBox_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu") << true;
  }
  void aboutShowsTheAboutBox() {
    QFETCH(bool, fromMenu);
    TVestrelFixture fixture;
    auto& form = fixture.Start();
    QString shown;
    // The lambda runs while the click further down is still waiting for the box to close. `shown`
    // therefore outlives its use by reference, and pressing OK is what lets the test go on.
    WhenModalShows([&shown](QWidget* box) {
      shown = box->objectName();
      QTest::mouseClick(Child<QPushButton>(*box, "OKButton"), Qt::LeftButton);
    });
    if (fromMenu)
      Trigger(form, "About1");
    else
      Click(form, "Button12");
    QCOMPARE(shown, QStringLiteral("TAboutBox"));
  }

  // Screen readers tell the lists and fields apart by their names.
  void listsAndFieldsAreNamedForScreenReaders() {
    TVestrelFixture fixture;
    auto& form = fixture.Start();
    const std::pair<const char*, const char*> names[] = {{"ListBox1", "Pages in the index"},
                                                         {"DirectoryListBox1", "Folders"},
                                                         {"FileListBox1", "Files"},
                                                         {"Edit2", "Comment"},
                                                         {"CheckBox1", "Index"}};
    for (const auto& [control, name] : names) {
      auto* accessible = QAccessible::queryAccessibleInterface(Child<QWidget>(form, control));
      // Qt gives a null pointer when a control has no accessible interface. The check stops the
      // test there, with the control's name, before the pointer is used.
      QVERIFY2(accessible, control);
      QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(name));
    }
    // The template window has its own list called FileListBox1, the same name as in the main
    // window, so the search starts at that window.
    auto* templates = QAccessible::queryAccessibleInterface(
        Child<QWidget>(*Child<TForm22>(form, "TForm22"), "FileListBox1"));
    QCOMPARE(templates->text(QAccessible::Name), QStringLiteral("Templates"));
  }

  // "Add all" without a mouse: in the Edit menu with a short cut, and the file list's
  // pop-up menu by Shift+F10.
  void addAllIsReachedByTheKeyboard() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    auto* addAll = Child<QAction>(form, "Addall1");
    QVERIFY(Child<QMenu>(form, "Edit1")->actions().contains(addAll));
    QCOMPARE(addAll->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    TControls c(form);
    c.list->setFocus();
    QTest::keyClick(c.list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.Document().Pages.Count(), 2);

    // The list's pop-up runs modally: it is read and closed from inside.
    QList<QAction*> offered;
    // Set before the key press, which doesn't return while the pop-up runs its own event loop. The
    // timer fires inside that loop, and the repeated check allows for a pop-up that isn't up yet.
    // Without the close() the test would hang there.
    QTimer::singleShot(0, [&offered] {
      QMenu* popup = nullptr;
      QTRY_VERIFY((popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
      offered = popup->actions();
      popup->close();
    });
    c.files->setFocus();
    QTest::keyClick(c.files, Qt::Key_F10, Qt::ShiftModifier);
    // Compares pointers: the pop-up has to offer the same action object as the Edit menu, so its
    // state and its short cut can't differ between the two.
    QCOMPARE(offered, QList<QAction*>{addAll});
  }

  // The page list's pop-up menu offers Remove and the moves, also by Shift+F10.
  void pageListPopUpOffersRemoveAndTheMoves() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    QStringList offered;
    QTimer::singleShot(0, [&offered] {
      QMenu* popup = nullptr;
      QTRY_VERIFY((popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
      // Copies the names while the pop-up is still open, so nothing of it is needed after it
      // closes.
      for (const auto* action : popup->actions()) offered << action->objectName();
      popup->close();
    });
    auto* list = Child<QWidget>(form, "ListBox1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(offered, (QStringList{"Remove1", "Up1", "Down1", "MoveToTop1", "MoveToBottom1"}));
  }

  // Tab goes through the areas as they are laid out: the filter and the page list,
  // the column at the right with the comment right after the "Index" box (and only
  // while it shows), then the bottom strip left to right, top to bottom; Shift+Tab
  // goes back the same way, and Tab leaves the comment field.
  void tabOrderFollowsTheLayout_data() {
    QTest::addColumn<bool>("marked");
    QTest::newRow("comment shown") << true;
    QTest::newRow("comment hidden") << false;
  }
  void tabOrderFollowsTheLayout() {
    QFETCH(bool, marked);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    AddAll(form);
    // Marks the entry AddAll left selected, which shows the comment field and thereby puts it into
    // the tab order.
    if (marked) QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
    QStringList expected{"Filter1", "ListBox1",       "MoveToTop",         "Button4",
                         "Button8", "Button3",        "MoveToBottom",      "CheckBox1",
                         "Edit2",   "DriveComboBox1", "DirectoryListBox1", "FileListBox1",
                         "Button1", "Button2",        "Button9",           "Button7",
                         "Button6", "Button5",        "Button12"};
    if (!marked) expected.removeAll("Edit2");
    auto* first = Child<QWidget>(form, "Filter1");
    first->setFocus();
    QStringList forward, back;
    // The name is taken before Tab is pressed, so the record starts with Filter1. There are as
    // many Tabs as controls, 19 with the comment field and 18 without, so the last one must arrive
    // at Filter1 again.
    for (int i = 0; i < expected.size(); ++i) {
      forward << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(forward, expected);
    QCOMPARE(QApplication::focusWidget(), first);  // round again, no trap
    for (int i = 0; i < expected.size(); ++i) {
      // Here the key comes first and the name after it: the first step lands on Button12 and the
      // last on Filter1. Prepending the names turns them back into the forward order, so both
      // directions compare with the same list. Qt reports Shift+Tab as Key_Backtab.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      back.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(back, expected);
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// after the class because a Q_OBJECT class defined in a .cpp file gets its meta-object code that
// way.
QTEST_MAIN(TMainWindowTest)
#include "Unit11_test.moc"
