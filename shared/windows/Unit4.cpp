/*
 * Builds a fixed-size About box with a label that works as a link. The constructor makes the
 * widgets under object names, and Arrange looks most of them up again by those names, so a name
 * must change in both places. Arrange comes last in the constructor because it measures the texts
 * and fonts set before it. A left click on the link goes from the event filter through Label1Click
 * to the opener given at construction.
 */
#include "Unit4.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "NamedWidget.h"
#include "Version.h"

namespace {

// The two icons of the box, drawn once: a page of help and the programs' mark.
QPixmap PageIcon() {
  QPixmap pixmap(32, 32);
  // A new pixmap's pixels are undefined, so they are cleared before anything is drawn over them.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 2.5, 19, 27));
  p.setPen(QPen(QColor(40, 90, 170), 2));
  // Three lines, at y 9, 14 and 19; the next, 24, is past the bound.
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

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Named(new QLabel(text, parent), name);
  // Left to itself a QLabel guesses the format and would render a text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

QUrl TAboutBox::WebAddress() { return QUrl(QStringLiteral("https://quorvin.example.org/")); }

TAboutBox::TAboutBox(QWidget* parent, TUrlOpener opener)
    : QDialog(parent), opener_(std::move(opener)) {
  Named(this, "TAboutBox");
  setWindowTitle(QStringLiteral("About"));
  setModal(true);

  auto* panel = Named(new QFrame(this), "Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* image = Named(new QLabel(panel), "Image1");
  image->setPixmap(PageIcon());
  image->setAccessibleName(QStringLiteral("Help page"));
  auto* icon = Named(new QLabel(panel), "ProgramIcon");
  // The 32 by 32 pixmap is stretched to the size that Arrange gives the label.
  icon->setScaledContents(true);
  icon->setPixmap(ProgramIcon());
  icon->setAccessibleName(QStringLiteral("Program icon"));

  AddLabel(panel, "ProductName", QStringLiteral("Quorvin and Vestrel"));
  AddLabel(panel, "Version", QStringLiteral("Version " TOOLKIT_VERSION));
  AddLabel(panel, "Copyright", QStringLiteral("\u00A9 2026 The developers"));

  Label1 = AddLabel(panel, "Label1", QStringLiteral("quorvin.example.org"));
  Label1->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setAccessibleDescription(QStringLiteral("Opens the web address in the browser"));
  // A QLabel has no clicked signal, so the box watches the label's events.
  Label1->installEventFilter(this);

  auto* comments = AddLabel(panel, "Comments", QStringLiteral("Help pages for class libraries"));
  comments->setWordWrap(true);
  QFont bold = comments->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  comments->setFont(bold);

  auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  Arrange();
}

// The places of the box's drawing, each size at least the drawn one and as large as
// its text needs, so that no text is cut at any font or scale.
void TAboutBox::Arrange() {
  auto* panel = findChild<QFrame*>(QStringLiteral("Panel1"));
  const auto child = [panel](const char* name) {
    return panel->findChild<QLabel*>(QString::fromLatin1(name));
  };
  const auto place = [](QWidget* widget, int x, int y, QSize least) {
    // The larger of hint and least counts in each direction: a hint of 20 by 40 with a least of 25
    // by 33 gives 25 by 40. An empty QSize is -1 by -1 and leaves the hint alone.
    widget->setGeometry(QRect(QPoint(x, y), widget->sizeHint().expandedTo(least)));
  };
  place(child("Image1"), 0, 0, {25, 33});  // the whole icon, not its top left
  place(child("ProgramIcon"), 40, 8, {33, 33});
  place(child("ProductName"), 88, 16, {});
  place(child("Version"), 88, 40, {});
  auto* copyright = child("Copyright");
  // Placed before the link, whose x depends on this right edge: an edge at 150 moves the link from
  // 152 to 159.
  place(copyright, 8, 80, {});
  // The link keeps its place unless the copyright needs it.
  place(Label1, std::max(152, copyright->geometry().right() + 9), 80, {});

  QRect used;
  for (auto* label : panel->findChildren<QLabel*>()) used |= label->geometry();
  auto* comments = child("Comments");
  const int width = std::max({256, used.right() - 8, comments->minimumSizeHint().width()});
  // The height of a wrapped text follows from its width, so the width is settled first.
  comments->setGeometry(8, 120, width, std::max(20, comments->heightForWidth(width)));
  used |= comments->geometry();
  // QRect's right() and bottom() are the last pixels inside, so + 9 leaves eight free: a right
  // edge of 299 gives a width of 308.
  panel->setGeometry(8, 8, std::max(281, used.right() + 9), std::max(161, used.bottom() + 9));

  auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton"));
  const QSize button = ok->sizeHint().expandedTo({75, 25});
  const int boxWidth = std::max(298, panel->geometry().right() + 10);
  ok->setGeometry((boxWidth - button.width()) / 2, panel->geometry().bottom() + 12, button.width(),
                  button.height());
  // At the least sizes the sums meet the minimum: panel bottom 168, button top 180, button bottom
  // 204, and 204 + 9 = 213.
  setFixedSize(boxWidth, std::max(213, ok->geometry().bottom() + 9));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label1Click();
    // True ends the event here; the label does not get this release.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The opener must hold a function: calling an empty std::function throws std::bad_function_call.
void TAboutBox::Label1Click() { opener_(WebAddress()); }
