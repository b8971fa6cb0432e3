/*
 * Checks the about box through its widgets: names, texts and geometry first, then how it closes
 * and what a click on its link does. Each test builds its own box, so no state passes between
 * them. The tests that send input show the box and wait until it is exposed before they send the
 * click or key.
 */
#include "Unit4.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TAboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextsInTheirPlaces() {
    TAboutBox box;
    QCOMPARE(box.objectName(), QStringLiteral("TAboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.size(), QSize(298, 213));
    const auto* product = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    QVERIFY(product);
    QVERIFY(product->text().contains(QStringLiteral("Quorvin")));
    QVERIFY(product->text().contains(QStringLiteral("Vestrel")));
    const auto* version = box.findChild<QLabel*>(QStringLiteral("Version"));
    QVERIFY(version);
    // The pattern is not anchored: text may surround the three numbers, and a new version number
    // does not break the test.
    QVERIFY(version->text().contains(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+"))));
    const auto* comments = box.findChild<QLabel*>(QStringLiteral("Comments"));
    QVERIFY(comments);
    QVERIFY(comments->font().bold());
    QCOMPARE(comments->font().pixelSize(), 16);
    for (const char* name : {"Copyright", "Label1", "Image1", "ProgramIcon"})
      QVERIFY2(box.findChild<QLabel*>(QString::fromLatin1(name)), name);
    const auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), QRect(111, 180, 75, 25));
    QVERIFY(ok->isDefault());
  }

  void okClosesTheBox() {
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
  }

  void enterClosesTheBox() {
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The key goes to the dialog, not to the button: QDialog clicks its default button on Return,
    // so this relies on OKButton being the default.
    QTest::keyClick(&box, Qt::Key_Return);
    QTRY_VERIFY(!box.isVisible());
  }

  void clickOnTheLinkHandsTheAddressToTheOpener() {
    // Declared before the box because the lambda refers to it: the list must exist whenever the
    // opener runs.
    QList<QUrl> opened;
    TAboutBox box(nullptr, [&](const QUrl& url) { opened << url; });
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{TAboutBox::WebAddress()});
    QVERIFY(box.isVisible());  // the box stays open
  }
};

QTEST_MAIN(TAboutBoxTest)
#include "Unit4_test.moc"
