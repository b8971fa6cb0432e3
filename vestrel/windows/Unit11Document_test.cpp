// The main window's document commands as the user runs them: Save with its file
// dialog and progress, and the settings read at the first show.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include "SaveProgressDialog.h"
#include "SaveQuestionRows.h"
#include "WindowTestSupport.h"

using vestrel::TForm1;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so both types are
// declared here, ahead of the data rows that use them.
Q_DECLARE_METATYPE(std::optional<std::string>)
Q_DECLARE_METATYPE(TAnswer)

namespace {

// A plain substring search. An empty `part` is found in every text, so callers pass the words they
// really look for.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

class TDocumentCommandsTest : public QObject {
  Q_OBJECT

  static void Click(const TForm1& form, const char* button) {
    // A real mouse click gives the button the focus as it does for a user, and the comment tests
    // depend on that. Neither QPushButton::click() nor triggering an action moves the focus.
    QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
  }

  // Adds every page of the page folder, then marks the last one Index with
  // `comment`, stored by clicking the list; the comment field keeps the focus
  // with `typed` in it.
  static void MarkLast(TForm1& form, const QString& comment, const QString& typed) {
    Child<QAction>(form, "Addall1")->trigger();
    auto* index = Child<QCheckBox>(form, "CheckBox1");
    auto* field = Child<QLineEdit>(form, "Edit2");
    auto* list = Child<QTreeView>(form, "ListBox1");
    QTest::mouseClick(index, Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, comment);
    ClickRow(list, list->model()->rowCount() - 1);
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, typed);
  }

 private slots:
  void saveOfANewDocumentFillsTheFirstTemplate() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    // The file dialog is recorded as a request and not as a message, so an empty list here means
    // that the Save had nothing to report.
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
    // The dialog asks for an HTML page.
    const auto& request = *fixture.prompter.lastRequest;
    QCOMPARE(request.defaultExtension, std::string("html"));
    QCOMPARE(request.filters.size(), 1u);
    QCOMPARE(request.filters[0].description, std::string("*.html *.htm"));
    QCOMPARE(request.filters[0].patterns, (std::vector<std::string>{"*.html", "*.htm"}));
    QVERIFY(request.forSaving);
    QCOMPARE(form.Document().IndexFileName, output);
    const auto written = TTempFolder::Read(output);
    // Both ends come from the template, with the pages between them. Pages are written relative to
    // the index file, so a page in the same folder is just "//a.htm" although the list holds its
    // full path.
    QVERIFY(written.starts_with("<html><script>\n"));
    QVERIFY(written.ends_with("</script></html>\n"));
    QVERIFY(Holds(written, "//a.htm\n"));
    QVERIFY(Holds(written, "//b.htm\n"));

    // The next Save writes the same file again, without asking where.
    Child<QAction>(form, "Save1")->trigger();
    QVERIFY(fixture.prompter.files.empty());
    // Saving must be repeatable: the second Save fills a file that already has the entries, and
    // may neither double them nor shift anything around them.
    QCOMPARE(TTempFolder::Read(output), written);
  }

  void saveTakesTheTemplateChosenByNew() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    // Set up before the click, since the modal dialog keeps Click from returning until it has
    // closed. Rows count from 0, so row 1 is the second template.
    WhenModalShows([](QWidget* shown) { ClickRow(Child<QListWidget>(*shown, "FileListBox1"), 1); });
    Click(form, "Button7");
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    // No page was added, so the file begins with the bare template, which differs from the
    // "<html><script>" beginning of the first one.
    QVERIFY(TTempFolder::Read(output).starts_with("<html>\n</html>\n"));  // second.html
  }

  // The comment is in the document as it is typed: a Save by the button, the menu or
  // Ctrl+S writes it and clears the mark, and Exit then asks nothing. The status
  // line says what the Save did.
  void saveWritesTheTypedComment_data() {
    QTest::addColumn<QString>("route");
    for (const char* route : {"button", "menu", "shortcut"}) QTest::newRow(route) << route;
  }
  void saveWritesTheTypedComment() {
    QFETCH(QString, route);
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    MarkLast(form, QStringLiteral("stored one"), QStringLiteral("typed one"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Untitled* - Vestrel"));
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    if (route == "menu")
      Child<QAction>(form, "Save1")->trigger();
    else if (route == "shortcut")
      QTest::keyClick(Child<QLineEdit>(form, "Edit2"), Qt::Key_S, Qt::ControlModifier);
    else
      Click(form, "Button5");
    const auto text = TTempFolder::Read(output);
    QVERIFY(Holds(text, "\n//typed one\n"));
    QVERIFY(!Holds(text, "stored one"));
    QVERIFY(!form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html - Vestrel"));
    const auto status = Child<QStatusBar>(form, "StatusBar")->currentMessage();
    const auto folder = QString::fromStdString(fixture.pages.Path().filename().string());
    QVERIFY2(status.startsWith("Saved index.html in ") && status.endsWith(folder + ": 2 pages"),
             qPrintable(status));
    QTest::keyClick(Child<QLineEdit>(form, "Edit2"), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
    QVERIFY(fixture.prompter.unexpected.empty());
  }

  // What the status line said was of the document before a new one.
  void aNewDocumentStartsWithAnEmptyStatusLine() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    fixture.prompter.files = {fixture.pages.File("index.html")};
    Click(form, "Button5");
    auto* status = Child<QStatusBar>(form, "StatusBar");
    QVERIFY(!status->currentMessage().isEmpty());
    WhenModalShows([](QWidget* shown) { shown->close(); });
    Click(form, "Button7");
    QCOMPARE(status->currentMessage(), QString());
  }

  // Open, Save and Save As start in the document's folder, else (a Save of pages
  // beside them, below) in the folder last chosen in one of them, else in the folder
  // being browsed; a Save proposes the template's name, Save As the index file's.
  void dialogsStartWhereTheDocumentIs() {
    TVestrelFixture fixture({"a.htm", "out/keep.htm"});
    auto& form = fixture.Start();
    const auto browsed = fixture.pages.Path().string();
    fixture.prompter.files = {std::nullopt};
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fixture.prompter.lastRequest->folder, browsed);
    QCOMPARE(fixture.prompter.lastRequest->name, std::string());

    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("out/index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    QCOMPARE(fixture.prompter.lastRequest->folder, browsed);
    QCOMPARE(fixture.prompter.lastRequest->name, std::string("first.html"));
    fixture.prompter.files = {std::nullopt};
    Child<QAction>(form, "SaveAs1")->trigger();
    QCOMPARE(fixture.prompter.lastRequest->folder, fixture.pages.File("out"));
    QCOMPARE(fixture.prompter.lastRequest->name, std::string("index.html"));

    WhenModalShows([](QWidget* shown) { shown->close(); });
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(form.Document().IndexFileName, std::string());
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button6");
    QCOMPARE(fixture.prompter.lastRequest->folder, fixture.pages.File("out"));  // the last chosen
  }

  // A new index is saved beside its pages by default, not where the last index went.
  void aNewIndexIsSavedBesideItsPages() {
    TVestrelFixture fixture({"manual/a.htm", "manual/b.htm", "other/index.htm"});
    auto& form = fixture.Start();
    fixture.prompter.files = {fixture.pages.File("other/index.htm")};
    Click(form, "Button6");  // the last folder chosen: other
    WhenModalShows([](QWidget* shown) { shown->close(); });
    Click(form, "Button7");
    auto* folders = Child<QListWidget>(form, "DirectoryListBox1");
    const auto manual = folders->findItems(QStringLiteral("manual"), Qt::MatchExactly);
    QCOMPARE(manual.size(), 1);
    const auto at = folders->visualItemRect(manual.constFirst()).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);  // a double-click's first
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    Child<QAction>(form, "Addall1")->trigger();
    QCOMPARE(form.Document().Pages.Count(), 2);
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button5");
    QCOMPARE(fixture.prompter.lastRequest->folder, fixture.pages.File("manual"));
    fixture.prompter.choices = {TAnswer::No};  // "Save ?"
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button6");  // an Open still starts where the last file was chosen
    QCOMPARE(fixture.prompter.lastRequest->folder, fixture.pages.File("other"));
  }

  // Scanning one link a line, each page that cannot be read has its own box; scanning
  // every link, one box at the end of the Save lists them all.
  void pagesThatCannotBeReadAreToldInABoxEachOrInOneList_data() {
    QTest::addColumn<bool>("allLinks");
    QTest::newRow("one link a line") << false;
    QTest::newRow("every link") << true;
  }
  void pagesThatCannotBeReadAreToldInABoxEachOrInOneList() {
    QFETCH(bool, allLinks);
    TVestrelFixture fixture({"a.htm", "b.htm", "c.htm"});
    // Written before Start, because the settings are read when the window is first shown and a
    // later change to the file would have no effect.
    fixture.program.Write("setfind.ini", allLinks ? "alllinks=1\n" : "alllinks=0\n");
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    // Removed only after Add all, so the list still names both pages when the Save tries to read
    // them. b.htm stays between them to show that scanning goes on after a failure.
    std::filesystem::remove(fixture.Page("a.htm"));
    std::filesystem::remove(fixture.Page("c.htm"));
    fixture.prompter.files = {fixture.pages.File("index.html")};
    Click(form, "Button5");
    const std::string a = "Canot open " + fixture.Page("a.htm");
    const std::string c = "Canot open " + fixture.Page("c.htm");
    if (!allLinks) {
      QCOMPARE(fixture.prompter.Messages(), (std::vector<std::string>{a, c}));
    } else {
      // The single box gives only the count; the pages are in its detail, one a line in list
      // order, each with the system's reason and with no line end after the last.
      QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Saved, with 2 messages"});
      QCOMPARE(fixture.prompter.shown.back().detail,
               a + ": No such file or directory\n" + c + ": No such file or directory");
    }
    // Pages that cannot be read do not make the Save fail: the file is written and becomes the
    // index file in both modes.
    QCOMPARE(form.Document().IndexFileName, fixture.pages.File("index.html"));
  }

  void cancelledFileDialogChangesNothing() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    // A nullopt is an answer of its own, the dialog being cancelled. It differs from an empty
    // `files`, where no answer is left to give.
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button5");
    QCOMPARE(form.Document().IndexFileName, std::string());
    QVERIFY(fixture.prompter.Messages().empty());
    QVERIFY(!std::filesystem::exists(fixture.pages.File("index.html")));
  }

  void cancelInTheProgressDialogKeepsTheOldOutput() {
    std::vector<std::string> pages;
    // Fifty pages give the progress dialog a range that the timer below can check, with enough
    // steps left for the Cancel to come before the end.
    for (int i = 0; i < 50; ++i) pages.push_back("p" + std::to_string(i) + ".htm");
    TVestrelFixture fixture(pages);
    auto& form = fixture.Start();
    const auto output = fixture.pages.Write("index.html", "old index\n");
    Child<QAction>(form, "Addall1")->trigger();
    // Without a delay the dialog shows at once; with the usual one so short a Save could end
    // before there was anything to cancel.
    form.SetSaveProgressDelay(0);
    bool cancelled = false;
    // Queued before the Click, which does not return until the Save is over. The timer fires when
    // events are processed during the Save, and so acts as the user would.
    QTimer::singleShot(0, [&] {
      QProgressDialog* progress = nullptr;
      QTRY_VERIFY((progress = form.findChild<QProgressDialog*>(QStringLiteral("SaveProgress"))));
      QTRY_VERIFY(progress->isVisible());
      QCOMPARE(progress->maximum(), 50);
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      // A failed check in the lambda returns from the lambda only and lets the test run on.
      // Reaching this line proves that Cancel was really clicked, which is why the flag is checked
      // after the Click.
      cancelled = true;
    });
    fixture.prompter.files = {output};
    fixture.prompter.answers = {true};  // replace the old index
    Click(form, "Button5");
    QVERIFY(cancelled);
    // The user had agreed to replace this file, yet its old bytes must survive: the output may not
    // be touched before the scan of the pages is complete. The document stays untitled as well.
    QCOMPARE(TTempFolder::Read(output), std::string("old index\n"));
    QCOMPARE(form.Document().IndexFileName, std::string());
    QVERIFY(fixture.prompter.Messages().empty());
    QVERIFY(!form.findChild<QProgressDialog*>());  // gone with the Save
  }

  // Scanning every link, the window paints and hears Cancel while a long page is
  // scanned: the Cancel ends the Save inside that page, the output as it was.
  void cancelIsHeardInsideALongPage() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    fixture.program.Write("setfind.ini", "alllinks=1\n");
    // Replaces the fixture's short a.htm. It holds nothing but line ends, so the time goes into
    // scanning and there are no links to collect.
    fixture.pages.Write("a.htm", std::string(60'000'000, '\n'));  // a second or so to scan
    auto& form = fixture.Start();
    const auto output = fixture.pages.Write("index.html", "old index\n");
    Child<QAction>(form, "Addall1")->trigger();
    form.SetSaveProgressDelay(0);
    // -1 means that the timer never got as far as the click, so it cannot be mistaken for page 0,
    // the first page.
    int pageWhenCancelled = -1;
    // The outer timer fires at the first turn of the event loop, so the 150 ms count from there
    // and not from this line.
    QTimer::singleShot(0, [&] {
      // Clicked from the event loop a while after the first page began.
      QTimer::singleShot(150, [&] {
        auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("SaveProgress"));
        QVERIFY(progress && progress->isVisible());
        pageWhenCancelled = progress->value();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      });
    });
    fixture.prompter.files = {output};
    fixture.prompter.answers = {true};  // replace the old index
    Click(form, "Button5");
    // The progress value is the number of the page being scanned, from 0. Had Cancel been heard
    // only between pages, the value would have moved on to 1 by then.
    QCOMPARE(pageWhenCancelled, 0);
    QCOMPARE(TTempFolder::Read(output), std::string("old index\n"));
    QCOMPARE(form.Document().IndexFileName, std::string());
    QVERIFY(fixture.prompter.Messages().empty());
  }

  void progressShowsOnlyWhenTheSaveTakesLong() {
    QWidget parent;
    TSaveProgressDialog quick(&parent, 60'000);
    // Page takes a page number counted from 0 and the total; without a Cancel each call returns
    // true. The loop runs up to 3 of 3, so even the finished value must not bring up the dialog
    // within its minute of delay.
    for (int page = 0; page <= 3; ++page) QVERIFY(quick.Page(page, 3));
    QVERIFY(!parent.findChild<QProgressDialog*>());

    TSaveProgressDialog slow(&parent, 0);
    QVERIFY(slow.Page(0, 3));
    // Finds the dialog of `slow`: `quick` has the same parent and is still alive, but the check
    // above showed that it made none.
    auto* dialog = parent.findChild<QProgressDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    // The Save lets events through while it runs, so the parent window has to be blocked, or the
    // user could change the list in the middle of it.
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(slow.Page(2, 3));
    QCOMPARE(dialog->value(), 2);
    // The value counts from 0 and the label from 1: Page(2, 3) gives value 2 and the text "Page 3
    // of 3".
    QCOMPARE(dialog->labelText(), QStringLiteral("Page 3 of 3"));
  }

  // Save As writes a newly chosen file, which becomes the index file; the file saved
  // before stays as it was. A cancelled or failed Save As changes nothing.
  void saveAsWritesANewFileThatBecomesTheIndexFile() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto first = fixture.pages.File("index.html");
    fixture.prompter.files = {first};
    Click(form, "Button5");
    const auto saved = TTempFolder::Read(first);
    auto* saveAs = Child<QAction>(form, "SaveAs1");
    QCOMPARE(saveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    fixture.prompter.files = {std::nullopt};
    saveAs->trigger();
    // The folder "missing" does not exist, so the file cannot be created and the write fails after
    // a name was chosen.
    fixture.prompter.files = {fixture.pages.File("missing/other.html")};
    saveAs->trigger();
    // One message for the two attempts together: the cancelled dialog says nothing.
    QCOMPARE(fixture.prompter.Messages().size(), std::size_t{1});  // the failed write
    QCOMPARE(form.Document().IndexFileName, first);

    // Besides setting the modified flag, this makes the second file differ from the first, so the
    // comparisons below can tell which of them was written.
    QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);  // a change
    QVERIFY(form.IsModified());
    const auto second = fixture.pages.File("other.html");
    fixture.prompter.files = {second};
    saveAs->trigger();
    QCOMPARE(form.Document().IndexFileName, second);
    QVERIFY(!form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("other.html - Vestrel"));
    QCOMPARE(TTempFolder::Read(first), saved);
    const auto written = TTempFolder::Read(second);
    QVERIFY(Holds(written, "//a.htm\n") && Holds(written, "//b.htm\n"));
    QVERIFY(written != saved);  // the Index flag set after the first Save

    Click(form, "Button5");  // the next Save goes to the new file without asking
    QVERIFY(fixture.prompter.files.empty());
    QCOMPARE(TTempFolder::Read(second), written);
    QCOMPARE(TTempFolder::Read(first), saved);
  }

  void savedIndexOpensAndSavesAgainTheSame() {
    TVestrelFixture fixture({"a.htm", "c.htm", "sub/b.htm"});
    auto& form = fixture.Start();
    auto* list = Child<QTreeView>(form, "ListBox1");
    auto* index = Child<QCheckBox>(form, "CheckBox1");
    auto* field = Child<QLineEdit>(form, "Edit2");
    Child<QAction>(form, "Addall1")->trigger();  // a.htm, c.htm
    ClickRow(list, 0);
    QTest::mouseClick(index, Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("about a"));
    auto* folders = Child<QListWidget>(form, "DirectoryListBox1");
    // Clicking the folder list takes the focus from the field: the comment is stored.
    ClickRow(folders,
             folders->row(folders->findItems(QStringLiteral("sub"), Qt::MatchExactly).front()));
    QTest::keyClick(folders, Qt::Key_Return);
    Child<QAction>(form, "Addall1")->trigger();  // sub/b.htm
    QTest::mouseClick(index, Qt::LeftButton);
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Child<QAction>(form, "Save1")->trigger();
    const auto saved = TTempFolder::Read(output);
    const auto before = form.Document().Pages;
    QCOMPARE(before.Comments[0], std::string("about a"));
    QVERIFY(Holds(saved, "about a"));

    WhenModalShows([](QWidget* shown) { shown->close(); });
    Child<QAction>(form, "New1")->trigger();
    TShowCounter templateShows(Child<QWidget>(form, "TForm22"));
    fixture.prompter.files = {output};
    Click(form, "Button6");
    QVERIFY(!fixture.prompter.lastRequest->forSaving);
    QCOMPARE(fixture.prompter.lastRequest->filters[0].patterns,
             (std::vector<std::string>{"*.html", "*.htm"}));
    QCOMPARE(templateShows.shows, 0);  // Open asks for no template
    const auto& pages = form.Document().Pages;
    QCOMPARE(pages.Paths, before.Paths);
    QCOMPARE(pages.Comments, before.Comments);
    QCOMPARE(pages.IndexFlags, before.IndexFlags);
    QCOMPARE(pages.Selected, -1);
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->model()->index(2, 0).data().toString(),
             QString::fromStdString(fixture.Page("sub/b.htm")));
    QVERIFY(!index->isChecked());
    QVERIFY(!field->isVisible());
    QCOMPARE(form.Document().IndexFileName, output);

    Click(form, "Button5");
    QVERIFY(fixture.prompter.files.empty());  // saved where it was opened from
    QCOMPARE(TTempFolder::Read(output), saved);
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
  }

  // A comment in a Windows code page comes back byte for byte through the field.
  void commentThatIsNotUtf8KeepsItsBytes() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    MarkLast(form, QStringLiteral("cafe"), QStringLiteral("cafe"));
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    auto latin1 = TTempFolder::Read(output);
    for (std::size_t at; (at = latin1.find("cafe")) != std::string::npos;)
      latin1.replace(at, 4, "caf\xe9");
    fixture.pages.Write("index.html", latin1);

    fixture.prompter.files = {output};
    Click(form, "Button6");
    auto* list = Child<QTreeView>(form, "ListBox1");
    ClickRow(list, 0);
    QCOMPARE(Child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("caf\u00e9"));
    Click(form, "Button5");  // takes the focus from the list: the comment is stored again
    QCOMPARE(TTempFolder::Read(output), latin1);
  }

  void cancelledOpenKeepsTheDocumentAndTheSelection() {
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    MarkLast(form, QStringLiteral("kept"), QStringLiteral("kept"));
    const auto before = form.Document().Pages;
    fixture.prompter.choices = {TAnswer::No};
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button6");
    QCOMPARE(form.Document().Pages.Paths, before.Paths);
    QCOMPARE(form.Document().Pages.Comments, before.Comments);
    QCOMPARE(form.Document().Pages.Selected, 1);
    QCOMPARE(Child<QTreeView>(form, "ListBox1")->currentIndex().row(), 1);
    QVERIFY(Child<QCheckBox>(form, "CheckBox1")->isChecked());
    QVERIFY(Child<QLineEdit>(form, "Edit2")->isVisible());
  }

  void failedOpenShowsWhatWasRead() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    MarkLast(form, QStringLiteral("gone"), QStringLiteral("gone"));
    fixture.prompter.choices = {TAnswer::No};
    fixture.prompter.files = {fixture.pages.File("missing.html")};
    Click(form, "Button6");
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Canot open !!!"});
    QCOMPARE(Child<QTreeView>(form, "ListBox1")->model()->rowCount(), 0);
    QVERIFY(!Child<QCheckBox>(form, "CheckBox1")->isChecked());
    QVERIFY(!Child<QLineEdit>(form, "Edit2")->isVisible());
  }

  // An index saved once, then its only entry marked Index with a comment typed into
  // the field (not yet stored); EXIT, New or Open from the menu meets "Save ?".
  void unsavedWorkIsDroppedOnlyAfterTheQuestion_data() {
    // Each pair is a row name and the action to trigger. The rows supply the columns the test
    // fetches: the answer given, whether the command goes on, and whether the file gets written.
    AddSaveQuestionRows({{"exit", "EXIT1"}, {"new", "New1"}, {"open", "Open1"}});
  }

  void unsavedWorkIsDroppedOnlyAfterTheQuestion() {
    QFETCH(QString, command);
    QFETCH(TAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    // This first Save names the document, so a later Yes writes to that file without a file
    // dialog. That is why `files` is filled below for Open alone.
    Click(form, "Button5");
    QVERIFY(!form.IsModified());
    QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
    auto* field = Child<QLineEdit>(form, "Edit2");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("typed"));
    QVERIFY(form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html* - Vestrel"));
    // Forgets the first Save's dialog, so that the first entry recorded afterwards is the
    // question.
    fixture.prompter.shown.clear();
    fixture.prompter.choices = {answer};
    if (goesOn && command == "Open1") fixture.prompter.files = {output};
    if (goesOn && command == "New1") WhenModalShows([](QWidget* shown) { shown->close(); });

    Child<QAction>(form, command.toLatin1().constData())->trigger();
    QCOMPARE(fixture.prompter.shown.at(0).text, std::string("Save ?"));
    QVERIFY(fixture.prompter.unexpected.empty());
    // Messages() leaves questions out: "Save ?" is in `shown` but not here, so an empty list means
    // that no message box came up.
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
    // Triggering the action leaves the focus in the field, yet a Yes must write the text still
    // being typed there. The Save entry of the menu, by contrast, writes only the stored comment.
    QCOMPARE(Holds(TTempFolder::Read(output), "typed"), saved);
    QCOMPARE(form.isVisible(), !(goesOn && command == "EXIT1"));
    if (command == "EXIT1") return;
    QCOMPARE(form.IsModified(), !goesOn);
    const auto& pages = form.Document().Pages;
    if (!goesOn) {
      QCOMPARE(field->text(), QStringLiteral("typed"));
      QCOMPARE(pages.Count(), 1);
    }
    if (goesOn && command == "New1") QCOMPARE(pages.Count(), 0);
    if (goesOn && command == "Open1") {
      QCOMPARE(pages.Count(), 1);
      // Open reads back the same file. After Yes it holds "typed"; after No it is still the first
      // Save's file, written before there was a comment.
      QCOMPARE(pages.Comments[0], std::string(saved ? "typed" : ""));
    }
  }

  // Yes, but there was no Save: its file dialog was cancelled. The list stays.
  void aSaveThatDidNotHappenKeepsTheDocument_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"EXIT1", "New1", "Open1"}) QTest::newRow(command) << command;
  }

  void aSaveThatDidNotHappenKeepsTheDocument() {
    QFETCH(QString, command);
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    // The document has no file name yet, so Yes leads to a file dialog, and the nullopt below
    // cancels it. The command must then stop as if the question itself had been cancelled.
    fixture.prompter.choices = {TAnswer::Yes};
    fixture.prompter.files = {std::nullopt};
    Child<QAction>(form, command.toLatin1().constData())->trigger();
    QVERIFY(form.isVisible());
    QCOMPARE(form.Document().Pages.Count(), 2);
    QVERIFY(form.IsModified());
    QVERIFY(fixture.prompter.unexpected.empty());
    QVERIFY(!std::filesystem::exists(fixture.pages.File("index.html")));
  }

  // Every change to the list, a flag or a comment sets the flag; what only looks
  // (a click in the list, Save, Open) clears it or leaves it clear.
  void changesSetTheFlag_data() {
    QTest::addColumn<QString>("change");
    for (const char* change : {"add", "remove", "down", "sort", "indexFlag", "storedComment"})
      QTest::newRow(change) << change;
  }

  void changesSetTheFlag() {
    QFETCH(QString, change);
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    auto* list = Child<QTreeView>(form, "ListBox1");
    Child<QAction>(form, "Addall1")->trigger();
    fixture.prompter.files = {fixture.pages.File("index.html")};
    Click(form, "Button5");
    ClickRow(list, 0);
    QVERIFY(!form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html - Vestrel"));

    if (change == "add") Click(form, "Button1");
    if (change == "remove") Click(form, "Button2");
    if (change == "down") Click(form, "Button3");
    if (change == "sort") {
      fixture.prompter.answers = {true};
      Click(form, "Button8");
    }
    if (change == "indexFlag")
      QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
    if (change == "storedComment") {
      QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
      Click(form, "Button5");  // saved: clear again
      QVERIFY(!form.IsModified());
      auto* field = Child<QLineEdit>(form, "Edit2");
      QTest::mouseClick(field, Qt::LeftButton);
      // Set, not typed (as an assistive tool does): a change all the same.
      field->setText(QStringLiteral("set by a tool"));
      QVERIFY(form.IsModified());
      ClickRow(list, 1);
    }
    QVERIFY(form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html* - Vestrel"));
  }

  // A file named on the command line: Open's messages, and an empty document when
  // it fails.
  void openFileFromTheCommandLine_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("opens") << true;
    QTest::newRow("fails") << false;
  }

  void openFileFromTheCommandLine() {
    QFETCH(bool, exists);
    TVestrelFixture fixture({"a.htm", "b.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    if (!exists) std::filesystem::remove(output);

    TVestrelFixture other;
    auto& second = other.Start();
    QCOMPARE(second.OpenFile(output), exists);
    QCOMPARE(other.prompter.Messages(),
             exists ? std::vector<std::string>{} : std::vector<std::string>{"Canot open !!!"});
    QCOMPARE(second.Document().Pages.Count(), exists ? 2 : 0);
    QCOMPARE(second.Document().IndexFileName, exists ? output : std::string());
    QCOMPARE(Child<QTreeView>(second, "ListBox1")->model()->rowCount(), exists ? 2 : 0);
    QVERIFY(!second.IsModified());
  }

  void settingsAreReadAtTheFirstShow_data() {
    // No value stands for a missing setfind.ini, which is not the same as an empty file.
    QTest::addColumn<std::optional<std::string>>("setfind");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<std::vector<std::string>>("messages");
    QTest::newRow("read") << std::optional<std::string>("casesensitive=1\nbegin=<A HREF\n") << true
                          << std::vector<std::string>{};
    QTest::newRow("missing") << std::optional<std::string>() << false
                             << std::vector<std::string>{"Canot open setfind.ini!!!"};
  }
  void settingsAreReadAtTheFirstShow() {
    QFETCH(std::optional<std::string>, setfind);
    QFETCH(bool, caseSensitive);
    QFETCH(std::vector<std::string>, messages);
    TVestrelFixture fixture;
    if (setfind)
      fixture.program.Write("setfind.ini", *setfind);
    else
      std::filesystem::remove(fixture.program.File("setfind.ini"));
    // Built directly and not through Start, so that the state between construction and the first
    // show can be checked.
    TForm1 form(fixture.program.Path().string(), fixture.prompter);
    QVERIFY(fixture.prompter.shown.empty());  // nothing read before the first show
    form.show();
    form.hide();
    form.show();  // read once
    // With the file missing there is exactly one message after two shows; reading the settings at
    // each show would give two.
    QCOMPARE(fixture.prompter.Messages(), messages);
    QCOMPARE(form.Settings().CaseSensitive, caseSensitive);
    // A missing file leaves the built-in start "<a" and a search that ignores case; the first row
    // replaces both.
    QCOMPARE(form.Settings().LinkStart, std::string(setfind ? "<A HREF" : "<a"));
  }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TDocumentCommandsTest)
#include "Unit11Document_test.moc"
