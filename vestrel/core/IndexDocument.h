#pragma once
// Vestrel's document: the page list, the five JavaScript names written into the
// index page, and the index file being edited.

#include <string>

#include "PageList.h"

struct TIndexDocument {
  TIndexDocument() { New(); }

  // The list emptied, the five names back to their defaults, no index file. (The
  // window adds the template question and the "Index" box.)
  void New() {
    Pages.ClearPages();
    IndexVar = "my_indexs";
    LinkVar = "my_link";
    LinkNameVar = "my_linkname";
    LinkToFilesVar = "my_linkfiles";
    FileNamesVar = "my_filenames";
    IndexFileName.clear();
  }

  TPageList Pages;
  std::string IndexVar;
  std::string LinkVar;
  std::string LinkNameVar;
  std::string LinkToFilesVar;
  std::string FileNamesVar;
  // Full path of the index page being edited; empty while the document has no file.
  std::string IndexFileName;
};
