// The page list at its limit of 10000 entries: every operation tells the view of its
// change in one signal, and none refills the whole list or signals per entry.

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <cstdio>

#include "WindowTestSupport.h"

namespace {

// Names whose order differs from the sorted one and mixes capitals in: "Page09999.htm",
// "page09998.htm", ...
std::vector<std::string> ManyPages(int count) {
  std::vector<std::string> names;
  for (int i = count - 1; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d.htm", i % 2 ? "Page" : "page", i);
    names.emplace_back(name);
  }
  return names;
}

// Counts what the page list's model tells its view, one step at a time.
struct TModelSignals {
  explicit TModelSignals(QAbstractItemModel* model)
      : inserted(model, &QAbstractItemModel::rowsInserted),
        removed(model, &QAbstractItemModel::rowsRemoved),
        changed(model, &QAbstractItemModel::dataChanged),
        reset(model, &QAbstractItemModel::modelReset),
        layout(model, &QAbstractItemModel::layoutChanged) {}

  // The signals of `step`, as "inserted removed changed reset layout".
  template <class Step>
  QString Of(Step step) {
    for (auto* spy : {&inserted, &removed, &changed, &reset, &layout}) spy->clear();
    step();
    QCoreApplication::processEvents();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(inserted.count())
        .arg(removed.count())
        .arg(changed.count())
        .arg(reset.count())
        .arg(layout.count());
  }

  QSignalSpy inserted, removed, changed, reset, layout;
};

}  // namespace

class TLargePageListTest : public QObject {
  Q_OBJECT

 private slots:
  void tenThousandPagesChangeInOneSignalEach() {
    TVestrelFixture fixture(ManyPages(TPageList::kMaxFiles));
    auto& form = fixture.Start();
    auto* list = Child<QTreeView>(form, "ListBox1");
    TModelSignals spy(list->model());

    // "inserted removed changed reset layout": one insertion, not one per file.
    QCOMPARE(spy.Of([&] { Child<QAction>(form, "Addall1")->trigger(); }),
             QStringLiteral("1 0 0 0 0"));
    QCOMPARE(list->model()->rowCount(), TPageList::kMaxFiles);
    QCOMPARE(form.Document().Pages.Selected, TPageList::kMaxFiles - 1);

    fixture.prompter.answers = {true};
    QCOMPARE(
        spy.Of([&] { QTest::mouseClick(Child<QPushButton>(form, "Button8"), Qt::LeftButton); }),
        QStringLiteral("0 0 1 0 0"));
    const auto& paths = form.Document().Pages.Paths;
    QCOMPARE(paths.front(), fixture.Page("page00000.htm"));
    QCOMPARE(paths[1], fixture.Page("Page00001.htm"));
    QCOMPARE(paths.back(), fixture.Page("Page09999.htm"));
    QCOMPARE(list->model()->index(1, 0).data().toString(),
             QString::fromStdString(fixture.Page("Page00001.htm")));

    ClickRow(list, 5000);
    const std::pair<const char*, const char*> steps[] = {
        {"Button4", "0 0 1 0 0"}, {"Button3", "0 0 1 0 0"}, {"Button2", "0 1 0 0 0"}};
    for (const auto& step : steps) {  // no structured binding: clang 14 cannot capture one
      QCOMPARE(
          spy.Of([&] { QTest::mouseClick(Child<QPushButton>(form, step.first), Qt::LeftButton); }),
          QString::fromLatin1(step.second));
    }
    QCOMPARE(list->model()->rowCount(), TPageList::kMaxFiles - 1);
    QCOMPARE(list->currentIndex().row(), TPageList::kMaxFiles - 2);  // Remove selects the last
  }

  // Every page removed at once and brought back: one signal each way.
  void removingEveryPageAndUndoingItAreOneSignalEach() {
    TVestrelFixture fixture(ManyPages(TPageList::kMaxFiles));
    auto& form = fixture.Start();
    auto* list = Child<QTreeView>(form, "ListBox1");
    Child<QAction>(form, "Addall1")->trigger();
    TModelSignals spy(list->model());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);  // select all
    QCOMPARE(spy.Of([&] { QTest::keyClick(list, Qt::Key_Delete); }), QStringLiteral("0 1 0 0 0"));
    QCOMPARE(list->model()->rowCount(), 0);
    QCOMPARE(spy.Of([&] { QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier); }),
             QStringLiteral("1 0 0 0 0"));
    QCOMPARE(form.Document().Pages.Count(), TPageList::kMaxFiles);
    QCOMPARE(form.Document().Pages.Paths.back(), fixture.Page("Page09999.htm"));
  }

  void addAtTheLimitShowsMaximumFiles() {
    TVestrelFixture fixture(ManyPages(TPageList::kMaxFiles - 2));
    fixture.pages.Write("more/x1.htm", "");
    fixture.pages.Write("more/x2.htm", "");
    fixture.pages.Write("more/x3.htm", "");
    auto& form = fixture.Start();
    Child<QAction>(form, "Addall1")->trigger();

    auto* files = Child<QListWidget>(form, "FileListBox1");
    auto* folders = Child<QListWidget>(form, "DirectoryListBox1");
    folders->setCurrentItem(folders->findItems(QStringLiteral("more"), Qt::MatchExactly).front());
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(files->count(), 3);
    Child<QAction>(form, "Addall1")->trigger();  // two fit, the third is refused
    QCOMPARE(form.Document().Pages.Count(), TPageList::kMaxFiles);
    QCOMPARE(form.Document().Pages.Paths.back(), fixture.Page("more/x2.htm"));
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Maximum files"});
    QCOMPARE(fixture.prompter.shown.back().kind, std::string("errorOk"));
    QCOMPARE(files->currentRow(), 2);

    ClickRow(files, 0);
    ClickRow(Child<QTreeView>(form, "ListBox1"), 3);
    QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
    QCOMPARE(fixture.prompter.Messages(),
             (std::vector<std::string>{"Maximum files", "Maximum files"}));
    QCOMPARE(form.Document().Pages.Count(), TPageList::kMaxFiles);
    QCOMPARE(form.Document().Pages.Selected, 3);  // nothing else changed
  }

  // An index made elsewhere may list more pages than the list holds: the Open keeps
  // what fits and says how many it left out, so that a Save drops none unseen.
  void openingAnIndexPastTheLimitSaysWhatWasLeftOut() {
    TVestrelFixture fixture;
    std::string block = "<script>\n//...here update...//\n//...name files in index...//\n";
    for (const auto& name : ManyPages(TPageList::kMaxFiles + 3)) block += "//" + name + "\n";
    block += "//...end name files in index...//\n//...end here update...//\n</script>\n";
    const auto index = fixture.pages.Write("index.html", block);
    auto& form = fixture.Start();
    QVERIFY(form.OpenFile(index));
    QCOMPARE(form.Document().Pages.Count(), TPageList::kMaxFiles);
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Maximum files"});
    const auto& detail = fixture.prompter.shown.back().detail;
    QVERIFY2(detail.starts_with("3 pages left out: "), detail.c_str());
    QVERIFY2(detail.find("page00000.htm") != std::string::npos, detail.c_str());
  }
};

QTEST_MAIN(TLargePageListTest)
#include "Unit11Large_test.moc"
