#pragma once
// What the windows remember between runs, in the program's QSettings (the
// application's organisation and name choose the file; tests point QSettings at a
// folder of their own): a window's size and position, and the "Recent files" menu.
//
// Only a regular file of at most 1 MiB is read or written. Anything else there (a
// FIFO, a folder, a huge file) is left as it is: the program starts with its defaults
// and remembers for the run only; SettingsFileRefusal says why, for a note at start.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

// Why the settings file cannot be used ("PATH: not a regular file"); empty when it can.
QString SettingsFileRefusal();

// The window's size and position as the last run left them; false when none was
// stored (the window keeps its own). Either way the window ends up on a screen
// (KeepOnScreen): a screen may have gone, or shrunk, since.
bool RestoreGeometry(QWidget& window);
// Moves the window, made smaller when it must (not below its minimum size), so that
// it lies on the available area of the screen it is on, else of the primary screen.
void KeepOnScreen(QWidget& window);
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
