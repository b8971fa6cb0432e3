/*
 * Checks how the program starts with and without templates, and how the template window lists them
 * and closes on a choice. Each test writes its own temporary program folder before it builds the
 * window, because the window reads the folder only once, in its constructor. Modal calls block, so
 * the code that acts on a window is scheduled before the call that shows it. The choice lives in
 * the list's current row and outlasts the closing, so one window can be shown several times in a
 * test.
 */
#include "Unit22.h"

#include <QListWidget>
#include <QTest>

#include "ScriptedPrompter.h"
#include "TempFolder.h"
#include "WindowStart.h"
#include "WindowTestSupport.h"

using vestrel::TForm1;

using TChoice = std::function<void(QListWidget*)>;
// Lets a function travel through a test table as a column value. It has to stand at global scope
// and before the first use of TChoice as a column.
Q_DECLARE_METATYPE(TChoice)

class TTemplateWindowTest : public QObject {
  Q_OBJECT

  // A program folder whose "TemplateIndex" holds `names`.
  static void Fill(const TTempFolder& program, const std::vector<std::string>& names) {
    for (const auto& name : names) program.Write("TemplateIndex/" + name, "<html>\n");
  }

  // Shows the window modally, lets `act` choose, and returns the template then chosen.
  static std::string ChooseWith(TForm22& window, TChoice act) {
    // Scheduled first, as exec() returns only after `act` has closed the window.
    WhenModalShows([act](QWidget* shown) { act(Child<QListWidget>(*shown, "FileListBox1")); });
    window.exec();
    return window.SelectedTemplatePath();
  }

 private slots:
  void startWithoutTemplateEndsWithCodeThree_data() {
    QTest::addColumn<std::vector<std::string>>("files");  // empty: no folder at all
    QTest::newRow("no TemplateIndex") << std::vector<std::string>{};
    // Near misses: ".htm" is not ".html", and a file named just "html" has no extension.
    QTest::newRow("only other files")
        << std::vector<std::string>{"index.htm", "1.tmp", "readme.txt", "html"};
  }
  void startWithoutTemplateEndsWithCodeThree() {
    QFETCH(std::vector<std::string>, files);
    TTempFolder program;
    Fill(program, files);
    TScriptedPrompter prompter;
    QCOMPARE(StartWindow(program.Path().string(), prompter), 3);
    QCOMPARE(prompter.Messages(), std::vector<std::string>{"No template found !!!"});
    QCOMPARE(prompter.shown.front().kind, std::string("error"));  // the single "Yes" box
    for (const auto* window : QApplication::topLevelWidgets()) QVERIFY(!window->isVisible());
  }

  void startWithTemplateShowsTheMainWindowAndAsksNothing() {
    TTempFolder program;
    Fill(program, {"a.html"});
    program.Write("setfind.ini", "casesensitive=0\n");
    TScriptedPrompter prompter;
    bool mainWindowShown = false;
    // StartWindow blocks until the main window closes, so the check and the close run from a timer
    // inside its event loop. The captured locals outlive that call.
    QTimer::singleShot(0, [&] {
      TForm1* form = nullptr;
      QTRY_VERIFY((form = qobject_cast<TForm1*>(QApplication::activeWindow())));
      mainWindowShown = form->isVisible();
      form->close();
    });
    QCOMPARE(StartWindow(program.Path().string(), prompter), 0);
    QVERIFY(mainWindowShown);
    QVERIFY(prompter.shown.empty());
  }

  void templatesAreMatchedAndSortedWithoutRegardToCase() {
    TTempFolder program;
    Fill(program, {"b.html", "c.Html", "A.HTML", "index.htm", "2.tmp"});
    TForm22 window(program.Path().string());
    QVERIFY(window.HasTemplates());
    const auto* list = Child<QListWidget>(window, "FileListBox1");
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    QCOMPARE(names, (QStringList{"A.HTML", "b.html", "c.Html"}));
    // Nothing was clicked: the constructor selects row 0, so a template is chosen from the start.
    QCOMPARE(window.SelectedTemplatePath(), program.File("TemplateIndex/A.HTML"));
  }

  void isAFixedSizeQuestion() {
    TTempFolder program;
    Fill(program, {"a.html"});
    TForm22 window(program.Path().string());
    QCOMPARE(window.windowTitle(), QStringLiteral("Select template"));
    QCOMPARE(window.minimumSize(), window.maximumSize());
  }

  void choosingClosesTheWindowWithThatTemplate_data() {
    QTest::addColumn<TChoice>("act");
    QTest::addColumn<std::string>("chosen");
    QTest::newRow("click on another")
        << TChoice([](QListWidget* list) { ClickRow(list, 2); }) << std::string("c.html");
    // Row 0 is already current, so no row change is signalled and only the click signal can close
    // the window. A click on row 2 sends both signals, and the second finds the window already
    // hidden and does nothing.
    QTest::newRow("click on the chosen one")
        << TChoice([](QListWidget* list) { ClickRow(list, 0); }) << std::string("a.html");
    // The opposite case: the key changes the row from 0 to 1 without a click.
    QTest::newRow("arrow key") << TChoice([](QListWidget* list) {
      QTest::keyClick(list, Qt::Key_Down);
    }) << std::string("b.html");
  }
  void choosingClosesTheWindowWithThatTemplate() {
    QFETCH(TChoice, act);
    QFETCH(std::string, chosen);
    TTempFolder program;
    Fill(program, {"a.html", "b.html", "c.html"});
    TForm22 window(program.Path().string());
    QCOMPARE(ChooseWith(window, act), program.File("TemplateIndex/" + chosen));
    QVERIFY(!window.isVisible());
  }

  // Enter (and the keypad's Enter) takes the highlighted template, as a double click
  // does; a window that ignored it would be closed by the test and answer "rejected".
  void enterTakesTheHighlightedTemplate_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
  }
  void enterTakesTheHighlightedTemplate() {
    QFETCH(int, key);
    TTempFolder program;
    Fill(program, {"a.html", "b.html", "c.html"});
    TForm22 window(program.Path().string());
    // Puts the highlight on b.html in a first showing. Enter then changes no row in the second, so
    // only the activation signal can accept.
    ChooseWith(window, [](QListWidget* list) { ClickRow(list, 1); });
    WhenModalShows([key](QWidget* shown) {
      auto* list = Child<QListWidget>(*shown, "FileListBox1");
      list->setFocus();
      QTest::keyClick(list, Qt::Key(key));
      // Keeps a failure from hanging: if Enter did nothing, exec() would never return. Rejecting
      // makes the comparison below fail instead.
      if (shown->isVisible()) static_cast<QDialog*>(shown)->reject();
    });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(window.SelectedTemplatePath(), program.File("TemplateIndex/b.html"));
  }

  void closeBoxKeepsTheChoice() {
    TTempFolder program;
    Fill(program, {"a.html", "b.html", "c.html"});
    TForm22 window(program.Path().string());
    ChooseWith(window, [](QListWidget* list) { ClickRow(list, 1); });
    // Closing leaves the current row alone, so the answer is b.html from the first showing and not
    // the initial a.html.
    const auto chosen = ChooseWith(window, [](QListWidget* list) { list->window()->close(); });
    QCOMPARE(chosen, program.File("TemplateIndex/b.html"));
  }
};

QTEST_MAIN(TTemplateWindowTest)
#include "Unit22_test.moc"
