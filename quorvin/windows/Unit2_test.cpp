/*
 * Drives the items editor as a user would, with mouse clicks and key presses on a shown window,
 * and checks the list, the memo and the bound document against each other. Each test builds its
 * own fixture, so no state passes from one to the next: a document with three functions, a
 * prompter that records messages, and the editor opened on them. Tests that press keys first wait
 * until the window is active, because the focus decides which control gets a key. Controls are
 * found by object name, so those names must stay as they are when the form changes.
 */
#include "Unit2.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ClassDocumentFile.h"
#include "ControlsCutOff.h"
#include "MacroMenu.h"
#include "MacroPopup.h"
#include "Memo.h"
#include "Mnemonics.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "TextCodec.h"
#include "TextsCutOff.h"

namespace {

// The editor shown on the functions of a small document, found and driven by the
// names of its controls.
struct TEditorFixture {
  // The order of these members matters: the form keeps a reference to the prompter and pointers to
  // the document and the codec. Members are destroyed in reverse order, so the form goes first,
  // while all three still live.
  TScriptedPrompter prompter;
  TClassDocument document;
  TTextCodec codec;
  TForm2 form{prompter};

  // The three functions are added whatever `kind` is, so an editor opened on properties or events
  // starts with an empty list. The texts differ in content and in line count, so a text that ends
  // up at the wrong item is noticed.
  explicit TEditorFixture(TItemKind kind = TItemKind::ikFunctions) {
    document.Class = "TCircle";
    for (const auto& [name, text] :
         {std::pair<const char*, TLines>{"Area", {"a1"}}, {"Move", {"m1", "m2"}}, {"Draw", {"d1"}}})
      document.Functions.SetItemText(document.Functions.AddItem(name), text);
    form.Open(document, kind, codec, nullptr);
    form.show();
    // Asks for the focus at once; activation may arrive later, which is why the tests still wait
    // for it before they send input.
    QApplication::setActiveWindow(&form);
  }

  template <typename T>
  T* Child(const char* name) {
    // The leading :: is needed: a plain Child here would find this member template, which takes no
    // form, and not the free function.
    return ::Child<T>(form, name);
  }
  QListWidget* List() { return Child<QListWidget>("ListBox1"); }
  QPlainTextEdit* Memo() { return Child<QPlainTextEdit>("RichEdit1"); }
  QLineEdit* Edit() { return Child<QLineEdit>("Edit1"); }

  void Click(const char* name) { QTest::mouseClick(Child<QWidget>(name), Qt::LeftButton); }
  void ClickRow(int row) {
    // visualItemRect gives coordinates in the viewport, so the click must go there and not to the
    // list itself. The row must exist, since item() gives null for any other.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      List()->visualItemRect(List()->item(row)).center());
  }
  // Clicks into the memo and types at its end.
  void TypeInMemo(const QString& text) {
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
    // The click puts the caret wherever the mouse hit; Ctrl+End then moves it behind the last
    // character. Typing " typed" into m1, m2 therefore gives m1, "m2 typed". An empty `text` only
    // moves the focus and the caret.
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Memo(), text);
  }
  QStringList ListNames() {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
    return names;
  }
  // Reads the selection and not the current row, because a list can have a current item while
  // nothing is selected.
  int SelectedRow() {
    const auto selected = List()->selectedItems();
    return selected.isEmpty() ? -1 : List()->row(selected.constFirst());
  }
};

// Returns a copy, so a result kept in a variable still holds the old names after the document
// changes.
std::vector<std::string> Names(const TItemList& list) { return list.Names; }

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once for each row.
class TItemsEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void openingFillsTheTitlesTheListAndTheFirstText() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QCOMPARE(f.form.objectName(), QStringLiteral("TForm2"));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Functions, properties, events"));
    QCOMPARE(f.Child<QLabel>("Label1")->text(), QStringLiteral("Class"));
    QCOMPARE(f.Child<QLabel>("NameClass")->text(), QStringLiteral("TCircle"));
    // The caption carries an access key mark, which is taken out before the comparison so that the
    // choice of letter does not matter here.
    QCOMPARE(WithoutMnemonic(f.Child<QLabel>("Fun")->text()), QStringLiteral("Function"));
    QCOMPARE(f.ListNames(), (QStringList{"Area", "Move", "Draw"}));
    QCOMPARE(f.SelectedRow(), 0);
    QCOMPARE(f.Memo()->toPlainText(), QStringLiteral("a1"));

    // Every opening fills the titles again, from the kind it is bound to.
    f.document.ClassName = "Struct";
    f.document.Class = "TPoint";
    f.document.EventsName = "Signals";
    // The editor is bound again without being closed. No events were added, so the list, the
    // selection and the memo must all lose what the functions had left there.
    f.form.Open(f.document, TItemKind::ikEvents, f.codec, nullptr);
    QCOMPARE(f.Child<QLabel>("Label1")->text(), QStringLiteral("Struct"));
    QCOMPARE(f.Child<QLabel>("NameClass")->text(), QStringLiteral("TPoint"));
    QCOMPARE(WithoutMnemonic(f.Child<QLabel>("Fun")->text()), QStringLiteral("Signals"));
    QCOMPARE(f.List()->count(), 0);
    QCOMPARE(f.SelectedRow(), -1);
    QCOMPARE(f.Memo()->toPlainText(), QString());
  }

  // Whatever takes the focus from the memo, the typed text goes to the item that
  // was selected while it was typed.
  void typedTextBelongsToTheItemSelectedWhileTyping_data() {
    // The name of the control to click after typing; empty means that the window is closed
    // instead.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("editLine");
    QTest::addColumn<int>("rowOfMove");  // where "Move" is afterwards
    QTest::newRow("anotherItem") << "ListBox1"
                                 << "" << 1;
    QTest::newRow("editLine") << "Edit1"
                              << "" << 1;
    QTest::newRow("checkBox") << "CheckBox1"
                              << "" << 1;
    QTest::newRow("add") << "Button1"
                         << "Resize" << 1;
    QTest::newRow("rename") << "Button3"
                            << "Moved" << 1;
    // Up and Down carry the text along with its item: Move starts at row 1 and is expected at row
    // 0 or row 2.
    QTest::newRow("up") << "Button5"
                        << "" << 0;
    QTest::newRow("down") << "Button6"
                          << "" << 2;
    QTest::newRow("close") << "Button4"
                           << "" << 1;
    QTest::newRow("closeBox") << ""
                              << "" << 1;
  }
  void typedTextBelongsToTheItemSelectedWhileTyping() {
    QFETCH(QString, action);
    QFETCH(QString, editLine);
    QFETCH(int, rowOfMove);
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // Filled before the typing starts, so that the action under test is what takes the focus from
    // the memo, and not a visit to the edit line.
    f.Edit()->setText(editLine);
    f.ClickRow(1);
    f.TypeInMemo(QStringLiteral(" typed"));
    if (action == QLatin1String("ListBox1"))
      f.ClickRow(0);
    else if (action.isEmpty())
      f.form.close();
    else
      f.Click(action.toLatin1().constData());
    QCOMPARE(f.document.Functions.ItemText(rowOfMove), (TLines{"m1", "m2 typed"}));
    // The text must be at one item only. For "add" this also covers the new item, which is
    // selected right after the typing.
    for (int row = 0; row < f.document.Functions.Count(); ++row)
      if (row != rowOfMove)
        QVERIFY(f.document.Functions.ItemText(row) != (TLines{"m1", "m2 typed"}));
  }

  void anotherItemShowsItsOwnTextAndTheFirstKeepsWhatWasTyped() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // Types nothing: it gives the memo the focus and puts the caret behind "a1", so that Return
    // starts a second line and does not split the first.
    f.TypeInMemo(QString());
    QTest::keyClick(f.Memo(), Qt::Key_Return);
    QTest::keyClicks(f.Memo(), QStringLiteral("more"));
    f.ClickRow(2);
    QCOMPARE(f.Memo()->toPlainText(), QStringLiteral("d1"));
    f.ClickRow(0);
    QCOMPARE(f.Memo()->toPlainText(), QStringLiteral("a1\nmore"));
    QCOMPARE(f.document.Functions.ItemText(0), (TLines{"a1", "more"}));
  }

  // Looking at an item keeps its text byte for byte.
  void textsComeBackUnchanged_data() {
    QTest::addColumn<TLines>("text");
    // No lines and one empty line join to the same empty string, so the memo's content alone
    // cannot tell this row from the next.
    QTest::newRow("none") << TLines{};
    QTest::newRow("oneEmptyLine") << TLines{""};
    QTest::newRow("lastLineEmpty") << TLines{"a", ""};
    QTest::newRow("emptyLinesAround") << TLines{"", "b", "", ""};
    // The byte E9 at the end of a text is not valid UTF-8, so a plain conversion to QString and
    // back would lose it.
    QTest::newRow("notUtf8") << TLines{"caf\xE9"};
    // The length is given because a string built from the literal alone would end at the NUL.
    QTest::newRow("nul") << TLines{std::string("a\0b", 3)};
    // A CR inside a line or at its end belongs to the line and must not come back as a line break.
    QTest::newRow("loneCr") << TLines{"c\rd", "e\r"};
    QTest::newRow("ctrl") << TLines{"\x01\tc"};
    QTest::newRow("longLine") << TLines{std::string(5000, 'x'), "y"};
  }
  void textsComeBackUnchanged() {
    QFETCH(TLines, text);
    TEditorFixture f;
    f.document.Functions.SetItemText(0, text);
    for (const auto& line : text) f.codec.Notice(line);
    f.form.Open(f.document, TItemKind::ikFunctions, f.codec, nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // The memo gets the focus and loses it again with nothing typed. Neither step may write a
    // converted text back into the item.
    QTest::mouseClick(f.Memo()->viewport(), Qt::LeftButton);
    f.ClickRow(1);
    QCOMPARE(f.document.Functions.ItemText(0), text);
  }

  void addAppendsSelectsAndEmptiesTheEditLine() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.Click("Button1");  // an empty edit line does nothing
    QCOMPARE(f.document.Functions.Count(), 3);
    QCOMPARE(f.SelectedRow(), 0);

    QTest::mouseClick(f.Edit(), Qt::LeftButton);
    // The name is already taken at row 0. Equal names are allowed, so a second Area is added at
    // row 3 without a message.
    QTest::keyClicks(f.Edit(), QStringLiteral("Area"));
    QTest::keyClick(f.Edit(), Qt::Key_Return);  // Enter adds as "Add" does
    QCOMPARE(Names(f.document.Functions),
             (std::vector<std::string>{"Area", "Move", "Draw", "Area"}));
    QCOMPARE(f.document.Functions.ItemText(3), TLines{});
    QCOMPARE(f.ListNames().last(), QStringLiteral("Area"));
    QCOMPARE(f.SelectedRow(), 3);
    QCOMPARE(f.Memo()->toPlainText(), QString());
    QCOMPARE(f.Edit()->text(), QString());
    QVERIFY(f.form.isVisible());  // Enter does not close the editor
    QCOMPARE(f.prompter.Messages(), std::vector<std::string>{});
  }

  void the513thAddShowsTheMaximumAndChangesNothing() {
    TEditorFixture f;
    // The items go straight into the document: 3 are there, the loop adds f3 to f511, and that
    // makes 512. The list knows nothing of them until the editor is opened again below.
    for (int i = f.document.Functions.Count(); i < TItemList::kMaxItems; ++i)
      f.document.Functions.AddItem("f" + std::to_string(i));
    f.form.Open(f.document, TItemKind::ikFunctions, f.codec, nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.Edit()->setText(QStringLiteral("one too many"));
    f.Click("Button1");
    QCOMPARE(f.prompter.Messages(),
             std::vector<std::string>{"Maximum items(functions, properties, events): 512"});
    QCOMPARE(f.document.Functions.Count(), 512);
    QCOMPARE(f.List()->count(), 512);
    // The refused name stays in the edit line, so it need not be typed again; only an Add that
    // succeeds empties the line.
    QCOMPARE(f.Edit()->text(), QStringLiteral("one too many"));
  }

  void deleteSelectsTheLastItem() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ClickRow(1);
    f.Click("Button2");
    QCOMPARE(Names(f.document.Functions), (std::vector<std::string>{"Area", "Draw"}));
    QCOMPARE(f.document.Functions.ItemText(0), TLines{"a1"});
    QCOMPARE(f.document.Functions.ItemText(1), TLines{"d1"});
    QCOMPARE(f.ListNames(), (QStringList{"Area", "Draw"}));
    QCOMPARE(f.SelectedRow(), 1);
    QCOMPARE(f.Memo()->toPlainText(), QStringLiteral("d1"));
  }

  // Without an item the memo takes no typing and no macro: its text would belong to
  // no item. The first Add makes it an item's text again.
  void withoutAnItemTheMemoTakesNoText() {
    TEditorFixture f;
    TMacroPopup macros;
    TTempFolder folder;
    folder.Write("template.ini", "first=<P>\n");
    TMacroMenu menu;
    menu.Read(folder.File("template.ini"));
    macros.SetEntries(menu);
    // Opened again because the fixture binds no macro menu.
    f.form.Open(f.document, TItemKind::ikFunctions, f.codec, &macros);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // A delete leaves the last item selected, so the same button can be clicked three times
    // without choosing a row in between.
    for (int i = 0; i < 3; ++i) f.Click("Button2");
    QCOMPARE(f.document.Functions.Count(), 0);
    QCOMPARE(f.SelectedRow(), -1);
    QVERIFY(f.Memo()->isReadOnly());
    QVERIFY(!f.Memo()->placeholderText().isEmpty());
    f.TypeInMemo(QStringLiteral("lost"));
    QTest::keyClick(f.Memo(), Qt::Key_J, Qt::ControlModifier);
    QVERIFY(!macros.isVisible());
    // Calls the insertion directly, without the popup being shown, so a memo that is read-only
    // must be respected by the insertion itself too.
    macros.InsertEntry(*f.Memo(), 0);
    QCOMPARE(f.Memo()->toPlainText(), QString());

    f.Edit()->setText(QStringLiteral("New"));
    f.Click("Button1");
    QVERIFY(!f.Memo()->isReadOnly());
    QCOMPARE(f.document.Functions.ItemText(0), TLines{});
    f.TypeInMemo(QStringLiteral("kept"));
    QCOMPARE(f.document.Functions.ItemText(0), TLines{"kept"});
  }

  // Each change typed into the memo is in the document at once, without the focus
  // leaving the memo, and is told to the main window as it is made.
  void theDocumentHoldsEachTypedChangeAsItIsMade() {
    TEditorFixture f;
    QSignalSpy changes(&f.form, &TForm2::ItemsChanged);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ClickRow(1);
    QCOMPARE(changes.count(), 0);  // looking is no change
    f.TypeInMemo(QStringLiteral("x"));
    QCOMPARE(f.document.Functions.ItemText(1), (TLines{"m1", "m2x"}));
    // One typed character gives exactly one signal.
    QCOMPARE(changes.count(), 1);
    QTest::keyClick(f.Memo(), Qt::Key_Return);
    QTest::keyClicks(f.Memo(), QStringLiteral("m3"));
    QVERIFY(f.Memo()->hasFocus());
    QCOMPARE(f.document.Functions.ItemText(1), (TLines{"m1", "m2x", "m3"}));
    QTest::keyClick(f.Memo(), Qt::Key_Z, Qt::ControlModifier);  // the memo's own undo
    // How much one undo takes back is left to the memo. The test therefore asks only that the text
    // changed and that the document holds whatever the memo shows now.
    QVERIFY(f.Memo()->toPlainText() != QStringLiteral("m1\nm2x\nm3"));
    QCOMPARE(f.document.Functions.ItemText(1), ReadMemo(*f.Memo(), f.codec));
    // The font is no change of the text.
    const int before = changes.count();
    // The signals so far were not fixed to a number, so the count is compared with the one taken
    // just before the click.
    f.Child<QCheckBox>("CheckBox1")->click();
    QCOMPARE(changes.count(), before);
  }

  // Deleted items come back by Ctrl+Z (with the focus outside the texts) and by
  // Edit > Undo delete, the last deleted first, each at its place with its text.
  void deletedItemsComeBackAtTheirPlaces_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("ctrlZ") << false;
    QTest::newRow("menu") << true;
  }
  void deletedItemsComeBackAtTheirPlaces() {
    QFETCH(bool, byMenu);
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* undo = f.Child<QAction>("UndoDelete1");
    QVERIFY(!undo->isEnabled());
    // Move is deleted from row 1 of three, then Area from row 0 of two. Undo has to run backwards
    // for these rows to fit: Area returns to row 0 first, and only then is row 1 again the place
    // between Area and Draw.
    f.ClickRow(1);
    f.Click("Button2");  // Move
    f.ClickRow(0);
    f.Click("Button2");  // Area
    QCOMPARE(Names(f.document.Functions), std::vector<std::string>{"Draw"});
    QVERIFY(undo->isEnabled());
    // A check that fails inside the lambda leaves only the lambda; the test goes on with the
    // comparisons after it.
    const auto undoOnce = [&] {
      if (byMenu) {
        auto* menu = f.Child<QMenu>("Edit1Menu");
        QCOMPARE(menu->actions(), QList<QAction*>{undo});
        undo->trigger();
      } else {
        // Sent to the list, since in the memo or the edit line Ctrl+Z would undo typing.
        QTest::keyClick(f.List(), Qt::Key_Z, Qt::ControlModifier);
      }
    };
    undoOnce();
    QCOMPARE(Names(f.document.Functions), (std::vector<std::string>{"Area", "Draw"}));
    QCOMPARE(f.SelectedRow(), 0);
    QCOMPARE(f.Memo()->toPlainText(), QStringLiteral("a1"));
    undoOnce();
    QCOMPARE(Names(f.document.Functions), (std::vector<std::string>{"Area", "Move", "Draw"}));
    QCOMPARE(f.document.Functions.Texts, (std::vector<TLines>{{"a1"}, {"m1", "m2"}, {"d1"}}));
    QCOMPARE(f.ListNames(), (QStringList{"Area", "Move", "Draw"}));
    QCOMPARE(f.SelectedRow(), 1);
    QVERIFY(!undo->isEnabled());
    // A disabled action ignores trigger(), and the key must find nothing to restore either.
    undoOnce();  // nothing left: nothing happens
    QCOMPARE(f.document.Functions.Count(), 3);
  }

  // Another kind of change, another kind bound, or a Save of the document: the
  // deleted items stay deleted.
  void deletedItemsStayDeletedAfterAnotherChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("add") << "add";
    QTest::newRow("rename") << "rename";
    QTest::newRow("up") << "up";
    QTest::newRow("typing") << "typing";
    QTest::newRow("otherKind") << "otherKind";
    QTest::newRow("forgotten") << "forgotten";
  }
  void deletedItemsStayDeletedAfterAnotherChange() {
    QFETCH(QString, change);
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ClickRow(0);
    f.Click("Button2");  // Area; Draw is selected
    // Needed by the "add" and "rename" rows, because both buttons do nothing while the edit line
    // is empty.
    f.Edit()->setText(QStringLiteral("Other"));
    if (change == QLatin1String("add")) f.Click("Button1");
    if (change == QLatin1String("rename")) f.Click("Button3");
    // Draw is at row 1 of two here, so Up really moves it. On row 0 Up would change nothing, and
    // the deleted item could still come back.
    if (change == QLatin1String("up")) f.Click("Button5");
    if (change == QLatin1String("typing")) f.TypeInMemo(QStringLiteral("!"));
    if (change == QLatin1String("otherKind")) {
      // Going to the events and back ends on the same kind as before; the deleted function must
      // still be forgotten.
      f.form.Open(f.document, TItemKind::ikEvents, f.codec, nullptr);
      f.form.Open(f.document, TItemKind::ikFunctions, f.codec, nullptr);
    }
    if (change == QLatin1String("forgotten")) f.form.ForgetRemoved();
    QVERIFY(!f.Child<QAction>("UndoDelete1")->isEnabled());
    // Taken after the change, so that Ctrl+Z is compared with the changed list and not with the
    // one from the start.
    const auto names = Names(f.document.Functions);
    QTest::keyClick(f.List(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Names(f.document.Functions), names);
  }

  void upAndDownMoveTheSelectedItemWithItsText_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    // At either end the move does nothing: the item does not wrap round to the other end, and it
    // stays selected.
    QTest::newRow("upOnTheFirst") << 0 << "Button5" << QStringList{"Area", "Move", "Draw"} << 0;
    QTest::newRow("downOnTheLast") << 2 << "Button6" << QStringList{"Area", "Move", "Draw"} << 2;
    QTest::newRow("upOnTheLast") << 2 << "Button5" << QStringList{"Area", "Draw", "Move"} << 1;
    QTest::newRow("downOnTheFirst") << 0 << "Button6" << QStringList{"Move", "Area", "Draw"} << 1;
  }
  void upAndDownMoveTheSelectedItemWithItsText() {
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // Read before the move, because afterwards the item is at row `selected`; "upOnTheLast", for
    // example, starts at 2 and ends at 1.
    const TLines text = f.document.Functions.ItemText(row);
    f.ClickRow(row);
    f.Click(button.toLatin1().constData());
    QCOMPARE(f.ListNames(), names);
    QStringList model;
    for (const auto& name : f.document.Functions.Names) model << QString::fromStdString(name);
    QCOMPARE(model, names);
    QCOMPARE(f.SelectedRow(), selected);
    QCOMPARE(f.document.Functions.ItemText(selected), text);
    QCOMPARE(ReadMemo(*f.Memo(), f.codec), text);
  }

  void renameAndToEditLine() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ClickRow(1);
    // Triggers the popup menu's entry without opening the menu, and it copies the selected name
    // into the edit line.
    f.form.findChild<QAction*>(QStringLiteral("Toeditline1"))->trigger();
    QCOMPARE(f.Edit()->text(), QStringLiteral("Move"));
    f.Edit()->setText(QStringLiteral("Move to"));
    f.Click("Button3");
    QCOMPARE(f.document.Functions.Names[1], "Move to");
    QCOMPARE(f.document.Functions.ItemText(1), (TLines{"m1", "m2"}));
    QCOMPARE(f.List()->item(1)->text(), QStringLiteral("Move to"));
    // Unlike Add, Rename leaves the name in the edit line.
    QCOMPARE(f.Edit()->text(), QStringLiteral("Move to"));
    QCOMPARE(f.SelectedRow(), 1);
    f.Edit()->clear();
    f.Click("Button3");  // an empty name renames nothing
    QCOMPARE(f.document.Functions.Names[1], "Move to");
  }

  void theEditorChangesOnlyTheKindItIsBoundTo() {
    TEditorFixture f(TItemKind::ikProperties);
    // Properties and functions now have the same caption, so a list looked up by its title would
    // be the wrong one; only the kind tells them apart.
    f.document.PropertiesName = f.document.FunctionsName;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.Edit()->setText(QStringLiteral("Radius"));
    f.Click("Button1");
    f.TypeInMemo(QStringLiteral("double Radius;"));
    f.Click("Button4");
    QCOMPARE(Names(f.document.Properties), std::vector<std::string>{"Radius"});
    QCOMPARE(f.document.Properties.ItemText(0), TLines{"double Radius;"});
    QCOMPARE(f.document.Functions.Count(), 3);
    QVERIFY(!f.form.isVisible());
  }

  void editedItemsAreSavedAndOpenedWithTheDocument() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.ClickRow(2);
    // The names go from Area, Move, Draw to Area, Draw, Move here, then to Area, Draw, Move, Area
    // with the Add. Deleting row 0 leaves Draw, Move, Area, and the rename makes that Draw, Paint,
    // Area.
    f.Click("Button5");  // Draw up
    f.TypeInMemo(QStringLiteral(" changed"));
    f.Edit()->setText(QStringLiteral("Area"));
    f.Click("Button1");  // a second "Area"
    f.TypeInMemo(QStringLiteral("second area"));
    f.ClickRow(0);
    f.Click("Button2");  // the first "Area" goes
    f.Edit()->setText(QStringLiteral("Paint"));
    // The delete has left the last item selected, so Move must be clicked before it can be
    // renamed.
    f.ClickRow(1);
    f.Click("Button3");
    f.Click("Button4");

    TTempFolder folder;
    QCOMPARE(int(SaveToFile(f.document, folder.File("c.ini")).status), int(TSaveStatus::Saved));
    // A fresh document, so what is compared below can only come from the saved file.
    TClassDocument read;
    QCOMPARE(int(LoadFromFile(read, folder.File("c.ini")).status), int(TLoadStatus::Loaded));
    QCOMPARE(read.Functions.Names, (std::vector<std::string>{"Draw", "Paint", "Area"}));
    QCOMPARE(read.Functions.Texts,
             (std::vector<TLines>{{"d1 changed"}, {"m1", "m2"}, {"second area"}}));
  }

  // Tab goes through the controls as they are laid out. In the memo Tab is a tab
  // (code needs it), and Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back.
  void tabOrderFollowsTheLayoutAndTheMemoLetsTheFocusGo() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QStringList order;
    QWidget* first = f.List();
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends when it is back at the list. Widgets that Tab
    // would skip, being hidden, disabled or without tab focus, are left out.
    do {
      if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
        order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(order, (QStringList{"ListBox1", "Button5", "Button6", "CheckBox1", "RichEdit1",
                                 "Button1", "Edit1", "Button3", "Button2", "Button4"}));

    f.TypeInMemo(QString());
    QTest::keyClick(f.Memo(), Qt::Key_Tab);
    QCOMPARE(f.document.Functions.ItemText(0), TLines{"a1\t"});
    QVERIFY(f.Memo()->hasFocus());
    QTest::keyClick(f.Memo(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f.Child<QWidget>("Button1"));
    // Ctrl+Tab has moved the focus to Button1, so the memo needs it back before the other
    // direction is tried.
    f.Memo()->setFocus();
    // Qt reports Shift+Tab as the key Backtab, so the test has to send that key and not Tab.
    QTest::keyClick(f.Memo(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.Child<QWidget>("CheckBox1"));
    // Still one tab: the two keys that moved the focus wrote nothing into the text.
    QCOMPARE(f.document.Functions.ItemText(0), TLines{"a1\t"});
  }

  // The labels' access keys move the focus to their fields; the buttons' press them.
  // The kind's caption takes a letter that no fixed caption has.
  void accessKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    // The object name of the control that should have the focus after the key.
    QTest::addColumn<QString>("focus");
    QTest::newRow("Alt+I introduce")
        << int(TItemKind::ikFunctions) << int(Qt::Key_I) << "RichEdit1";
    QTest::newRow("Alt+F function") << int(TItemKind::ikFunctions) << int(Qt::Key_F) << "ListBox1";
    QTest::newRow("Alt+P properties")
        << int(TItemKind::ikProperties) << int(Qt::Key_P) << "ListBox1";
    QTest::newRow("Alt+V events") << int(TItemKind::ikEvents) << int(Qt::Key_V) << "ListBox1";
  }
  void accessKeys() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, focus);
    TEditorFixture f;
    f.form.Open(f.document, TItemKind(kind), f.codec, nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // The edit line is not the target of any row, so the focus can only reach the expected control
    // through the access key.
    f.Edit()->setFocus();
    QTest::keyClick(&f.form, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
  }

  void menuEntriesHaveAccessKeys() {
    TEditorFixture f;
    for (const char* menu : {"Edit1Menu", "PopupMenu1"})
      for (const QAction* entry : f.Child<QMenu>(menu)->actions())
        QVERIFY2(!QKeySequence::mnemonic(entry->text()).isEmpty(), qPrintable(entry->text()));
    QVERIFY(!QKeySequence::mnemonic(f.Child<QMenu>("Edit1Menu")->title()).isEmpty());
  }

  void buttonsArePressedByTheirAccessKeys() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.Edit()->setFocus();
    QTest::keyClicks(f.Edit(), QStringLiteral("Paint"));
    // A button pressed by its access key is released a moment later, and only then does its click
    // happen. The results are therefore polled with the QTRY macros.
    QTest::keyClick(&f.form, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(f.document.Functions.Count(), 4);
    QTest::keyClick(&f.form, Qt::Key_W, Qt::AltModifier);  // Down: Paint is the last
    QTest::keyClick(&f.form, Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(Names(f.document.Functions),
                 (std::vector<std::string>{"Area", "Move", "Paint", "Draw"}));
    // Paint is still selected after its move to row 2, so this deletes the item the test added and
    // leaves three.
    QTest::keyClick(&f.form, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(f.document.Functions.Count(), 3);
    QTest::keyClick(&f.form, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!f.form.isVisible());
  }

  // The editor opens at a size at which every control shows whole.
  void everyControlShowsWholeAtTheOpeningSize() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.size(), QSize(671, 408));
    // The findings are joined into one string, so a failure prints which controls are cut off and
    // not just a count.
    QCOMPARE(ControlsCutOff(f.form).join(QStringLiteral("; ")), QString());
    QCOMPARE(TextsCutOff(f.form).join(QStringLiteral("; ")), QString());
  }

  void checkBoxSetsTheMemoFont() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* box = f.Child<QCheckBox>("CheckBox1");
    QVERIFY(box->isChecked());
    QCOMPARE(f.Memo()->font(), MemoFont(f.form, true));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(f.Memo()->font().family(), f.form.font().family());
    QCOMPARE(f.Memo()->font().pointSize(), 10);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(f.Memo()->font(), MemoFont(f.form, true));
    // Shows that the two states of the box really look different; the comparisons above would also
    // pass if both fonts had the same family.
    QVERIFY(f.Memo()->font().family() != f.form.font().family());
  }

  void resizingKeepsTheListAndTheButtonsInPlace() {
    TEditorFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // One size above and one below the opening size of 671 by 408, so the layout is tried while
    // growing and while shrinking.
    for (const QSize size : {QSize(800, 500), QSize(300, 300)}) {
      f.form.resize(size);
      // The window system may apply a new size late, so the geometry is read only after the width
      // has arrived.
      QTRY_COMPARE(f.form.width(), size.width());
      QCOMPARE(f.List()->width(), f.Child<QWidget>("Panel1")->width() - 50);
      // QRect::right() is x + width - 1, so 1 is added to get the true edge. It must lie 2 pixels
      // inside the form: at 798 for a width of 800, at 298 for 300.
      for (const char* name : {"Button5", "Button6"})
        QCOMPARE(f.Child<QWidget>(name)->geometry().right() + 1, size.width() - 2);
    }
  }
};

// Creates the QApplication and runs the tests. The .moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TItemsEditorTest)
#include "Unit2_test.moc"
