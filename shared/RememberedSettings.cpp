/*
 * Keeps window geometry, single text values and a list of recent files in QSettings between runs.
 * Restored geometry passes through KeepOnScreen, so a window saved on a screen that is now gone
 * comes back into view. The recent list lives in the settings, not in the object: Files reads it
 * and drops vanished paths, and Fill writes the pruned list back and rebuilds the menu. The
 * application's organization and name must be set first, as QSettings is built without arguments.
 */
#include "RememberedSettings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "NamedWidget.h"

namespace {

const QString kGeometryKey = QStringLiteral("geometry");
const QString kRecentFilesKey = QStringLiteral("recentFiles");

// Paths are the file system's bytes; QSettings keeps them as text.
QString ToText(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string ToPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

bool RestoreGeometry(QWidget& window) {
  const auto geometry = QSettings().value(kGeometryKey).toByteArray();
  const bool restored = !geometry.isEmpty() && window.restoreGeometry(geometry);
  // Runs even when nothing was restored, so a default size is fitted to the screen too.
  KeepOnScreen(window);
  return restored;
}

void KeepOnScreen(QWidget& window) {
  // The layout gives the minimum size, which a hidden window has not learnt yet.
  if (window.layout() != nullptr) window.layout()->activate();
  // The centre may lie on no screen, for example after a monitor was unplugged; the primary one is
  // used then.
  const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame is known only once the window was shown; before, the geometry stands
  // for it.
  const QRect outside = window.frameGeometry();
  const QRect inside = window.geometry();
  const QMargins frame =
      window.isVisible()
          ? QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                     outside.right() - inside.right(), outside.bottom() - inside.bottom())
          : QMargins();
  const QSize room = area.size().shrunkBy(frame);
  // The minimum size is applied last and wins, even where it exceeds the room on the screen.
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
  const QRect outer = window.geometry() + frame;
  // QRect's right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window 800
  // wide at 1500 moves to 1920 - 800 = 1120. One wider than the area starts at its left edge.
  const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
  window.move(x, y);
}

void StoreGeometry(const QWidget& window) {
  QSettings().setValue(kGeometryKey, window.saveGeometry());
}

QString RememberedValue(const QString& key) { return QSettings().value(key).toString(); }

void Remember(const QString& key, const QString& value) { QSettings().setValue(key, value); }

TRecentFiles::TRecentFiles(QMenu* fileMenu, std::function<void(const std::string&)> open)
    : QObject(fileMenu), open_(std::move(open)) {
  menu_ = Named(fileMenu->addMenu(QStringLiteral("Recent files")), "RecentFiles1");
  // Filled as it opens: a file deleted meanwhile is not offered.
  connect(menu_, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
  Fill();
}

std::vector<std::string> TRecentFiles::Files() const {
  QStringList kept;
  for (const auto& text : QSettings().value(kRecentFilesKey).toStringList())
    if (QFileInfo::exists(text) && kept.size() < kMaxFiles) kept << text;
  std::vector<std::string> files;
  for (const auto& text : kept) files.push_back(ToPath(text));
  return files;
}

void TRecentFiles::Add(const std::string& path) {
  QStringList files{ToText(path)};
  // The new path goes first and its older entry is skipped, so reopening a file moves it to the
  // top without a duplicate.
  for (const auto& file : Files())
    if (file != path && files.size() < kMaxFiles) files << ToText(file);
  QSettings().setValue(kRecentFilesKey, files);
  Fill();
}

void TRecentFiles::Fill() {
  const auto files = Files();
  QStringList texts;
  for (const auto& file : files) texts << ToText(file);
  QSettings().setValue(kRecentFilesKey, texts);  // the dropped ones are gone for good
  menu_->clear();
  int number = 0;
  for (const auto& file : files) {
    ++number;
    // The file name is put in last, so a "%1" within it is not taken for a place marker. Doubling
    // "&" shows it as a character instead of making a shortcut.
    auto* action = menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(
        QFileInfo(ToText(file)).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
    Named(action, ("RecentFile" + std::to_string(number)).c_str());
    action->setToolTip(ToText(file));
    action->setData(ToText(file));
    // `file` is captured by copy, because the list it comes from ends with this call.
    connect(action, &QAction::triggered, this, [this, file] { open_(file); });
  }
  menu_->setEnabled(!files.empty());
}
