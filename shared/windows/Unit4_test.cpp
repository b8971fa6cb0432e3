/*
 * Drives real About boxes and finds their parts by object name, so renaming a widget breaks these
 * tests. They cover the texts, the layout, both ways of closing the box and the link. Each test
 * makes its own box, and those that measure, click or type first wait until the window is exposed.
 */
#include "Unit4.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Version.h"

class TAboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheProgramsAndTheBuildsVersion() {
    TAboutBox box;
    const auto* product = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    QVERIFY(product);
    QVERIFY(product->text().contains(QStringLiteral("Quorvin")));
    QVERIFY(product->text().contains(QStringLiteral("Vestrel")));
    const auto* version = box.findChild<QLabel*>(QStringLiteral("Version"));
    QVERIFY(version);
    QVERIFY(version->text().contains(QStringLiteral(TOOLKIT_VERSION)));
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());
  }

  // No text is cut: every label is as large as its text asks (the wrapped comment as
  // high as its lines at its width), the link stays clear of the copyright, and
  // everything lies inside the panel, the panel and the button inside the box. Run
  // at scale 1 and again with QT_SCALE_FACTOR=2.
  void everyTextFitsItsLabel() {
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto* panel = box.findChild<QWidget*>(QStringLiteral("Panel1"));
    for (const auto* label : panel->findChildren<QLabel*>()) {
      const QSize room = label->size();
      // A wrapped label's sizeHint assumes a width of Qt's choosing, so the height is asked for
      // the width the label really has.
      const QSize asked = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                                    label->heightForWidth(room.width()))
                                            : label->sizeHint();
      QVERIFY2(room.width() >= asked.width() && room.height() >= asked.height(),
               qPrintable(label->objectName()));
      // A label's geometry is in the panel's coordinates, hence rect(), which starts at 0,0, and
      // not the panel's own geometry().
      QVERIFY2(panel->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
    const auto* comments = box.findChild<QLabel*>(QStringLiteral("Comments"));
    QVERIFY(comments->font().bold());
    QCOMPARE(comments->font().pixelSize(), 16);
    const auto geometry = [&box](const char* name) {
      return box.findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    };
    QVERIFY(!geometry("Copyright").intersects(geometry("Label1")));
    QCOMPARE(geometry("Copyright").top(), geometry("Label1").top());  // on one line
    QVERIFY(box.rect().contains(geometry("Panel1")));
    const QRect ok = geometry("OKButton");
    QVERIFY(box.rect().contains(ok));
    QVERIFY(ok.top() > geometry("Panel1").bottom());
    // The size stays the same only if it covers the hint both ways: 75 by 25 against a hint of 80
    // by 24 would become 80 by 25 and fail.
    QVERIFY(ok.size().expandedTo(box.findChild<QPushButton*>()->sizeHint()) == ok.size());
    const auto* image = box.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image->width() >= image->pixmap().width());  // the whole image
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
    // The key goes to the dialog, not the button: QDialog clicks its default button on Return.
    QTest::keyClick(&box, Qt::Key_Return);
    QTRY_VERIFY(!box.isVisible());
  }

  void clickOnTheLinkHandsTheAddressToTheOpener() {
    QList<QUrl> opened;
    // The recorder takes the place of the default opener, so no browser starts.
    TAboutBox box(nullptr, [&](const QUrl& url) { opened << url; });
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Sends a press and a release; the box's event filter acts on the release.
    QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{TAboutBox::WebAddress()});
    QVERIFY(box.isVisible());  // the box stays open
  }
};

// Makes the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(TAboutBoxTest)
#include "Unit4_test.moc"
