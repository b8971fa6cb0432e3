// The page list at its limit of 10000 entries: every operation stays instant, and
// none redraws or refills the whole list per entry.

#include <QAction>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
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

// Runs `step` and reports how long it took, with the layout and painting that the
// view does after it.
template <class Step>
qint64 Timed(const char* what, Step step) {
  QElapsedTimer clock;
  clock.start();
  step();
  QCoreApplication::processEvents();
  const auto ms = clock.elapsed();
  qInfo("%s: %lld ms", what, static_cast<long long>(ms));
  return ms;
}

// Far above what an operation takes; a list refilled per entry takes minutes.
constexpr qint64 Instant = 3000;

}  // namespace

class TLargePageListTest : public QObject {
  Q_OBJECT

 private slots:
  void tenThousandPagesStayInstant() {
    TVestrelFixture fixture(ManyPages(TPageList::MaxFiles));
    auto& form = fixture.Start();
    auto* list = Child<QListView>(form, "ListBox1");
    QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(list->model(), &QAbstractItemModel::modelReset);

    QVERIFY(Timed("Add all of 10000 files", [&] { Child<QAction>(form, "Addall1")->trigger(); }) <
            Instant);
    QCOMPARE(list->model()->rowCount(), TPageList::MaxFiles);
    QCOMPARE(inserted.count(), 1);  // one insertion, not one per file
    QCOMPARE(form.Document().Pages.Selected, TPageList::MaxFiles - 1);

    fixture.prompter.answers = {true};
    QVERIFY(Timed("Sort of 10000 entries", [&] {
              QTest::mouseClick(Child<QPushButton>(form, "Button8"), Qt::LeftButton);
            }) < Instant);
    const auto& paths = form.Document().Pages.Paths;
    QCOMPARE(paths.front(), fixture.Page("page00000.htm"));
    QCOMPARE(paths[1], fixture.Page("Page00001.htm"));
    QCOMPARE(paths.back(), fixture.Page("Page09999.htm"));
    QCOMPARE(list->model()->index(1, 0).data().toString(),
             QString::fromStdString(fixture.Page("Page00001.htm")));

    ClickRow(list, 5000);
    const std::pair<const char*, const char*> steps[] = {
        {"Button4", "Up"}, {"Button3", "Down"}, {"Button2", "Remove"}};
    for (const auto& step : steps) {  // no structured binding: clang 14 cannot capture one
      const auto name = QByteArray(step.second) + " at 10000 entries";
      QVERIFY(Timed(name.constData(), [&] {
                QTest::mouseClick(Child<QPushButton>(form, step.first), Qt::LeftButton);
              }) < Instant);
    }
    QCOMPARE(reset.count(), 0);  // nothing refilled the list
    QCOMPARE(list->model()->rowCount(), TPageList::MaxFiles - 1);
    QCOMPARE(list->currentIndex().row(), TPageList::MaxFiles - 2);  // Remove selects the last
  }

  void addAtTheLimitShowsMaximumFiles() {
    TVestrelFixture fixture(ManyPages(TPageList::MaxFiles - 2));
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
    QCOMPARE(form.Document().Pages.Count(), TPageList::MaxFiles);
    QCOMPARE(form.Document().Pages.Paths.back(), fixture.Page("more/x2.htm"));
    QCOMPARE(fixture.prompter.Messages(), std::vector<std::string>{"Maximum files"});
    QCOMPARE(fixture.prompter.shown.back().kind, std::string("errorOk"));
    QCOMPARE(files->currentRow(), 2);

    ClickRow(files, 0);
    ClickRow(Child<QListView>(form, "ListBox1"), 3);
    QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
    QCOMPARE(fixture.prompter.Messages(),
             (std::vector<std::string>{"Maximum files", "Maximum files"}));
    QCOMPARE(form.Document().Pages.Count(), TPageList::MaxFiles);
    QCOMPARE(form.Document().Pages.Selected, 3);  // nothing else changed
  }
};

QTEST_MAIN(TLargePageListTest)
#include "Unit11Large_test.moc"
