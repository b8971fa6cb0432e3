#include "HtmlExport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "ExportJournal.h"
#include "FileReplacement.h"
#include "FolderListing.h"
#include "HtmlEscape.h"
#include "LibraryView.h"
#include "LineFile.h"
#include "LineFormat.h"
#include "NameLinks.h"
#include "PageSummary.h"
#include "SystemReason.h"

namespace {

// The storage a page line is composed in at the start of a run; a longer line makes
// it grow.
constexpr std::int32_t kComposedLineSize = 2047;
// A longer template line is a read error.
constexpr std::size_t kLongestTemplateLine = 1022;

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kRuleBlockStart = "{{..HERE..}}";
// The four sections of a rule block, in order, each ended by a line holding its marker.
enum TSection { sReplacements, sBoldWords, sItalic, sOperators, sCount };
constexpr std::array<std::string_view, sCount> SectionEnds = {
    "{{..ENDHERE..}}", "{{..HEREENDBOLD..}}", "{{..HEREENDBITALIC..}}", "{{..HEREENDOPERATORS..}}"};

// The item pages in the order the generated block writes them.
constexpr std::array<TItemKind, 3> GeneratedKinds = {TItemKind::ikProperties,
                                                     TItemKind::ikFunctions, TItemKind::ikEvents};

const char* const PageEnd = "<P><BR><P><BR><P><BR>";

// In an ordinary template line: the title of the page being written.
constexpr std::string_view kTitleField = "{{..TITLE..}}";
// Between the class name and the kind's caption in an item page's title.
constexpr std::string_view kTitleDash = " \xE2\x80\x93 ";  // " – ", an en dash in UTF-8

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
      rules.CodeBlocks = rules.CodeBlocks || HasKey("lines=blocks", line);
      rules.NameLinks = rules.NameLinks || HasKey("links=names", line);
      rules.Summary = rules.Summary || HasKey("contents=summary", line);
      rules.SortByName = rules.SortByName || HasKey("{{..SORT..}}", line);
      rules.RemoveEarlierPages = rules.RemoveEarlierPages || HasKey("earlierpages=remove", line);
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

TPagePaths PagePaths(const TClassDocument& document, const std::string& outputFolder) {
  const std::string folder =
      outputFolder.empty() ? std::string(FolderOf(document.FileName)) : JoinPath(outputFolder, "");
  TPagePaths paths;
  paths.classPage = folder + document.Class + ".html";
  for (const auto kind : AllItemKinds)
    if (!document.Items(kind).Empty())
      paths.itemPages[static_cast<int>(kind)] =
          folder + document.Class + "_" + document.KindName(kind) + ".html";
  return paths;
}

TExportResult Failed(TExportFailure failure, std::string detail) {
  return {failure, std::move(detail), {}};
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return !b.empty() && std::filesystem::equivalent(a, b, ignored);
}

// A page where it must not go: outside the output folder, twice, or over the
// template or the document. efNone when every page may be written.
TExportResult CheckPages(const TClassDocument& document, const TPagePaths& paths,
                         const std::string& templatePath) {
  using enum TExportFailure;
  if (document.Class.find('/') != std::string::npos)
    return Failed(efClassNameSlash, document.Class);
  if (document.Class.find('\0') != std::string::npos)
    return Failed(efClassNameZero, document.Class);
  std::vector<const std::string*> pages = {&paths.classPage};
  for (const auto kind : AllItemKinds) {
    if (document.Items(kind).Empty()) continue;
    const std::string& caption = document.KindName(kind);
    if (caption.find('/') != std::string::npos) return Failed(efCaptionSlash, caption);
    if (caption.find('\0') != std::string::npos) return Failed(efCaptionZero, caption);
    pages.push_back(&paths.Of(kind));
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (*pages[i] == *pages[j]) return Failed(efSamePage, *pages[i]);
    if (SameFile(*pages[i], templatePath)) return Failed(efPageOnTemplate, *pages[i]);
    if (SameFile(*pages[i], document.FileName)) return Failed(efPageOnDocument, *pages[i]);
  }
  return {};
}

// The output folder and its parents, when missing; `made` gets each folder that was
// missing, the deepest first, so that a run that fails can remove what it made.
TExportResult MakeOutputFolder(const std::string& folder, std::vector<std::string>& made) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return {};
  for (fs::path missing = folder; !missing.empty() && !fs::exists(fs::symlink_status(missing, ec));
       missing = missing.parent_path()) {
    if (missing.has_filename()) made.push_back(missing.string());
    if (missing == missing.parent_path()) break;
  }
  fs::create_directories(folder, ec);
  if (ec) return Failed(TExportFailure::efOutputFolder, folder + ": " + ec.message());
  return {};
}

// Removes the folders a failed run made, while they are empty.
void RemoveMadeFolders(const std::vector<std::string>& made) {
  std::error_code ignored;
  for (const auto& folder : made)
    if (std::filesystem::is_empty(folder, ignored)) std::filesystem::remove(folder, ignored);
}

TListedFolders* ListedFolders(const TExportOptions& options) {
  return options.run ? &options.run->Folders() : nullptr;
}

// An earlier run into `folder` that a crash cut short is undone before this one.
TExportResult FinishEarlierRuns(const TDocumentPages& pages, TListedFolders* folders) {
  const auto outcome = FinishCutShortExports(pages, folders);
  if (!outcome.refused.empty())
    return Failed(TExportFailure::efJournalRefused, outcome.refused.front());
  if (!outcome.unfinished.empty())
    return Failed(TExportFailure::efUnfinished, outcome.unfinished.front());
  return {};
}

// A page in a folder from elsewhere (downloaded, unpacked) may be a link to any file of
// the user's: written through, it would replace that file. Checked once the journals
// of earlier runs are finished, which never follow a link.
TExportResult RefuseLinkedPages(const TClassDocument& document, const TPagePaths& paths) {
  std::error_code ignored;
  const auto link = [&](const std::string& page) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(page, ignored));
  };
  if (link(paths.classPage)) return Failed(TExportFailure::efPageIsLink, paths.classPage);
  for (const auto kind : AllItemKinds)
    if (!document.Items(kind).Empty() && link(paths.Of(kind)))
      return Failed(TExportFailure::efPageIsLink, paths.Of(kind));
  return {};
}

// One page of the run: written under a temporary name beside its place, which it
// takes only once every page of the run is finished. Destroyed before that, it
// removes its temporary file and leaves the old page as it was.
struct TPage {
  std::string path;                             // where the page goes
  std::string title;                            // what the title field becomes in this page
  std::optional<TFileReplacement> replacement;  // set while the run writes the page
  TLineFile file;      // destroyed first: its stream is closed before the file goes
  int writeError = 0;  // the error number of the first line that could not be written

  bool Opened() const { return replacement.has_value(); }
};

// One export run over the template. A template line is read into the template
// record's own buffer, and every page line is composed in `Line` before it is
// written: composing never touches the line in hand. The run tells nobody anything:
// its outcome is its result.
class TExportRun {
 public:
  TExportRun(const TClassDocument& document, const TPagePaths& paths, std::string templatePath,
             const TExportOptions& options)
      : document_(document),
        paths_(paths),
        calls_(*options.replacementCalls),
        listedFolders_(ListedFolders(options)),
        Line(options.reallocate),
        TemplateFile(std::move(templatePath)),
        folderClasses_(DocumentFolder(document), document.FileName, options.run),
        otherPagesFolder_(options.otherPagesFolder) {}

  TExportResult Run() {
    try {
      if (auto opened = Open(); !opened.Ok()) return opened;
    } catch (const std::exception& e) {
      return Failed(TExportFailure::efUnexpected, e.what());
    }
    try {
      if (auto copied = CopyTemplate(); !copied.Ok()) return copied;
    } catch (const std::exception& e) {
      return Failed(TExportFailure::efWrite, e.what());
    }
    auto placed = PutPagesInPlace();
    if (placed.Ok())
      for (auto& link : unresolved_)
        placed.unresolvedLinks.push_back({document_.Class, std::move(link)});
    return placed;
  }

 private:
  // Where the documents of the other classes lie; none for a document never saved.
  static std::string DocumentFolder(const TClassDocument& document) {
    return std::string(FolderOf(document.FileName));
  }
  TPage& ItemPage(TItemKind kind) { return itemPages_[static_cast<int>(kind)]; }

  // Starts the page's temporary file; the page and the reason when it cannot. A
  // folder in the page's place is found now, not when every page has been written.
  TReplaceResult Start(TPage& page) {
    std::error_code ignored;
    if (std::filesystem::is_directory(page.path, ignored))
      return {PathWithReason(page.path, EISDIR)};
    page.replacement.emplace(page.path, calls_, listedFolders_);
    auto started = page.replacement->Open(page.file);
    if (!started) page.replacement.reset();
    return started;
  }

  // Starts the item pages, opens the template, starts the class page, in this order.
  TExportResult Open() {
    using enum TExportFailure;
    Line.SetSize(kComposedLineSize, true);
    const std::string classTitle(document_.Class.starts_with(kHtmlPrefix)
                                     ? std::string_view(document_.Class).substr(kHtmlPrefix.size())
                                     : std::string_view(document_.Class));
    for (const auto kind : AllItemKinds) {
      if (document_.Items(kind).Empty()) continue;
      TPage& page = ItemPage(kind);
      page.path = paths_.Of(kind);
      page.title = HtmlEscaped(classTitle + std::string(kTitleDash) + document_.KindName(kind),
                               TApostrophe::Kept);
      if (auto started = Start(page); !started) return Failed(efItemPage, started.error);
    }
    if (TemplateFile.name.empty()) return Failed(efTemplate, "no template is selected");
    if (!OpenRead(TemplateFile))
      return Failed(efTemplate, PathWithReason(TemplateFile.name, TemplateFile.error));
    ClassPage.path = paths_.classPage;
    ClassPage.title = HtmlEscaped(classTitle, TApostrophe::Kept);
    if (auto started = Start(ClassPage); !started) return Failed(efClassPage, started.error);
    pages_.push_back(&ClassPage);
    for (const auto kind : AllItemKinds)
      if (ItemPage(kind).Opened()) pages_.push_back(&ItemPage(kind));
    return {};
  }

  // Once every page is written whole, the run's journal is begun and each page made
  // durable and closed, and only then does each take its place: a run that fails
  // before the renames replaced nothing, and a rename that fails after others
  // succeeded puts the replaced pages back. A crash between the renames is undone by
  // the next run (ExportJournal.h).
  TExportResult PutPagesInPlace() {
    using enum TExportFailure;
    Close(TemplateFile);
    std::vector<std::string> targets;
    std::vector<std::pair<std::string, std::string>> written;  // each page and its new file
    // The pages on their way to the disk while the journal is written: its sync then
    // waits for them too, and each page's own sync finds its lines there already.
    for (TPage* page : pages_) {
      page->replacement->StartSync(page->file);
      targets.push_back(page->replacement->Target());
      written.push_back({targets.back(), page->file.name});
    }
    // The record of the pages, when the template asks for it, goes to the disk with them.
    std::optional<TEarlierPages> earlier;
    if (removeEarlierPages_)
      earlier.emplace(PagesOf(document_, std::string(FolderOf(paths_.classPage))), written,
                      listedFolders_);
    TExportJournal journal{std::string(FolderOf(paths_.classPage)), listedFolders_};
    if (auto begun = journal.Begin(targets); !begun) return Failed(efWrite, begun.error);
    for (TPage* page : pages_) {
      if (auto finished = page->replacement->Finish(page->file); !finished) {
        journal.RollBack();  // nothing was replaced: what was kept aside goes
        return Failed(efWrite, finished.error);
      }
    }
    for (TPage* page : pages_) {
      if (auto placed = page->replacement->PutInPlace(TFolderSync::Later); !placed) {
        auto back = journal.RollBack();
        return Failed(efWrite, back ? placed.error : placed.error + "; " + back.error);
      }
    }
    if (earlier) earlier->PutInPlace();
    // In a run, the journal and what it kept go at the folder's next syncs, unless earlier
    // pages go now: those only once the journal's removal is durable.
    journal.End(earlier && earlier->RemovesPages() ? TKeptAside::RemoveNow
                                                   : TKeptAside::RemoveOnceDurable);
    if (!earlier) return {efNone, ClassPage.path, {}};
    return {efNone, ClassPage.path, {}, earlier->Remove()};
  }

  // The next template line; LineOf(TemplateFile) holds it until the next read.
  bool ReadTemplateLine() {
    ++lineNumber_;
    return ReadLine(TemplateFile, true);
  }

  TExportResult TemplateReadFailed() const {
    return Failed(TExportFailure::efTemplateRead,
                  TemplateFile.name + ", line " + std::to_string(lineNumber_));
  }

  // The first page that could not be written, or success.
  TExportResult WriteOutcome() {
    for (TPage* page : pages_)
      if (page->writeError != 0)
        return Failed(TExportFailure::efWrite, PathWithReason(page->path, page->writeError));
    return {};
  }

  // Runs through the template, and stops at the first line that cannot be read or
  // written: the run's pages will not be used.
  TExportResult CopyTemplate() {
    while (!AtEnd(TemplateFile)) {
      if (!ReadTemplateLine()) return TemplateReadFailed();
      const std::string_view line = LineOf(TemplateFile);
      if (HasKey(kCommentStart, line)) {
        if (!HasKey(kCommentEnd, line) && !SkipComment()) return TemplateReadFailed();
      } else if (HasKey(kRuleBlockStart, line)) {
        if (!ReadRuleBlock()) return TemplateReadFailed();
        removeEarlierPages_ = removeEarlierPages_ || rules_.RemoveEarlierPages;
        WriteGeneratedBlock();
        WriteToEveryPage("");
      } else if (HasKey(kTitleField, line)) {
        WriteTitledLine(line);
      } else {
        WriteToEveryPage(line);
      }
      if (auto written = WriteOutcome(); !written.Ok()) return written;
    }
    return {};
  }

  // Reads up to the line that closes the comment block.
  bool SkipComment() {
    while (!AtEnd(TemplateFile)) {
      if (!ReadTemplateLine()) return false;
      if (HasKey(kCommentEnd, LineOf(TemplateFile))) break;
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
  // run stops once the template line in hand is done.
  static void WriteText(TPage& page, std::string_view text) {
    if (!WriteLine(page.file, text, true) && page.writeError == 0)
      page.writeError = page.file.error != 0 ? page.file.error : EIO;
  }

  void WriteToEveryPage(std::string_view text) {
    for (TPage* page : pages_) WriteText(*page, text);
  }

  // The template line with every title field replaced by the page's title, to each
  // page in the order of WriteToEveryPage.
  void WriteTitledLine(std::string_view line) {
    const auto writeTo = [&](TPage& page) {
      Line = "";
      std::size_t from = 0;
      for (auto at = line.find(kTitleField); at != std::string_view::npos;
           at = line.find(kTitleField, from)) {
        Line += line.substr(from, at - from);
        Line += page.title;
        from = at + kTitleField.size();
      }
      Line += line.substr(from);
      WriteText(page, Line.Text());
    };
    for (TPage* page : pages_) writeTo(*page);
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
    if ((rules_.NameLinks || rules_.Summary) && !links_)
      links_.emplace(document_, std::string(FolderOf(paths_.classPage)), folderClasses_,
                     otherPagesFolder_);
    WriteClassHead();
    for (const auto kind : GeneratedKinds)
      if (ItemPage(kind).Opened()) WriteItemPage(kind);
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

  // The classes it derives from and those of the folder that derive from it.
  void WriteClassPlace() {
    const TClassPlace place{document_.Bases, folderClasses_.DerivedFrom(document_.Class)};
    for (const auto& line :
         PlaceLines(place, [&](const std::string& name) { return links_->ClassPage(name); }))
      Write(ClassPage, line);
  }

  void WriteClassTail() {
    Line = "";
    for (const auto kind : GeneratedKinds) {
      if (!ItemPage(kind).Opened()) continue;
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
    if (rules_.Summary) WriteClassPlace();
    Write(ClassPage, "<P>");
    WriteText(ClassPage, document_.Introduce, std::nullopt);
    if (rules_.Summary)
      for (const auto& line : EnumLines(document_.Enums)) Write(ClassPage, line);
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
    const auto groups = rules_.Summary ? ItemGroups(items, rules_.SortByName) : AllInOrder(items);
    for (const auto& group : groups) {
      if (rules_.Summary)
        WriteSummary(page, items, group);
      else
        for (const int i : group.items)
          Write(page, "<LI><A href=\"#", i, "\">", Formatted(items.Names[i]), "</A></LI>");
    }
    Write(page, "<HR>");
    for (const auto& group : groups) {
      if (!group.section.empty())
        Write(page, "<H3 class=\"group\">", HtmlEscaped(group.section, TApostrophe::Kept), "</H3>");
      for (const int i : group.items) {
        Write(page, "<A name=\"", i, "\"></A>",
              rules_.NameLinks ? "<A name=\"" + links_->Anchor(kind, i) + "\"></A>" : std::string(),
              "<FONT SIZE=4><DIV NOWRAP>", Formatted(items.Names[i]), "</DIV></FONT><BR>");
        WriteText(page, items.ItemText(i), kind);
        Write(page, "<P><A href=\"#000\">Top</A><HR>");
      }
    }
    Write(page, "<BR><P>");
    Write(page, "<A href=\"", backLink, ".html\">Back to ", backLink, "</A>");
    Write(page, PageEnd);
  }

  static std::vector<TItemGroup> AllInOrder(const TItemList& items) {
    TItemGroup all;
    for (int i = 0; i < items.Count(); ++i) all.items.push_back(i);
    return {all};
  }

  // A group of the contents: its section's name, then a row for each item with its
  // declaration (the overloads counted) and the first sentence of its text.
  void WriteSummary(TPage& page, const TItemList& items, const TItemGroup& group) {
    if (!group.section.empty())
      Write(page, "<H4 class=\"group\">", HtmlEscaped(group.section, TApostrophe::Kept), "</H4>");
    Write(page, "<TABLE class=\"summary\">");
    for (const int i : group.items) {
      const TItemSummary summary = SummaryOf(items, i);
      Line = "";
      Line += "<TR><TD><A href=\"#";
      Line += i;
      Line += "\">";
      Line += Formatted(items.Names[i]);
      Line += "</A></TD><TD>";
      if (!summary.declaration.empty()) {
        bool ownItalicBlock = false;  // a declaration of the contents changes no text after it
        Line += "<CODE>";
        Line += FormatLine(rules_, ownItalicBlock, summary.declaration);
        Line += "</CODE>";
      }
      if (summary.declarations > 1) {
        Line += " <SPAN class=\"overloads\">";
        Line += summary.declarations;
        Line += " overloads</SPAN>";
      }
      if (!summary.brief.empty()) {
        Line += "<DIV class=\"brief\">";
        Line += summary.brief;
        Line += "</DIV>";
      }
      Line += "</TD></TR>";
      WriteText(page, Line.Text());
    }
    Write(page, "</TABLE>");
  }

  // The lines of a text, the introduction or an item's. With code blocks, each run of
  // code lines is one fixed-width block (empty lines at its end stay outside), and a
  // prose line that closes a block of its own gets no line break after it. With
  // links by name, a prose line's links lead to their items.
  void WriteText(TPage& page, const TLines& lines, std::optional<TItemKind> kind) {
    std::vector<std::string> code;
    int emptyLines = 0;  // empty code lines after the block's last line, not yet written
    for (const auto& line : lines) {
      const bool prose = line.starts_with(kHtmlPrefix);
      std::string html = Formatted(line);
      if (prose && rules_.NameLinks) html = links_->Linked(html, kind, unresolved_);
      if (!rules_.CodeBlocks) {
        Write(page, html, "<BR>");
      } else if (!prose && line.empty() && !code.empty()) {
        ++emptyLines;
      } else if (!prose && !line.empty()) {
        code.insert(code.end(), static_cast<std::size_t>(emptyLines), std::string());
        emptyLines = 0;
        code.push_back(std::move(html));
      } else {
        WriteCodeBlock(page, code, emptyLines);
        Write(page, html, EndsBlock(html) ? "" : "<BR>");
      }
    }
    WriteCodeBlock(page, code, emptyLines);
  }

  void WriteCodeBlock(TPage& page, std::vector<std::string>& code, int& emptyLines) {
    if (!code.empty()) {
      // The line break just after the opening tag is not part of the block.
      Write(page, "<PRE class=\"code\">");
      for (std::size_t n = 0; n < code.size(); ++n)
        Write(page, code[n], n + 1 == code.size() ? "</PRE>" : "");
    }
    for (; emptyLines > 0; --emptyLines) Write(page, "<BR>");
    code.clear();
  }

  // Whether the prose line ends with the tag of a block, after which a line break
  // would stand alone: a table, its rows, a list, a paragraph, a note.
  static bool EndsBlock(std::string_view html) {
    if (!html.ends_with('>')) return false;
    const auto open = html.rfind('<');
    if (open == std::string_view::npos) return false;
    std::string tag;
    for (const char c : html.substr(open + 1))
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '/')
        tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else
        break;
    static const std::set<std::string, std::less<>> kBlockTags = {
        "TABLE", "/TABLE", "TR",  "/TR",  "UL",   "/UL", "OL",  "/OL", "LI",
        "/LI",   "/P",     "DIV", "/DIV", "/PRE", "/H1", "/H2", "/H3", "/H4",
        "/H5",   "/H6",    "DL",  "/DL",  "/DT",  "/DD", "HR"};
    return kBlockTags.contains(tag);
  }

  const TClassDocument& document_;
  const TPagePaths& paths_;
  TReplacementCalls& calls_;
  TListedFolders* listedFolders_;
  int lineNumber_ = 0;  // of the template line last read, for the message

  TSS_String Line;  // where each page line is composed
  TSizedLineFile<kLongestTemplateLine> TemplateFile;
  TPage ClassPage;
  std::array<TPage, 3> itemPages_;  // by TItemKind
  std::vector<TPage*> pages_;       // every page of the run: the class page, then the item pages
  TExportRules rules_;
  bool InItalicBlock = false;
  TFolderClasses folderClasses_;         // the other documents of the folder, read when asked for
  std::string otherPagesFolder_;         // empty: the other classes' pages are beside these
  std::optional<TNameLinks> links_;      // made with the first block that needs it
  std::vector<std::string> unresolved_;  // the links by name that lead nowhere
  bool removeEarlierPages_ = false;      // a rule block of the template asks for it
};

}  // namespace

TExportResult ExportHtml(TClassDocument& document, const std::string& templatePath,
                         const TExportOptions& options) {
  if (document.Class.empty()) return Failed(TExportFailure::efClassEmpty, {});
  // Whatever the outcome of the Save, the export goes on.
  if (options.saveFirst) options.saveFirst(document);
  const TPagePaths paths = PagePaths(document, options.outputFolder);
  if (auto refused = CheckPages(document, paths, templatePath); !refused.Ok()) return refused;
  std::vector<std::string> made;
  if (auto refused = MakeOutputFolder(options.outputFolder, made); !refused.Ok()) {
    RemoveMadeFolders(made);
    return refused;
  }
  if (options.runStarts) options.runStarts();
  TExportResult result = FinishEarlierRuns(
      PagesOf(document, std::string(FolderOf(paths.classPage))), ListedFolders(options));
  if (result.Ok()) result = RefuseLinkedPages(document, paths);
  try {
    if (result.Ok()) result = TExportRun(document, paths, templatePath, options).Run();
  } catch (const std::exception& e) {
    // Only the storage the run composes its lines in can fail here, before any file
    // was opened.
    result = Failed(TExportFailure::efUnexpected, e.what());
  }
  if (!result.Ok()) RemoveMadeFolders(made);
  return result;
}
