// The file dialogs of the windows: a save dialog says Save and leaves the question
// before a file is replaced to the caller (AskFileToSave), which asks it once.

#include "QtPrompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include "TempFolder.h"
#include "WhenModalShows.h"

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
};

QTEST_MAIN(TQtPrompterTest)
#include "QtPrompter_test.moc"
