#include "HtmlExport.h"

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "FolderListing.h"
#include "LineFile.h"
#include "LineFormat.h"

namespace {

// Every template line, page line and composed line of a run lives in one buffer
// of this size; a composed line that is longer makes it grow.
constexpr std::int32_t LineBufferSize = 2047;
// So that a template line holds at most 1022 bytes.
constexpr int LineMaximum = 1023;

constexpr std::string_view CommentStart = "<!--";
constexpr std::string_view CommentEnd = "-->";
constexpr std::string_view RuleBlockStart = "{{..HERE..}}";
// The four sections of a rule block, in order, each ended by a line holding its marker.
enum TSection { sReplacements, sBoldWords, sItalic, sOperators, sCount };
constexpr std::array<std::string_view, sCount> SectionEnds = {
    "{{..ENDHERE..}}", "{{..HEREENDBOLD..}}", "{{..HEREENDBITALIC..}}", "{{..HEREENDOPERATORS..}}"};

// The item pages in the order the generated block writes them.
constexpr std::array<TItemKind, 3> GeneratedKinds = {TItemKind::ikProperties,
                                                     TItemKind::ikFunctions, TItemKind::ikEvents};

const char* const PageEnd = "<P><BR><P><BR><P><BR>";

// One line of a rule block's section into the rules.
void AddRuleLine(TExportRules& rules, TSection section, std::string_view line) {
  switch (section) {
    case sReplacements: {
      // Text before the first "{=}" becomes the text after it; without a "{=}",
      // or with one at the very start, the line says nothing.
      const auto at = line.find("{=}");
      if (at != std::string_view::npos && at > 0)
        rules.Replacements.push_back(
            {std::string(line.substr(0, at)), std::string(line.substr(at + 3))});
      break;
    }
    case sBoldWords:
      rules.BoldWords.emplace_back(line);
      break;
    case sItalic:
      FindKey("after=", line, rules.After);
      FindKey("betweenstart=", line, rules.BetweenStart);
      FindKey("betweenend=", line, rules.BetweenEnd);
      break;
    case sOperators:
      rules.Operators.emplace_back(line);
      break;
    case sCount:
      break;
  }
}

struct TPagePaths {
  std::string classPage;
  std::array<std::string, 3> itemPages;  // by TItemKind; empty for a kind without items

  const std::string& Of(TItemKind kind) const { return itemPages[static_cast<int>(kind)]; }
};

TPagePaths PagePaths(const TClassDocument& document) {
  const std::string folder(FolderOf(document.FileName));
  TPagePaths paths;
  paths.classPage = folder + document.Class + ".html";
  for (const auto kind : AllItemKinds)
    if (!document.Items(kind).Empty())
      paths.itemPages[static_cast<int>(kind)] =
          folder + document.Class + "_" + document.KindName(kind) + ".html";
  return paths;
}

// What keeps a text out of a file name, or nothing.
std::optional<std::string> UnfitForFileName(const std::string& text) {
  if (text.find('/') != std::string::npos) return "\"/\"";
  if (text.find('\0') != std::string::npos) return "a zero byte";
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return !b.empty() && std::filesystem::equivalent(a, b, ignored);
}

// True, once the user has been told why, when the run would write a page where it
// must not: outside the document's folder, twice, or over the template or the document.
bool RefusesPages(const TClassDocument& document, const TPagePaths& paths,
                  const std::string& templatePath, Prompter& prompter) {
  if (const auto unfit = UnfitForFileName(document.Class)) {
    prompter.Error("The class name must not contain " + *unfit, document.Class);
    return true;
  }
  std::vector<const std::string*> pages = {&paths.classPage};
  for (const auto kind : AllItemKinds) {
    if (document.Items(kind).Empty()) continue;
    if (const auto unfit = UnfitForFileName(document.KindName(kind))) {
      prompter.Error("The caption of a kind with items must not contain " + *unfit,
                     document.KindName(kind));
      return true;
    }
    pages.push_back(&paths.Of(kind));
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (*pages[i] == *pages[j]) {
        prompter.Error("Two pages of the export would have the same name", *pages[i]);
        return true;
      }
    }
    if (SameFile(*pages[i], templatePath)) {
      prompter.Error("A page of the export would overwrite the template", *pages[i]);
      return true;
    }
    if (SameFile(*pages[i], document.FileName)) {
      prompter.Error("A page of the export would overwrite the document", *pages[i]);
      return true;
    }
  }
  return false;
}

struct TPage {
  TLineFile file;
  bool opened = false;       // created by this run
  bool writeFailed = false;  // a line or the closing failed: the page is not whole
};

// One export run over the template. The five records share the line buffer `Line`;
// every page line is composed there before it is written.
class TExportRun {
 public:
  TExportRun(const TClassDocument& document, const TPagePaths& paths, std::string templatePath,
             Prompter& prompter, std::optional<TBusyCursor>& busy,
             TSS_String::TReallocate reallocate)
      : document_(document), paths_(paths), prompter_(prompter), busy_(busy), Line(reallocate) {
    TemplateFile.name = std::move(templatePath);
  }

  void Run() {
    try {
      if (!Open()) return;
    } catch (const std::exception&) {
      CloseAll();
      prompter_.Error("Error read template.html!!!");
      return;
    }
    try {
      if (!CopyTemplate()) {
        CloseAll();
        busy_.reset();
        prompter_.Error("Error read template!!!",
                        TemplateFile.name + ", line " + std::to_string(lineNumber_));
        return;
      }
    } catch (const std::exception&) {
      CloseAll();
      prompter_.Error("Error write !!!");
      return;
    }
    CloseAll();
    ReportPagesNotWhole();
  }

 private:
  TPage& ItemPage(TItemKind kind) { return itemPages_[static_cast<int>(kind)]; }

  // Creates the item pages, opens the template, creates the class page; on a failure
  // tells which and closes what it opened.
  bool Open() {
    Line.SetSize(LineBufferSize, true);
    for (const auto kind : AllItemKinds) {
      if (document_.Items(kind).Empty()) continue;
      TPage& page = ItemPage(kind);
      page.file.name = paths_.Of(kind);
      if (!OpenWrite(page.file)) {
        CloseAll();
        prompter_.Error("Canot write!!!", page.file.name);
        return false;
      }
      page.opened = true;
    }
    TemplateFile.maximum = LineMaximum;
    if (TemplateFile.name.empty() || !OpenRead(TemplateFile)) {
      CloseAll();
      prompter_.Error("Canot open template.html!!!",
                      TemplateFile.name.empty() ? "no template is selected" : TemplateFile.name);
      return false;
    }
    ClassPage.file.name = paths_.classPage;
    if (!OpenWrite(ClassPage.file)) {
      CloseAll();
      prompter_.Error("Canot write !!!", ClassPage.file.name);
      return false;
    }
    ClassPage.opened = true;
    return true;
  }

  // The class page, the template, then the item pages; a record already closed
  // stays closed. A page whose last bytes could not be written out is not whole.
  void CloseAll() {
    ClosePage(ClassPage);
    Close(TemplateFile);
    for (const auto kind : AllItemKinds) ClosePage(ItemPage(kind));
  }

  static void ClosePage(TPage& page) {
    if (page.file.stream != nullptr && !Close(page.file)) page.writeFailed = true;
  }

  // A full disk must not pass for success: every page that is not whole is told.
  void ReportPagesNotWhole() {
    for (const TPage* page : {&ClassPage, &ItemPage(TItemKind::ikFunctions),
                              &ItemPage(TItemKind::ikProperties), &ItemPage(TItemKind::ikEvents)})
      if (page->writeFailed) prompter_.Error("Error write !!!", page->file.name);
  }

  // The next template line into the shared buffer; LineOf(TemplateFile) holds it.
  bool ReadTemplateLine() {
    TemplateFile.buffer = Line.Buffer();
    ++lineNumber_;
    return ReadLine(TemplateFile, true);
  }

  // Runs through the template; false when a line could not be read.
  bool CopyTemplate() {
    while (!AtEnd(TemplateFile)) {
      if (!ReadTemplateLine()) return false;
      const std::string_view line = LineOf(TemplateFile);
      if (HasKey(CommentStart, line)) {
        if (!HasKey(CommentEnd, line) && !SkipComment()) return false;
      } else if (HasKey(RuleBlockStart, line)) {
        if (!ReadRuleBlock()) return false;
        WriteGeneratedBlock();
        Line = "";
        WriteToEveryPage(Line.Text());
      } else {
        WriteToEveryPage(line);
      }
    }
    return true;
  }

  // Reads up to the line that closes the comment block.
  bool SkipComment() {
    while (!AtEnd(TemplateFile)) {
      if (!ReadTemplateLine()) return false;
      if (HasKey(CommentEnd, LineOf(TemplateFile))) break;
    }
    return true;
  }

  // The rules of the block; sections that the end of the template cut off stay empty.
  bool ReadRuleBlock() {
    rules_.Clear();
    int section = sReplacements;
    while (section < sCount && !AtEnd(TemplateFile)) {
      if (!ReadTemplateLine()) return false;
      const std::string_view line = LineOf(TemplateFile);
      if (HasKey(SectionEnds[section], line))
        ++section;
      else
        AddRuleLine(rules_, static_cast<TSection>(section), line);
    }
    return true;
  }

  // A page whose line cannot be written is closed and gets no further lines; the
  // run goes on with the other pages.
  static void WriteText(TPage& page, std::string_view text) {
    if (!WriteLine(page.file, text, true)) page.writeFailed = true;
  }

  // The class page first, then each item page of the run.
  void WriteToEveryPage(std::string_view text) {
    WriteText(ClassPage, text);
    for (const auto kind : AllItemKinds)
      if (ItemPage(kind).opened) WriteText(ItemPage(kind), text);
  }

  // Composes the parts (texts, and numbers in decimal) in Line and writes it to the page.
  template <typename... Parts>
  void Write(TPage& page, const Parts&... parts) {
    Line = "";
    (Line += ... += parts);
    WriteText(page, Line.Text());
  }

  std::string Prepared(const std::string& text) const { return PrepareLine(rules_, text); }
  std::string Formatted(const std::string& text) { return FormatLine(rules_, InItalicBlock, text); }

  // The generated lines of every page, in the order that decides how the italic
  // block carries from line to line: class head, the item pages, class tail.
  void WriteGeneratedBlock() {
    WriteClassHead();
    for (const auto kind : GeneratedKinds)
      if (ItemPage(kind).opened) WriteItemPage(kind);
    WriteClassTail();
  }

  void WriteClassHead() {
    const TClassDocument& d = document_;
    if (!d.HeaderFile.empty())
      Write(ClassPage, "<H3>", d.HeaderFileName, ": &quot;", Prepared(d.HeaderFile), "&quot;</H3>");
    if (!d.Library.empty())
      Write(ClassPage, "<H3>", d.LibraryName, ": ", Prepared(d.Library), "</H3>");
    if (!d.PlaceInLibrary.empty())
      Write(ClassPage, d.PlaceInLibraryName, ": ", Prepared(d.PlaceInLibrary), "<P>");
    Write(ClassPage, "<H2>", d.ClassName, ": ", Prepared(d.Class), "</H2><HR>");
  }

  void WriteClassTail() {
    Line = "";
    for (const auto kind : GeneratedKinds) {
      if (!ItemPage(kind).opened) continue;
      const std::string& name = document_.KindName(kind);
      Line += "<A href=\"";
      Line += document_.Class;
      Line += "_";
      Line += name;
      Line += ".html\">";
      Line += name;
      Line += kind == TItemKind::ikEvents ? "</A>" : "</A>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    }
    if (!Line.Text().empty()) {
      Line += "<HR>";
      WriteText(ClassPage, Line.Text());
    }
    Write(ClassPage, "<P>");
    for (const auto& line : document_.Introduce) Write(ClassPage, Formatted(line), "<BR>");
    Write(ClassPage, PageEnd);
  }

  void WriteItemPage(TItemKind kind) {
    TPage& page = ItemPage(kind);
    const TItemList& items = document_.Items(kind);
    const std::string& backLink = document_.Class;
    Write(page, "<H2>", document_.ClassName, ": ", Prepared(document_.Class), "</H2><BR><H3>",
          document_.KindName(kind), "</H3>");
    Write(page, "<A href=\"", backLink, ".html\">Back to ", backLink, "</A>");
    Write(page, "<HR><A name=\"000\"></A>");
    for (int i = 0; i < items.Count(); ++i)
      Write(page, "<LI><A href=\"#", i, "\">", Formatted(items.Names[i]), "</A></LI>");
    Write(page, "<HR>");
    for (int i = 0; i < items.Count(); ++i) {
      Write(page, "<A name=\"", i, "\"></A><FONT SIZE=4><DIV NOWRAP>", Formatted(items.Names[i]),
            "</DIV></FONT><BR>");
      for (const auto& line : items.ItemText(i)) Write(page, Formatted(line), "<BR>");
      Write(page, "<P><A href=\"#000\">Top</A><HR>");
    }
    Write(page, "<BR><P>");
    Write(page, "<A href=\"", backLink, ".html\">Back to ", backLink, "</A>");
    Write(page, PageEnd);
  }

  const TClassDocument& document_;
  const TPagePaths& paths_;
  Prompter& prompter_;
  std::optional<TBusyCursor>& busy_;
  int lineNumber_ = 0;  // of the template line last read, for the message

  TSS_String Line;
  TLineFile TemplateFile;
  TPage ClassPage;
  std::array<TPage, 3> itemPages_;  // by TItemKind
  TExportRules rules_;
  bool InItalicBlock = false;
};

}  // namespace

void ExportHtml(TClassDocument& document, const std::string& templatePath, Prompter& prompter,
                const TSaveFirst& saveFirst) {
  ExportHtml(document, templatePath, prompter, saveFirst, nullptr);
}

void ExportHtml(TClassDocument& document, const std::string& templatePath, Prompter& prompter,
                const TSaveFirst& saveFirst, TSS_String::TReallocate reallocate) {
  if (document.Class.empty()) {
    prompter.Error("Sorry the class have to be filled");
    return;
  }
  // Whatever the outcome of the Save, the export goes on.
  if (saveFirst) saveFirst(document);
  const TPagePaths paths = PagePaths(document);
  if (RefusesPages(document, paths, templatePath, prompter)) return;
  std::optional<TBusyCursor> busy(std::in_place, prompter);
  try {
    TExportRun(document, paths, templatePath, prompter, busy, reallocate).Run();
  } catch (const std::exception&) {
    // Only the run's line buffer can fail here, before any file was opened.
    prompter.Error("Error read template.html!!!");
  }
}
