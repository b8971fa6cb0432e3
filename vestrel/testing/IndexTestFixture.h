#pragma once
// What the writer and reader tests share: a folder with a template and pages, a
// document, settings and a scripted prompter, and a look at the written block.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IndexBlock.h"
#include "IndexWriter.h"
#include "Messages.h"
#include "ScriptedPrompter.h"
#include "TempFolder.h"

class TIndexFixture : public ::testing::Test {
 public:
  // A template with an update block, its empty lines and a semicolon line.
  static constexpr const char* kTemplate =
      "<html>\n<script>\n\n//...here update...//\nvar old;\n//...end here update...//\n"
      "function show() {}\n;gone\n</script>\n</html>\n";

  TIndexFixture() { templatePath = folder.Write("TemplateIndex/index.html", kTemplate); }

  // Saves to IndexFileName, or to `output` (what the window's dialog gives) from the
  // template when it is empty. Each message goes to the prompter, in order.
  bool Save(const std::string& output = {}, TSaveProgress* progress = nullptr) {
    const bool isNew = document.IndexFileName.empty();
    outcome = SaveIndexTo(document, settings, isNew ? templatePath : document.IndexFileName,
                          isNew ? output : document.IndexFileName, progress);
    ShowSaveOutcome(outcome, TSaveReport::EachInABox, prompter);
    return outcome.saved;
  }

  std::string Page(const std::string& name, const std::string& text = "<p>no links</p>\n") {
    return folder.Write("help/" + name, text);
  }

  // The lines of the update block in `path`, both markers included.
  static std::vector<std::string> BlockOf(const std::string& path) {
    std::vector<std::string> block;
    bool inside = false;
    std::string text = TTempFolder::Read(path);
    std::size_t start = 0;
    while (start < text.size()) {
      const auto end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      start = end == std::string::npos ? text.size() : end + 1;
      if (line.find(IndexMarker::kBlockStart) != std::string::npos) inside = true;
      if (inside) block.push_back(line);
      if (line.find(IndexMarker::kBlockEnd) != std::string::npos) inside = false;
    }
    return block;
  }

  // True when node, run on the block's lines as a script, finds no syntax error.
  bool BlockIsValidJavaScript(const std::string& path) {
    std::string script;
    for (const auto& line : BlockOf(path)) script += line + "\n";
    const auto js = folder.Write("block.js", script);
    return std::system(("node --check '" + js + "' 2>/dev/null").c_str()) == 0;
  }

  static bool NodeIsThere() { return std::system("node --version >/dev/null 2>&1") == 0; }

  TTempFolder folder;
  TIndexDocument document;
  TSearchSettings settings;
  TScriptedPrompter prompter;
  TSaveOutcome outcome;
  std::string templatePath;
};
