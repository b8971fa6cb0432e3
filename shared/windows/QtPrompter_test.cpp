// The file dialogs of the windows: a save dialog says Save and leaves the question
// before a file is replaced to the caller (AskFileToSave), which asks it once.

#include "QtPrompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "TempFolder.h"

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
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = nullptr;
      QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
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

  // Qt's own dialog: the size, type and date of each file show whole, side by side.
  void theFileListShowsItsColumnsWhole() {
    // The dialog's columns as a first run has them, not as an earlier test left them.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .remove(QStringLiteral("FileDialog"));
    TTempFolder folder;
    folder.Write("a-page-of-help.html", std::string(70 * 1024, 'x'));
    QList<int> widths, needed;
    int length = 0, room = 0;
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = nullptr;
      QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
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
