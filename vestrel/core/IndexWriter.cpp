#include "IndexWriter.h"

#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "FileReplacement.h"
#include "FolderListing.h"
#include "IndexBlock.h"
#include "IndexLineFile.h"
#include "PageScanner.h"
#include "WorkFolder.h"

namespace fs = std::filesystem;

namespace {

// One Save from its source to its output. Every method that can fail shows the
// message and returns false; the output is replaced only by a complete file.
class TIndexSave {
 public:
  TIndexSave(const TIndexDocument& document, const TSearchSettings& settings, Prompter& prompter,
             TSaveProgress* progress, const std::string& output)
      : document_(document),
        settings_(settings),
        prompter_(prompter),
        progress_(progress),
        output_(output),
        outputFolder_(FolderOf(output)) {}

  bool Run(const std::string& source) {
    TWorkFolder work("vestrel-save-");
    if (work.Path().empty()) return Fail("Canot open tmp!!!", work.Error());
    const auto head = work.File("1.tmp");
    const auto tail = work.File("2.tmp");
    return Split(source, head, tail) && WriteOutput(head, tail);
  }

 private:
  bool Fail(const std::string& message, const std::string& detail = {}) {
    prompter_.Error(message, detail);
    return false;
  }

  bool ReadFailed(const TLineFile& file) { return Fail("Error read !!!", file.name); }

  // Pass 1: the source's lines before the update block go to `head`, those after it to
  // `tail`; the block itself, its two marker lines included, is dropped.
  bool Split(const std::string& source, const std::string& head, const std::string& tail) {
    TIndexLineFile in(source);
    if (!OpenRead(in)) return Fail("Canot open !!!", source);
    TIndexLineFile out(head);
    if (!OpenWrite(out)) return Fail("Canot open tmp!!!", head);
    if (!CopyUntil(in, out, IndexMarker::kBlockStart)) return false;
    if (!SkipPast(in, IndexMarker::kBlockEnd)) return false;
    if (!Close(out)) return Fail("Error write !!!", head);
    out.name = tail;
    if (!OpenWrite(out)) return Fail("Canot open tmp!!!", tail);
    if (!CopyUntil(in, out, {})) return false;
    if (!Close(out)) return Fail("Error write !!!", tail);
    return true;
  }

  // Copies lines until one holds `marker` (not copied), or to the end when it is empty.
  bool CopyUntil(TLineFile& in, TLineFile& out, std::string_view marker) {
    while (!AtEnd(in)) {
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (!marker.empty() && HasKey(marker, LineOf(in))) return true;
      if (!WriteLine(out, LineOf(in), true)) return Fail("Error write !!!", out.name);
    }
    return true;
  }

  bool SkipPast(TLineFile& in, std::string_view marker) {
    while (!AtEnd(in)) {
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (HasKey(marker, LineOf(in))) return true;
    }
    return true;
  }

  // Pass 2: head, the new update block and tail into a new file that replaces the
  // output only when complete.
  bool WriteOutput(const std::string& head, const std::string& tail) {
    TFileReplacement replacement(output_);
    TIndexLineFile out;
    if (!replacement.Open(out)) return Fail("Canot open tmp!!!", output_);
    if (!CopyNonEmpty(head, out) || !WriteRecord(out) || !WriteFileNames(out) ||
        !WriteElements(out) || !WriteLinkFiles(out) || !CopyNonEmpty(tail, out))
      return false;
    if (!replacement.Commit(out)) return Fail("Error write !!!", output_);
    return true;
  }

  bool CopyNonEmpty(const std::string& path, TLineFile& out) {
    TIndexLineFile in(path);
    if (!OpenRead(in)) return Fail("Canot open !!!", path);
    while (!AtEnd(in)) {
      if (!ReadLine(in, true)) return ReadFailed(in);
      if (in.length > 0 && !WriteLine(out, LineOf(in), true))
        return Fail("Error write !!!", output_);
    }
    return true;
  }

  // A generated line must read back: no longer than an index line may be, no line break.
  bool Write(TLineFile& out, std::string_view line) {
    if (line.size() > kIndexLineLongest)
      return Fail("Error write !!!", "a line of the update block would be longer than " +
                                         std::to_string(kIndexLineLongest) + " bytes");
    if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos)
      return Fail("Error write !!!", "a name or comment holds a line break");
    if (!WriteLine(out, line, true)) return Fail("Error write !!!", output_);
    return true;
  }

  bool WriteCommented(TLineFile& out, std::string_view key, std::string_view value) {
    return Write(out, std::string(key).append(value));
  }

  // Lines 1 to 16 of the block: the comment lines that Open reads back.
  bool WriteRecord(TLineFile& out) {
    namespace M = IndexMarker;
    const auto& pages = document_.Pages;
    bool ok = Write(out, M::kBlockStart) &&
              WriteCommented(out, IndexKey::kIndex, document_.IndexVar) &&
              WriteCommented(out, IndexKey::kLink, document_.LinkVar) &&
              WriteCommented(out, IndexKey::kLinkName, document_.LinkNameVar) &&
              WriteCommented(out, IndexKey::kLinkToFiles, document_.LinkToFilesVar) &&
              WriteCommented(out, IndexKey::kFileNames, document_.FileNamesVar) &&
              Write(out, M::kNamesStart);
    for (int k = 0; ok && k < pages.Count(); ++k) ok = WriteCommented(out, "//", Relative(k));
    ok = ok && Write(out, M::kNamesEnd) && Write(out, M::kIntroduceStart) &&
         Write(out, M::kBetterBetter);
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i))
        ok = WriteCommented(out, "//", std::to_string(i)) &&
             WriteCommented(out, "//", pages.Comments[static_cast<std::size_t>(i)]);
    ok = ok && Write(out, M::kIntroduceEnd) && Write(out, M::kYesStart);
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i)) ok = WriteCommented(out, "//", std::to_string(i));
    return ok && Write(out, M::kYesEnd);
  }

  bool WriteFileNames(TLineFile& out) {
    for (int k = 0; k < document_.Pages.Count(); ++k)
      if (!Write(out,
                 ElementLine(document_.FileNamesVar, static_cast<std::uint64_t>(k), Relative(k))))
        return false;
    return true;
  }

  bool WriteElement(TLineFile& out, std::string_view name, std::string_view value) {
    ElementLineInto(elementLine_, name, element_, value);
    return Write(out, elementLine_);
  }

  bool WriteTriple(TLineFile& out, const TLinkTriple& triple) {
    const bool ok = WriteElement(out, document_.LinkVar, triple.target) &&
                    WriteElement(out, document_.LinkNameVar, triple.displayName) &&
                    WriteElement(out, document_.IndexVar, triple.indexText);
    ++element_;
    return ok;
  }

  // For each page its own triple, then one triple per link found in it.
  bool WriteElements(TLineFile& out) {
    const int total = document_.Pages.Count();
    for (int k = 0; k < total; ++k) {
      if (progress_ && !progress_->Page(k, total)) return false;  // cancelled: no message
      if (!WritePage(out, k)) return false;
    }
    return !progress_ || progress_->Page(total, total);
  }

  bool WritePage(TLineFile& out, int k) {
    const std::string& path = document_.Pages.Paths[static_cast<std::size_t>(k)];
    const std::string relative = Relative(k);
    const auto fileName = FileNameOf(path);
    std::string bareName(fileName);
    std::erase(bareName, '"');
    if (!WriteTriple(out, {relative, "File - " + std::string(fileName), bareName})) return false;
    bool written = true;
    const auto result =
        ScanPage(settings_, path, {relative, fileName},
                 [&](const TLinkTriple& link) { return written = WriteTriple(out, link); });
    switch (result) {
      case TScanResult::CannotOpen:
        prompter_.Error("Canot open " + path);
        return true;  // the page keeps its own triple; the Save goes on
      case TScanResult::ReadError:
        return Fail("Error read !!!", path);
      case TScanResult::Stopped:
        return false;  // the failed write has shown its message
      case TScanResult::Done:
        break;
    }
    return written;
  }

  // Lines 19 to 21: the HTML list of the pages marked Index, and the block's end.
  bool WriteLinkFiles(TLineFile& out) {
    const auto& pages = document_.Pages;
    bool ok = Write(out, DeclarationLine(document_.LinkToFilesVar));
    for (int i = 0; ok && i < pages.Count(); ++i)
      if (pages.IndexFlag(i))
        ok = Write(out, AppendingLine(document_.LinkToFilesVar, Relative(i),
                                      FileNameOf(pages.Paths[static_cast<std::size_t>(i)]),
                                      pages.Comments[static_cast<std::size_t>(i)]));
    return ok && Write(out, IndexMarker::kBlockEnd);
  }

  std::string Relative(int k) const {
    return RelativeName(document_.Pages.Paths[static_cast<std::size_t>(k)], outputFolder_);
  }

  const TIndexDocument& document_;
  const TSearchSettings& settings_;
  Prompter& prompter_;
  TSaveProgress* progress_;
  const std::string output_;
  const std::string outputFolder_;
  std::uint64_t element_ = 0;  // the running element number of the three parallel arrays
  std::string elementLine_;    // one element line after the other, in the same storage
};

std::optional<std::string> ChooseOutput(const TIndexDocument& document, Prompter& prompter) {
  if (!document.IndexFileName.empty()) return document.IndexFileName;
  TFileDialogRequest request;
  request.defaultExtension = "html";
  request.filters = {{"*.html *.htm", {"*.html", "*.htm"}}};
  request.forSaving = true;
  return prompter.AskFile(request);
}

}  // namespace

bool SaveIndex(TIndexDocument& document, TSearchSettings& settings, const std::string& templatePath,
               Prompter& prompter, TSaveProgress* progress) {
  const auto output = ChooseOutput(document, prompter);
  if (!output) return false;
  PrepareSearch(settings);
  const std::string source = document.IndexFileName.empty() ? templatePath : document.IndexFileName;
  try {
    if (!TIndexSave(document, settings, prompter, progress, *output).Run(source)) return false;
  } catch (const std::exception& e) {
    // Memory ran out or the like: the old output is still in place.
    prompter.Error("Error write !!!", e.what());
    return false;
  }
  document.IndexFileName = *output;
  return true;
}
