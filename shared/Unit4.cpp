/*
 * Builds the About box from fixed positions, without a layout, and draws its icons in code, so no
 * image files are needed. A left click on the underlined label reaches eventFilter, which calls
 * Label1Click, and that passes WebAddress to the opener. The opener is a parameter, so a caller
 * can receive the address instead of starting a browser.
 */
#include "Unit4.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "Version.h"

namespace {

// The two icons of the box, drawn once: a page of help and the programs' mark.
QPixmap PageIcon() {
  // Needs a running QGuiApplication, as QPixmap does; the painter ends before the pixmap is
  // returned, since it is declared after it.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 2.5, 19, 27));
  p.setPen(QPen(QColor(40, 90, 170), 2));
  // Three lines of text, at y = 9, 14 and 19; the next step, 24, is past the limit.
  for (int y = 9; y <= 23; y += 5) p.drawLine(10, y, 22, y);
  return pixmap;
}

QPixmap ProgramIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 90, 170));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  p.setPen(QPen(Qt::white, 3));
  p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 13, QFont::Bold));
  p.drawText(QRectF(1, 1, 30, 30), Qt::AlignCenter, QStringLiteral("</>"));
  return pixmap;
}

// Places a label at (x, y) in the parent's coordinates. With no layout to size it, adjustSize fits
// it to its text, and the parent owns and deletes it.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

QUrl TAboutBox::WebAddress() { return QUrl(QStringLiteral("https://quorvin.example.org/")); }

TAboutBox::TAboutBox(QWidget* parent, UrlOpener opener)
    : QDialog(parent), opener_(std::move(opener)) {
  // An empty opener would throw when called, so the desktop's own handler takes its place.
  if (!opener_) opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // The positions below assume this size, so changing it means moving the panel and the button as
  // well.
  setFixedSize(298, 213);
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(8, 8, 281, 161);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* image = new QLabel(panel);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(0, 0, 25, 33);
  image->setPixmap(PageIcon());
  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setGeometry(40, 8, 33, 33);
  // Stretches the 32-pixel drawing to the label's 33 by 33.
  icon->setScaledContents(true);
  icon->setPixmap(ProgramIcon());

  AddLabel(panel, "ProductName", QStringLiteral("Quorvin and Vestrel"), 88, 16);
  AddLabel(panel, "Version", QStringLiteral("Version " TOOLKIT_VERSION), 88, 40);
  AddLabel(panel, "Copyright", QStringLiteral("\u00A9 2026 The developers"), 8, 80);

  Label1 = AddLabel(panel, "Label1", QStringLiteral("quorvin.example.org"), 152, 80);
  Label1->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  Label1->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so the box watches the label's events itself. The filter
  // recognises it by the Label1 pointer set above.
  Label1->installEventFilter(this);

  auto* comments = new QLabel(QStringLiteral("Help pages for class libraries"), panel);
  comments->setObjectName(QStringLiteral("Comments"));
  comments->setGeometry(8, 120, 256, 20);
  comments->setWordWrap(true);
  QFont bold = comments->font();
  bold.setBold(true);
  // A size in pixels keeps the text in step with the fixed geometry, whatever the screen's DPI.
  bold.setPixelSize(16);
  comments->setFont(bold);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(111, 180, 75, 25);
  // Makes Enter press the button, which accepts and closes the box.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Acts on the release of the left button and returns true, so the label does not handle that event
// too. Other events go on to QDialog, which lets the label paint and react as usual.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::Label1Click() { opener_(WebAddress()); }
