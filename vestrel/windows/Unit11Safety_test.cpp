// The main window keeps files and changes safe: a page that holds no index is never
// made the index file, a comment changed in any way marks the document, Save dialogs
// ask before they replace a file, no control is cut off at the minimum size, and a
// page of another folder is listed by its normal path.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include "ControlsCutOff.h"
#include "TextChanges.h"
#include "TextsCutOff.h"
#include "WindowTestSupport.h"

using vestrel::TForm1;

namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void Click(const TForm1& form, const char* button) {
  QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
}

// What the dialogs and questions were, in order: "file:Save", "question:TEXT" ...
QStringList Prompts(const TScriptedPrompter& prompter) {
  QStringList prompts;
  for (const auto& s : prompter.shown)
    prompts << QString::fromStdString(s.kind + ":" + (s.kind == "file" ? s.detail : s.text));
  return prompts;
}

// The messages shown, each with its detail: why a Save that had to succeed did not.
QString Said(const TScriptedPrompter& prompter) {
  QStringList said;
  for (const auto& s : prompter.shown)
    if (s.kind == "error" || s.kind == "errorOk")
      said << QString::fromStdString(s.detail.empty() ? s.text : s.text + ": " + s.detail);
  return said.isEmpty() ? QStringLiteral("no message") : said.join(QStringLiteral("; "));
}

std::vector<std::string> RecentFiles(const TForm1& form) {
  auto* menu = Child<QMenu>(form, "RecentFiles1");
  emit menu->aboutToShow();
  std::vector<std::string> files;
  for (const QAction* action : menu->actions()) files.push_back(action->toolTip().toStdString());
  return files;
}

}  // namespace

class TMainWindowSafetyTest : public QObject {
  Q_OBJECT

 private slots:
  // A text page without an update block opens as an empty index of itself, said in
  // the status line without a box; a Save appends the block to the page, its empty
  // lines dropped.
  void aPageWithoutABlockOpensAsAnIndexOfItself_data() {
    QTest::addColumn<bool>("byDialog");
    QTest::newRow("byOpen") << true;
    QTest::newRow("fromTheCommandLine") << false;
  }
  void aPageWithoutABlockOpensAsAnIndexOfItself() {
    QFETCH(bool, byDialog);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    const auto plain = fixture.pages.Write("plain.html", "<html>\n\n<p>Some help</p>\n</html>\n");
    if (byDialog) {
      fixture.prompter.files = {plain};
      Click(form, "Button6");
    } else {
      QVERIFY(form.OpenFile(plain));
    }
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
    QCOMPARE(Child<QStatusBar>(form, "StatusBar")->currentMessage(),
             QString::fromStdString(plain + " has no index yet: Save adds one at its end."));
    QCOMPARE(form.windowTitle(), QStringLiteral("plain.html - Vestrel"));
    QCOMPARE(form.Document().IndexFileName, plain);
    QCOMPARE(form.Document().Pages.Count(), 0);
    QCOMPARE(RecentFiles(form), std::vector<std::string>{plain});

    Child<QAction>(form, "Addall1")->trigger();
    const auto shown = fixture.prompter.shown.size();
    Click(form, "Button5");
    QCOMPARE(fixture.prompter.shown.size(), shown);  // no dialog: the page is the index
    QCOMPARE(TTempFolder::Read(plain),
             std::string("<html>\n<p>Some help</p>\n</html>\n"
                         "//...here update...//\n//index=my_indexs\n//link=my_link\n"
                         "//linkname=my_linkname\n//linktofiles=my_linkfiles\n"
                         "//filenames=my_filenames\n//...name files in index...//\n//a.htm\n"
                         "//...end name files in index...//\n//...introduce files in index...//\n"
                         "//...better better...//\n//...end introduce files in index...//\n"
                         "//...YES files in index...//\n//...end YES files in index...//\n"
                         "my_filenames[0] = \"a.htm\";\nmy_link[0] = \"a.htm\";\n"
                         "my_linkname[0] = \"File - a.htm\";\nmy_indexs[0] = \"a.htm\";\n"
                         "var my_linkfiles = \"\";\n//...end here update...//\n"));
    const auto status = Child<QStatusBar>(form, "StatusBar")->currentMessage();
    QVERIFY2(status.startsWith("Saved plain.html in ") && status.endsWith(": 1 page"),
             qPrintable(status));
  }

  // A file with NUL bytes is no page of text: the window says so and keeps an
  // untitled document; the next Save asks for a name, and the file keeps its bytes.
  void aFileWithNulBytesIsNotOpened() {
    using namespace std::string_literals;
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    const auto bytes = "<html>\n//...here update...//\n\0\x01\n"s;
    const auto binary = fixture.pages.Write("binary.html", bytes);
    fixture.prompter.files = {binary};
    Click(form, "Button6");
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{binary + " holds no index"});
    QCOMPARE(form.windowTitle(), QStringLiteral("Vestrel"));
    QCOMPARE(form.Document().IndexFileName, std::string());
    QCOMPARE(RecentFiles(form), std::vector<std::string>{});

    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    QCOMPARE(fixture.prompter.shown.back().kind, std::string("file"));
    QCOMPARE(TTempFolder::Read(binary), bytes);
    QVERIFY(Holds(TTempFolder::Read(output), "//a.htm\n"));
  }

  void anEmptyFileIsAnEmptyIndex() {
    TVestrelFixture fixture;
    auto& form = fixture.Start();
    const auto empty = fixture.pages.Write("empty.html", "");
    QVERIFY(form.OpenFile(empty));
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
    QCOMPARE(form.windowTitle(), QStringLiteral("empty.html - Vestrel"));
  }

  void aCommentChangedInAnyWayMarksTheDocument_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : kTextChangeWays) QTest::newRow(way) << QString::fromLatin1(way);
  }

  void aCommentChangedInAnyWayMarksTheDocument() {
    QFETCH(QString, way);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.files = {output};
    Click(form, "Button5");
    QVERIFY(!form.IsModified());
    // Showing another entry's comment is no change.
    ClickRow(Child<QTreeView>(form, "ListBox1"), 0);
    QVERIFY(!form.IsModified());

    ChangeText(Child<QLineEdit>(form, "Edit2"), way);
    QVERIFY(form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html* - Vestrel"));
    fixture.prompter.choices = {TAnswer::Yes};
    const bool closed = form.close();
    QVERIFY2(closed, qPrintable(Said(fixture.prompter)));
    QVERIFY(Holds(TTempFolder::Read(output), "zé"));
  }

  void theSaveQuestionsYesClearsTheMarkAndEntersRecentFiles() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto output = fixture.pages.File("index.html");
    fixture.prompter.choices = {TAnswer::Yes};
    fixture.prompter.files = {output, std::nullopt};  // the Save's dialog, the Open's
    Click(form, "Button6");
    QVERIFY(!form.IsModified());
    QCOMPARE(form.windowTitle(), QStringLiteral("index.html - Vestrel"));
    QCOMPARE(RecentFiles(form), std::vector<std::string>{output});
  }

  void saveDialogsAskBeforeReplacingAFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("replace");
    for (const char* command : {"Save1", "SaveAs1"}) {
      QTest::addRow("%s-replace", command) << QString::fromLatin1(command) << true;
      QTest::addRow("%s-chooseAnother", command) << QString::fromLatin1(command) << false;
    }
  }

  void saveDialogsAskBeforeReplacingAFile() {
    QFETCH(QString, command);
    QFETCH(bool, replace);
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    const auto taken = fixture.pages.Write("taken.html", "<p>taken</p>\n");
    const auto other = fixture.pages.File("other.html");
    fixture.prompter.files = {taken, other};
    fixture.prompter.answers = {replace};
    Child<QAction>(form, command.toLatin1().constData())->trigger();
    const QStringList asked{"file:Save", "question:taken.html already exists. Replace it ?"};
    QCOMPARE(Prompts(fixture.prompter), replace ? asked : asked + QStringList{"file:Save"});
    const auto written = replace ? taken : other;
    QCOMPARE(form.Document().IndexFileName, written);
    QVERIFY(Holds(TTempFolder::Read(written), "//a.htm\n"));
    if (!replace) QCOMPARE(TTempFolder::Read(taken), std::string("<p>taken</p>\n"));
    fixture.prompter.files = {std::nullopt};
    Click(form, "Button6");
    QCOMPARE(Prompts(fixture.prompter).constLast(), QStringLiteral("file:Open"));
  }

  // At the size it opens at, at its minimum size and below it, the window shows every
  // control whole, each button's caption too.
  void everyControlStaysWholeAtTheMinimumSize() {
    TVestrelFixture fixture({"a.htm"});
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    QTest::mouseClick(Child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);  // the comment shows
    const QSize minimum = form.minimumSize();
    QVERIFY(form.width() >= minimum.width() && form.height() >= minimum.height());
    for (const QSize size : {form.size(), minimum, QSize(400, 260)}) {
      form.resize(size);
      QTRY_COMPARE(form.size(), size.expandedTo(minimum));
      QCoreApplication::processEvents();
      QCOMPARE(ControlsCutOff(form), QStringList());
      QCOMPARE(TextsCutOff(form), QStringList());
    }
  }

  // Where no run before left it, the window opens with room for a useful number of
  // pages in the list (as many as fit on its screen, a score on 1280 x 800), whole on
  // its screen.
  void theFirstSizeShowsAScoreOfPages() {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("page" + std::to_string(i) + ".htm");
    TVestrelFixture fixture(names);
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();
    auto* list = Child<QTreeView>(form, "ListBox1");
    QCoreApplication::processEvents();
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    QVERIFY(rowHeight > 0);
    const int rows = list->viewport()->height() / rowHeight;
    const QRect area = form.screen()->availableGeometry();
    const bool large = area.width() >= 1280 && area.height() >= 800;
    QVERIFY2(rows >= (large ? 20 : 12), qPrintable(QString::number(rows)));
    QVERIFY(area.contains(form.frameGeometry()));
    // Centred, give or take what the frame around it adds at one side.
    QVERIFY((form.frameGeometry().center() - area.center()).manhattanLength() <= 8);
  }

  // An index that names a page of another folder ("../help/intro.htm") lists it by
  // its normal path; the next Save names it as the index did.
  void aPageOfAnotherFolderIsListedByItsNormalPath() {
    TVestrelFixture fixture;
    fixture.pages.Write("help/intro.htm", "<p>intro</p>\n");
    const auto index = fixture.pages.Write(
        "ask/index.html",
        "<script>\n//...here update...//\n//...name files in index...//\n//../help/intro.htm\n"
        "//...end name files in index...//\n//...end here update...//\n</script>\n");
    auto& form = fixture.Start();
    QVERIFY(form.OpenFile(index));
    auto* list = Child<QTreeView>(form, "ListBox1");
    QCOMPARE(list->model()->index(0, 0).data().toString(),
             QString::fromStdString(fixture.pages.File("help/intro.htm")));
    Child<QAction>(form, "Save1")->trigger();
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{});
    QVERIFY(Holds(TTempFolder::Read(index), "\n//../help/intro.htm\n"));
  }
};

QTEST_MAIN(TMainWindowSafetyTest)
#include "Unit11Safety_test.moc"
