// The file dialogs of the windows: a save dialog says Save and leaves the question
// before a file is replaced to the caller (AskFileToSave), which asks it once. The
// choice among several lists the hidden options only behind its tick box.

#include "QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTreeView>

#include "NamedChild.h"
#include "TempFolder.h"
#include "WhenModalShows.h"

namespace {

QStringList Rows(const QListWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
  return rows;
}

const TChoiceRequest kClasses{
    .title = "Import from header",
    .text = "Import:",
    .options = {{"lib::Timer"}, {"lib::detail::Impl", true}, {"lib::Clock"}},
    .preselected = 2,
    .showHidden = "Show &internal classes"};

}  // namespace

class TQtPrompterTest : public QObject {
  Q_OBJECT

 private slots:
  void fileDialogsSayWhatTheyDo_data() {
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("title");
    QTest::newRow("save") << true << "Save";
    QTest::newRow("open") << false << "Open";
  }

  // The dialog takes an existing file: a save dialog does not ask about replacing
  // it (a box of its own would ask twice, or block).
  void fileDialogsSayWhatTheyDo() {
    QFETCH(bool, forSaving);
    QFETCH(QString, title);
    TTempFolder folder;
    const auto existing = folder.Write("there.ini", "kept\n");
    QString shownTitle;
    QStringList buttons;
    bool saving = false;
    WhenModalShows<QFileDialog>([&](QFileDialog& shown) {
      auto* dialog = &shown;
      shownTitle = dialog->windowTitle();
      saving = dialog->acceptMode() == QFileDialog::AcceptSave;
      const auto* box = dialog->findChild<QDialogButtonBox*>();
      QVERIFY(box);
      for (const auto* button : box->buttons())
        if (box->buttonRole(const_cast<QAbstractButton*>(button)) == QDialogButtonBox::AcceptRole)
          buttons << button->text().remove(QLatin1Char('&'));
      dialog->selectFile(QString::fromStdString(existing));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    TQtPrompter prompter;
    TFileDialogRequest request;
    request.defaultExtension = "ini";
    request.forSaving = forSaving;
    QCOMPARE(prompter.AskFile(request), std::optional<std::string>(existing));
    QCOMPARE(shownTitle, title);
    QCOMPARE(saving, forSaving);
    QCOMPARE(buttons, QStringList{title});
    QCOMPARE(TTempFolder::Read(existing), std::string("kept\n"));
  }

  // The hidden options are listed once the box is ticked, the current one stays
  // current; what comes back is the chosen option's place among all of them.
  void aChoiceListsTheHiddenOptionsBehindItsTick_data() {
    QTest::addColumn<int>("preselected");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("downs");  // key presses from the current row, then Enter
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("chosen");
    const QStringList shown{"lib::Timer", "lib::Clock"};
    const QStringList all{"lib::Timer", "lib::detail::Impl", "lib::Clock"};
    QTest::newRow("the preselected, hidden ones left out") << 2 << false << 0 << shown << 2;
    QTest::newRow("the next row") << 0 << false << 1 << shown << 2;
    QTest::newRow("a hidden one, once ticked") << 0 << true << 1 << all << 1;
    QTest::newRow("a hidden one preselected: ticked from the start") << 1 << false << 0 << all << 1;
  }
  void aChoiceListsTheHiddenOptionsBehindItsTick() {
    QFETCH(int, preselected);
    QFETCH(bool, tick);
    QFETCH(int, downs);
    QFETCH(QStringList, rows);
    QFETCH(int, chosen);
    TChoiceRequest request = kClasses;
    request.preselected = static_cast<std::size_t>(preselected);
    QStringList listed;
    QString title;
    WhenModalShows([&](QWidget* dialog) {
      title = dialog->windowTitle();
      auto* list = Child<QListWidget>(*dialog, "ChoiceList");
      if (tick) QTest::mouseClick(Child<QCheckBox>(*dialog, "ShowHidden"), Qt::LeftButton);
      listed = Rows(*list);
      list->setFocus();
      for (int i = 0; i < downs; ++i) QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
    });
    TQtPrompter prompter;
    QCOMPARE(prompter.Choose(request), std::optional(static_cast<std::size_t>(chosen)));
    QCOMPARE(listed, rows);
    QCOMPARE(title, QStringLiteral("Import from header"));
  }

  void cancelChoosesNothing() {
    WhenModalShows([](QWidget* dialog) {
      auto* buttons = Child<QDialogButtonBox>(*dialog, "ChoiceButtons");
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    TQtPrompter prompter;
    QCOMPARE(prompter.Choose(kClasses), std::nullopt);
  }

  // Qt's own dialog: the size, type and date of each file show whole, side by side.
  void theFileListShowsItsColumnsWhole() {
    // The dialog's columns as a first run has them, not as an earlier test left them.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .remove(QStringLiteral("FileDialog"));
    TTempFolder folder;
    folder.Write("a-page-of-help.html", std::string(70 * 1024, 'x'));
    QList<int> widths, needed;
    int length = 0, room = 0;
    WhenModalShows<QFileDialog>([&](QFileDialog& shown) {
      QFileDialog* dialog = &shown;
      const auto close = qScopeGuard([dialog] { dialog->reject(); });  // whatever fails
      QAbstractItemView* view = dialog->findChild<QTreeView*>();
      QVERIFY(view);
      QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
      QTest::qWait(100);  // the listing is told of after its rows
      length = static_cast<QTreeView*>(view)->header()->length();
      room = view->viewport()->width();
      for (int column = 1; column < 4; ++column) {
        widths << static_cast<QTreeView*>(view)->header()->sectionSize(column);
        needed << view->sizeHintForColumn(column);
      }
    });
    TQtPrompter prompter;
    TFileDialogRequest request;
    request.folder = folder.Path().string();
    QCOMPARE(prompter.AskFile(request), std::nullopt);
    QCOMPARE(widths.size(), 3);
    QVERIFY2(length <= room, qPrintable(QStringLiteral("%1 > %2").arg(length).arg(room)));
    for (int i = 0; i < 3; ++i)
      QVERIFY2(widths[i] >= needed[i],
               qPrintable(
                   QStringLiteral("column %1: %2 < %3").arg(i + 1).arg(widths[i]).arg(needed[i])));
  }
};

QTEST_MAIN(TQtPrompterTest)
#include "QtPrompter_test.moc"
