#pragma once
// What Vestrel's window tests share: a program folder with index templates, a page
// folder that is the working directory (where the folder chain starts), and small
// helpers that drive real widgets.

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NamedChild.h"
#include "ScriptedPrompter.h"
#include "SettingsFolder.h"
#include "TempFolder.h"
#include "Unit11.h"
#include "WhenModalShows.h"

inline void ClickRow(QAbstractItemView* view, int row) {
  const auto index = view->model()->index(row, 0);
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Counts how often a widget is shown.
class TShowCounter : public QObject {
 public:
  explicit TShowCounter(QWidget* watched) { watched->installEventFilter(this); }
  int shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

class TVestrelFixture {
 public:
  static constexpr const char* FirstTemplate =
      "<html><script>\n//...here update...//\n//...end here update...//\n</script></html>\n";

  // `pages` are created (empty) in the page folder, which becomes the working
  // directory while the fixture lives.
  explicit TVestrelFixture(const std::vector<std::string>& pages = {})
      : oldFolder_(std::filesystem::current_path()) {
    program.Write("TemplateIndex/first.html", FirstTemplate);
    program.Write("TemplateIndex/second.html", "<html>\n</html>\n");
    program.Write("setfind.ini", "casesensitive=0\n");
    for (const auto& page : pages) this->pages.Write(page, "");
    std::filesystem::current_path(this->pages.Path());
  }
  TVestrelFixture(const TVestrelFixture&) = delete;
  TVestrelFixture& operator=(const TVestrelFixture&) = delete;
  ~TVestrelFixture() {
    form.reset();
    std::filesystem::current_path(oldFolder_);
  }

  // The main window, shown and active as after start-up.
  vestrel::TForm1& Start() {
    form = std::make_unique<vestrel::TForm1>(program.Path().string(), prompter);
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) qWarning("the main window did not become active");
    return *form;
  }

  std::string Page(const std::string& name) const { return pages.File(name); }

  TSettingsFolder settings;
  TTempFolder program;
  TTempFolder pages;
  TScriptedPrompter prompter;
  std::unique_ptr<vestrel::TForm1> form;

 private:
  std::filesystem::path oldFolder_;
};
