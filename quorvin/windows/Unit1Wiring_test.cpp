// The main window's ways into the items editor, the template list and the macro menu.

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "MacroPopup.h"
#include "Mnemonics.h"
#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "Unit2.h"

using quorvin::TForm1;

namespace {

// The main window over a program folder that the test fills before the first show.
struct TWindow {
  // Members are built in this order and destroyed in reverse, so the form, which is handed the
  // prompter and the path of the program folder, is built after both and gone before either of
  // them.
  TSettingsFolder settings;
  TScriptedPrompter prompter;
  TTempFolder program;
  TForm1 form{prompter, program.Path().string()};

  // Shortcuts and focus need an active window, hence the wait. A QVERIFY that fails in here marks
  // the test as failed but returns from Show only, so the test's next lines still run.
  void Show() {
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  TMacroPopup* Popup() { return Child<TMacroPopup>(form, "PopupT"); }
  QListWidget* Templates() { return Child<QListWidget>(form, "FileListBox1"); }
  QStringList MenuLabels() {
    QStringList labels;
    for (const QAction* action : Popup()->actions()) labels << action->text();
    return labels;
  }
  // Clicks the middle of an entry, counted from 0. The menu has to be open at the time, since the
  // click goes to a point inside it.
  void Choose(int entry) {
    QTest::mouseClick(Popup(), Qt::LeftButton, {},
                      Popup()->actionGeometry(Popup()->actions().at(entry)).center());
  }
};

}  // namespace

// Each slot builds its own window, so no test sees the macros, templates or items of another. A
// slot whose name ends in _data supplies the rows, and Qt Test runs the slot of the same name once
// for each row.
class TForm1WiringTest : public QObject {
  Q_OBJECT

 private slots:
  void firstShowListsTheTemplatesAndReadsTheMacroMenu() {
    TWindow w;
    for (const char* name : {"b.html", "A.html", "c.txt"})
      w.program.Write(std::string("template/") + name, "");
    // create_directory makes one level only, so this line has to follow the loop that put files
    // into the template folder.
    std::filesystem::create_directory(w.program.Path() / "template" / "sub");
    // Of these four lines two become entries: the comment line and the empty line give none, and
    // "new line=" keeps its equals sign as part of the label.
    w.program.Write("template.ini", "; macros\nnew line=\n\nbold=<B></B>\n");
    w.Show();
    QCOMPARE(w.prompter.Messages(), std::vector<std::string>{});
    QStringList names;
    for (int i = 0; i < w.Templates()->count(); ++i) names << w.Templates()->item(i)->text();
    // The files were written as b, A, c and are listed sorted, whatever their extension. The
    // folder "sub" does not appear.
    QCOMPARE(names, (QStringList{"A.html", "b.html", "c.txt"}));
    // The first template in the list is the selected one before anybody clicks.
    QCOMPARE(w.form.SelectedTemplatePath(), w.program.File("template/A.html"));
    QCOMPARE(w.MenuLabels(), (QStringList{"new line=", "bold=<B></B>"}));

    // Read once: a later showing reads nothing again.
    w.program.Write("template.ini", "other=x\n");
    // Without hiding the window first, the second Show would find it visible already and there
    // would be no later showing to test.
    w.form.hide();
    w.Show();
    QCOMPARE(w.MenuLabels(), (QStringList{"new line=", "bold=<B></B>"}));
  }

  // Runs over the folder that the build names in SHIPPED_PROGRAM_DIR. The counts are lower bounds,
  // so adding a template or a macro there does not break the test.
  void theShippedFilesGiveTemplatesAndMacrosWithoutAMessage() {
    TScriptedPrompter prompter;
    TForm1 form(prompter, std::string(SHIPPED_PROGRAM_DIR));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(prompter.Messages(), std::vector<std::string>{});
    QVERIFY(Child<QListWidget>(form, "FileListBox1")->count() > 0);
    QVERIFY(!form.SelectedTemplatePath().empty());
    QVERIFY(Child<TMacroPopup>(form, "PopupT")->actions().size() > 1);
  }

  void buildingReportsWhatIsMissing_data() {
    QTest::addColumn<bool>("templateFolder");
    QTest::addColumn<bool>("templateIni");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("entries");
    QTest::newRow("noTemplateIni")
        << true << false << QStringList{"Canot open template.ini!!!"} << 0;
    // One message and no entries, although template.ini is there with one macro: when the
    // templates cannot be listed, the macros are not offered either.
    QTest::newRow("noTemplateFolder")
        << false << true << QStringList{"Cannot list the templates"} << 0;
    // An empty template folder is no error. The macro is loaded and nothing is reported.
    QTest::newRow("emptyTemplateFolder") << true << true << QStringList{} << 1;
  }
  void buildingReportsWhatIsMissing() {
    QFETCH(bool, templateFolder);
    QFETCH(bool, templateIni);
    QFETCH(QStringList, messages);
    QFETCH(int, entries);
    TWindow w;
    if (templateFolder) std::filesystem::create_directory(w.program.Path() / "template");
    if (templateIni) w.program.Write("template.ini", "bold=<B></B>\n");
    w.Show();
    QStringList shown;
    for (const auto& text : w.prompter.Messages()) shown << QString::fromStdString(text);
    // The whole list is compared, so a second message would fail the row as much as a missing one.
    QCOMPARE(shown, messages);
    QCOMPARE(w.Popup()->actions().size(), entries);
    QCOMPARE(w.Templates()->count(), 0);
    // With no template to select the path is empty, not the path of the folder.
    QCOMPARE(w.form.SelectedTemplatePath(), std::string());
  }

  // Each button edits its own kind, also when two kinds have the same caption; the
  // editor's titles come from the controls as they are, and its memo takes macros.
  void buttonsOpenTheEditorOnTheirKind_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::newRow("Function") << "Button3" << int(TItemKind::ikFunctions);
    QTest::newRow("Properties") << "Button4" << int(TItemKind::ikProperties);
    QTest::newRow("Events") << "Button6" << int(TItemKind::ikEvents);
  }
  void buttonsOpenTheEditorOnTheirKind() {
    QFETCH(QString, button);
    QFETCH(int, kind);
    TWindow w;
    std::filesystem::create_directory(w.program.Path() / "template");
    w.program.Write("template.ini", "new line=\nbold=<B></B>\n");
    w.form.Document().Properties.AddItem("Radius");
    w.Show();
    auto* kindButton = Child<QAbstractButton>(w.form, button.toLatin1().constData());
    // In the Function and Events rows two kinds now share the caption "Same", so a button that
    // looked up its kind by caption could open the wrong one. WriteControls then brings the names
    // from the document into the controls.
    w.form.Document().KindName(TItemKind(kind)) = "Same";
    w.form.Document().PropertiesName = "Same";
    w.form.WriteControls();
    QTest::keyClicks(Child<QLineEdit>(w.form, "Edit4"), QStringLiteral("TCircle"));

    QString titles;
    bool modal = false;
    // Queued before the click, because the click may not return until the modal editor is closed.
    // The timer then fires from the event loop that runs while the editor is open.
    QTimer::singleShot(0, &w.form, [&] {
      auto* editor = Child<TForm2>(w.form, "TForm2");
      // Findings are kept in locals and checked after the editor has closed. A failing QVERIFY in
      // here would leave the lambda early, and the editor would stay open.
      modal = editor->isVisible() && editor->isModal();
      titles = Child<QLabel>(*editor, "NameClass")->text() + "/" +
               WithoutMnemonic(Child<QLabel>(*editor, "Fun")->text());
      auto* edit = Child<QLineEdit>(*editor, "Edit1");
      edit->setText(QStringLiteral("New"));
      QTest::mouseClick(Child<QAbstractButton>(*editor, "Button1"), Qt::LeftButton);
      auto* memo = Child<QPlainTextEdit>(*editor, "RichEdit1");
      QTest::mouseClick(memo->viewport(), Qt::LeftButton);
      QTest::keyClick(memo, Qt::Key_J, Qt::ControlModifier);
      // If the menu did not open there is nothing to click; the comparison of the item's text
      // below then fails instead. Entry 1 is "bold=<B></B>".
      if (w.Popup()->isVisible()) w.Choose(1);
      QTest::mouseClick(Child<QAbstractButton>(*editor, "Button4"), Qt::LeftButton);
    });
    QTest::mouseClick(kindButton, Qt::LeftButton);
    // The editor is still found after closing, as it is hidden and not destroyed. A timer callback
    // that never closed it would end in a timeout here.
    QTRY_VERIFY(!Child<TForm2>(w.form, "TForm2")->isVisible());

    QVERIFY(modal);
    QCOMPARE(titles, QStringLiteral("TCircle/Same"));
    const auto& items = w.form.Document().Items(TItemKind(kind));
    QCOMPARE(items.Names.back(), "New");
    QCOMPARE(items.ItemText(items.Count() - 1), TLines{"<B></B>"});
    int count = 0;  // "Radius" and "New": no other kind got an item
    for (const auto other : AllItemKinds) count += w.form.Document().Items(other).Count();
    QCOMPARE(count, 2);
    // In the Properties row "New" joins "Radius" in the same list, so this also shows that the new
    // item went behind the old one.
    QCOMPARE(w.form.Document().Properties.Names.front(), "Radius");
    // The same macro menu serves both memos; the text must have gone into the editor's memo and
    // left the introduction alone.
    QCOMPARE(w.form.Memo()->toPlainText(), QString());
  }

  // The first key typed into an item's text marks the document while the editor is
  // still open. A Save forgets the deleted items: the editor opened again brings
  // none back.
  void theItemsEditorMarksTheDocumentAsItGoes() {
    TWindow w;
    std::filesystem::create_directory(w.program.Path() / "template");
    w.program.Write("template.ini", "new line=\n");
    // The items are put into the document directly, which does not mark it as changed. The mark
    // seen later therefore comes from the editor.
    auto& functions = w.form.Document().Functions;
    functions.SetItemText(functions.AddItem("Area"), {"a1"});
    functions.SetItemText(functions.AddItem("Move"), {"m1"});
    w.Show();
    QVERIFY(!w.form.IsModified());
    bool markedWhileOpen = false;
    QTimer::singleShot(0, &w.form, [&] {
      auto* editor = Child<TForm2>(w.form, "TForm2");
      auto* memo = Child<QPlainTextEdit>(*editor, "RichEdit1");
      QTest::mouseClick(memo->viewport(), Qt::LeftButton);
      QTest::keyClick(memo, Qt::Key_X);
      // Read before the deletion on the next line, which is a change too and would hide a mark
      // that came late.
      markedWhileOpen = w.form.IsModified() && w.form.windowTitle().contains(QLatin1Char('*'));
      // Deletes "Area", the first item. Escape then closes the editor, and the deletion stands.
      QTest::mouseClick(Child<QAbstractButton>(*editor, "Button2"), Qt::LeftButton);
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    QTest::mouseClick(Child<QWidget>(w.form, "Button3"), Qt::LeftButton);
    QTRY_VERIFY(!Child<TForm2>(w.form, "TForm2")->isVisible());
    QVERIFY(markedWhileOpen);
    QCOMPARE(functions.Names, std::vector<std::string>{"Move"});

    TTempFolder documents;
    w.prompter.files = {documents.File("doc.ini")};
    Child<QAction>(w.form, "Save")->trigger();
    QVERIFY(!w.form.IsModified());
    // Starts as true so that the check below fails if the callback never runs; markedWhileOpen
    // above starts as false for the same reason.
    bool undoOffered = true;
    QTimer::singleShot(0, &w.form, [&] {
      auto* editor = Child<TForm2>(w.form, "TForm2");
      undoOffered = Child<QAction>(*editor, "UndoDelete1")->isEnabled();
      // The key for undoing a deletion is pressed as well, since a disabled action alone would not
      // show that the list ignores the key.
      QTest::keyClick(Child<QWidget>(*editor, "ListBox1"), Qt::Key_Z, Qt::ControlModifier);
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    QTest::mouseClick(Child<QWidget>(w.form, "Button3"), Qt::LeftButton);
    QTRY_VERIFY(!Child<TForm2>(w.form, "TForm2")->isVisible());
    QVERIFY(!undoOffered);
    QCOMPARE(functions.Names, std::vector<std::string>{"Move"});
    QVERIFY(!w.form.IsModified());
  }

  void ctrlJOpensTheMenuOnlyOverTheIntroduction() {
    TWindow w;
    std::filesystem::create_directory(w.program.Path() / "template");
    w.program.Write("template/plain.html", "");
    w.program.Write("template.ini", "new line=\nbold=<B></B>\n");
    w.Show();
    auto* memo = w.form.Memo();

    // For each of these controls both ways are tried, the key and the menu command, and neither
    // may open the menu while the focus is outside the introduction.
    for (const char* other : {"Edit1", "FileListBox1"}) {
      auto* control = Child<QWidget>(w.form, other);
      QTest::mouseClick(control, Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget(), control);
      QTest::keyClick(control, Qt::Key_J, Qt::ControlModifier);
      Child<QAction>(w.form, "Openmacromenu1")->trigger();
      QVERIFY2(!w.Popup()->isVisible(), other);
    }

    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    // Moves the cursor between "a" and "b", so the macro has to land at the cursor: "a", then
    // "<B></B>", then "b".
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::keyClick(memo, Qt::Key_J, Qt::ControlModifier);
    QTRY_VERIFY(w.Popup()->isVisible());
    // Half the memo's width right of the window's left edge; the memo's top (below
    // the 57 pixels of the top panel) plus 50 below the window's top edge.
    QCOMPARE(w.Popup()->pos(), QPoint(w.form.x() + memo->width() / 2, w.form.y() + 57 + 50));
    w.Choose(1);
    QTRY_VERIFY(!w.Popup()->isVisible());
    QCOMPARE(memo->toPlainText(), QStringLiteral("a<B></B>b"));

    Child<QAction>(w.form, "Openmacromenu1")->trigger();  // the menu entry does the same
    QTRY_VERIFY(w.Popup()->isVisible());
    w.Choose(0);
    QTRY_VERIFY(!w.Popup()->isVisible());
    // The line break comes out behind the "b", at the end of the text, although the macro before
    // it went in front of the "b".
    QCOMPARE(memo->toPlainText(), QStringLiteral("a<B></B>b\n"));
  }

  // The pop-up menus without a mouse: the macro menu chosen by arrow keys and Enter,
  // a kind button's menu by the menu key (a context menu event from the platform)
  // and by Shift+F10.
  void popUpMenusAreReachedByTheKeyboard() {
    TWindow w;
    std::filesystem::create_directory(w.program.Path() / "template");
    w.program.Write("template.ini", "new line=\nbold=<B></B>\n");
    w.Show();
    auto* memo = w.form.Memo();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClick(memo, Qt::Key_J, Qt::ControlModifier);
    QTRY_VERIFY(w.Popup()->isVisible());
    // A menu opened by key has no entry highlighted yet: the first Down goes to entry 0, the
    // second to entry 1, the bold macro.
    QTest::keyClick(w.Popup(), Qt::Key_Down);
    QTest::keyClick(w.Popup(), Qt::Key_Down);
    QTest::keyClick(w.Popup(), Qt::Key_Return);
    QTRY_VERIFY(!w.Popup()->isVisible());
    QCOMPARE(memo->toPlainText(), QStringLiteral("<B></B>"));

    auto* button = Child<QWidget>(w.form, "Button3");
    auto* menu = Child<QMenu>(w.form, "PopupMenu1");
    button->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, button->rect().center(),
                              button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &menuKey);
    QTRY_VERIFY(menu->isVisible());
    // The menu must be seen closed before Shift+F10 is pressed, or the check after it would be met
    // by the first opening.
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }
};

QTEST_MAIN(TForm1WiringTest)
#include "Unit1Wiring_test.moc"
