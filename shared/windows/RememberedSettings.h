#pragma once
// What the windows remember between runs, in the program's QSettings (the
// application's organisation and name choose the file; tests point QSettings at a
// folder of their own): a window's size and position, and the "Recent files" menu.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

// The window's size and position as the last run left them; false when none was
// stored (the window keeps its own).
bool RestoreGeometry(QWidget& window);
void StoreGeometry(const QWidget& window);

// A value of the program's own: Vestrel's last folder.
QString RememberedValue(const QString& key);
void Remember(const QString& key, const QString& value);

// The "Recent files" submenu: at most kMaxFiles files, the newest first. A file that
// no longer exists is dropped whenever the list is read. Choosing an entry hands its
// path to `open`.
class TRecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxFiles = 8;

  // Adds the submenu "Recent files" to `fileMenu`.
  TRecentFiles(QMenu* fileMenu, std::function<void(const std::string&)> open);

  // `path` becomes the newest entry (once: an older entry of it goes).
  void Add(const std::string& path);
  // The entries, the newest first, files that no longer exist dropped.
  std::vector<std::string> Files() const;
  QMenu* Menu() const { return menu_; }

 private:
  void Fill();

  QMenu* menu_;
  std::function<void(const std::string&)> open_;
};
