/*
 * Puts together the sentences of the status line from small parts: the file's name, its folder as
 * shown to people, and the number of pages. The page count is worked out from the document and not
 * reported by the export, so the document passed in must be the one exported, with its items
 * unchanged since.
 */
#include "StatusLine.h"

#include <filesystem>

#include "FolderForPeople.h"

namespace {

std::string FolderOf(const std::filesystem::path& file, const std::string& home) {
  return FolderForPeople(file.parent_path().string(), home);
}

std::string SavePart(bool saved, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (saved) return "Saved " + name;
  // The name is empty when the document has no file yet, as after a cancelled first save.
  return name.empty() ? "Not saved" : name + " not saved";
}

// The class page and a page for each kind with items.
int PagesOf(const TClassDocument& document) {
  // Begins with the class page, so a document with items in three kinds gives 4.
  int pages = 1;
  for (const auto kind : AllItemKinds)
    if (!document.Items(kind).Empty()) ++pages;
  return pages;
}

std::string PagesPart(const TClassDocument& document, const TExportResult& result,
                      const std::string& home) {
  // Checked first because detail depends on the outcome: after a success it is the class page's
  // path, whose folder is shown below.
  if (!result.Ok()) return "no pages written";
  const int pages = PagesOf(document);
  return "wrote " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + " to " +
         FolderOf(result.detail, home);
}

}  // namespace

std::string SavedStatus(const std::string& path, const std::string& home) {
  return SavePart(true, path) + " in " + FolderOf(path, home);
}

std::string ExportStatus(std::optional<bool> saved, const TClassDocument& document,
                         const TExportResult& result, const std::string& home) {
  // The export checks the document before its Save: refused, it wrote nothing.
  if (!saved) return "Nothing saved, no pages written";
  return SavePart(*saved, document.FileName) + "; " + PagesPart(document, result, home);
}
