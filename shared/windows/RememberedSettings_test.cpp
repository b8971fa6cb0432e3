#include "RememberedSettings.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "SettingsFolder.h"

namespace {

std::vector<std::string> Newest(const std::vector<std::string>& files, std::size_t count) {
  return {files.rbegin(), files.rbegin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

class TRememberedSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void recentFilesKeepTheEightNewestThatExist() {
    TSettingsFolder settings;
    TTempFolder folder;
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i)
      files.push_back(folder.Write("doc" + std::to_string(i) + ".ini", ""));
    QMenu fileMenu;
    std::vector<std::string> opened;
    TRecentFiles recent(&fileMenu, [&](const std::string& path) { opened.push_back(path); });
    QVERIFY(!recent.Menu()->isEnabled());  // nothing yet
    for (const auto& file : files) recent.Add(file);
    QCOMPARE(recent.Files(), Newest(files, TRecentFiles::kMaxFiles));

    recent.Add(files[5]);  // again: it moves to the front, once
    auto expected = Newest(files, TRecentFiles::kMaxFiles);
    expected.erase(std::find(expected.begin(), expected.end(), files[5]));
    expected.insert(expected.begin(), files[5]);
    QCOMPARE(recent.Files(), expected);

    std::filesystem::remove(files[9]);  // gone since: dropped, in the menu too
    expected.erase(std::find(expected.begin(), expected.end(), files[9]));
    QCOMPARE(recent.Files(), expected);
    emit recent.Menu()->aboutToShow();
    QCOMPARE(recent.Menu()->actions().size(), qsizetype(expected.size()));
    QCOMPARE(recent.Menu()->actions().front()->text(), QStringLiteral("&1 doc5.ini"));
    recent.Menu()->actions().at(1)->trigger();
    QCOMPARE(opened, std::vector<std::string>{expected[1]});

    // Another run of the program reads the same list.
    QMenu laterMenu;
    TRecentFiles later(&laterMenu, [](const std::string&) {});
    QCOMPARE(later.Files(), expected);
  }

  void geometryComesBackInTheNextRun() {
    TSettingsFolder settings;
    QWidget first;
    QVERIFY(!RestoreGeometry(first));  // nothing stored: the window keeps its own
    first.setGeometry(120, 80, 345, 234);
    StoreGeometry(first);
    QWidget next;
    QVERIFY(RestoreGeometry(next));
    QCOMPARE(next.size(), QSize(345, 234));
    QCOMPARE(next.pos(), first.pos());
  }
};

QTEST_MAIN(TRememberedSettingsTest)
#include "RememberedSettings_test.moc"
