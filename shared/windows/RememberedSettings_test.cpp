#include "RememberedSettings.h"

#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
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

  // A window comes back where the last run left it, run after run: it does not creep
  // by its frame's top each time (a hidden window's position is that of its inside).
  void aShownWindowComesBackWhereItWasLeft() {
    TSettingsFolder settings;
    const QRect left(200, 150, 345, 234);
    for (int run = 0; run < 3; ++run) {
      QWidget window;
      if (run == 0)
        window.setGeometry(left);
      else
        QVERIFY(RestoreGeometry(window));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      KeepOnScreen(window);  // as the main windows do once shown
      QTRY_COMPARE(window.geometry(), left);
      StoreGeometry(window);
    }
  }

  // Something that is no settings file of ours where the settings file goes: the
  // window starts with its defaults at once, remembers for the run only, and leaves
  // that file as it is.
  void aSettingsFileThatIsNoFileStartsWithDefaultsAndStaysAsItIs() {
    const std::string large(2 << 20, 'x');
    for (const std::string kind : {"fifo", "folder", "large"}) {
      TSettingsFolder settings;
      const QString path = QSettings().fileName();
      QVERIFY(SettingsFileRefusal().isEmpty());
      QDir().mkpath(QFileInfo(path).path());
      const QByteArray name = QFile::encodeName(path);
      if (kind == "fifo") QCOMPARE(mkfifo(name.constData(), 0600), 0);
      if (kind == "folder") QVERIFY(QDir().mkpath(path));
      if (kind == "large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(large.data(), qint64(large.size()));
      }
      QVERIFY2(!SettingsFileRefusal().isEmpty(), kind.c_str());
      QVERIFY(SettingsFileRefusal().startsWith(path + QStringLiteral(": ")));

      QWidget window;
      window.setGeometry(10, 20, 300 + static_cast<int>(kind.size()), 200);
      StoreGeometry(window);
      QWidget next;
      QVERIFY(RestoreGeometry(next));  // for this run
      QCOMPARE(next.size(), window.size());
      Remember(QStringLiteral("folder"), QStringLiteral("/somewhere"));
      QCOMPARE(RememberedValue(QStringLiteral("folder")), QStringLiteral("/somewhere"));
      TTempFolder folder;
      QMenu fileMenu;
      TRecentFiles recent(&fileMenu, [](const std::string&) {});
      recent.Add(folder.Write("doc.ini", ""));
      QCOMPARE(recent.Files().size(), std::size_t(1));

      const QFileInfo after(path);
      QCOMPARE(after.isDir(), kind == "folder");
      QCOMPARE(after.isFile(), kind == "large");
      if (kind == "large") QCOMPARE(after.size(), qint64(large.size()));
    }
  }

  // A window starts on the screen whatever the last run left (another screen since
  // gone, a larger screen) and whatever its own size, down to its minimum size.
  void theWindowStartsOnTheScreen_data() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("storedOffTheLeftTop") << true << QRect(-3000, -2000, 300, 200) << QSize();
    QTest::newRow("storedOffTheRightBottom")
        << true << QRect(area.right() + 500, area.bottom() + 400, 300, 200) << QSize();
    QTest::newRow("storedLargerThanTheScreen")
        << true << QRect(area.topLeft(), area.size() + QSize(200, 100)) << QSize();
    QTest::newRow("ownSizeLargerThanTheScreen")
        << false << QRect(area.topLeft() - QPoint(10, 10), area.size() + QSize(20, 20)) << QSize();
    QTest::newRow("halfOffTheLeft")
        << false << QRect(area.left() - 150, area.top() + 10, 300, 200) << QSize();
    QTest::newRow("minimumWiderThanTheScreen")
        << false << QRect(area.left() - 40, area.top(), area.width() + 80, 200)
        << QSize(area.width() + 80, 100);
  }

  void theWindowStartsOnTheScreen() {
    QFETCH(bool, stored);
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimum);
    TSettingsFolder settings;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    if (stored) {
      QWidget last;
      last.setGeometry(geometry);
      StoreGeometry(last);
    } else {
      window.setGeometry(geometry);
    }
    if (minimum.isValid()) window.setMinimumSize(minimum);
    QCOMPARE(RestoreGeometry(window), stored);
    if (minimum.isValid()) {
      // Too wide for any screen: its minimum size, its left edge on the screen.
      QCOMPARE(window.size().width(), minimum.width());
      QCOMPARE(window.x(), area.left());
    } else {
      QVERIFY2(area.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(window.x())
                                                                .arg(window.y())
                                                                .arg(window.width())
                                                                .arg(window.height())));
      // Only as far as the screen makes it: a window that fits keeps its size.
      QCOMPARE(window.size(), geometry.size().boundedTo(area.size()));
    }
  }
};

QTEST_MAIN(TRememberedSettingsTest)
#include "RememberedSettings_test.moc"
