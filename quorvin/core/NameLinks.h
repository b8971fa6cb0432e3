#pragma once
// Links by name in the prose of a class document's texts, and the anchors they lead
// to. A prose line may write [[Elapsed]], [[Elapsed|the elapsed time]],
// [[Properties:Interval]] (a kind by its caption) or [[QTimer::start]] (an item of
// another class whose document lies in the same folder); the export writes each as a
// link to the item's name anchor, which stays right when items are reordered.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClassDocument.h"

// The name anchor of every item of a kind, in list order: the item's name (of a name
// that is a declaration, "double Area() const", the function's own name), with each
// byte an id cannot hold written as "." and two hex digits; the second item of one
// name gets "-2", the third "-3".
std::vector<std::string> NameAnchors(const TItemList& items);

// The name a link may give for an item besides its whole name: of a declaration
// ("explicit TRingBuffer(size_t capacity)", "size_t Capacity") the member's own name,
// of an operator the operator and its sign, of a template the name without its
// arguments ("~map<K, T>" is "~map").
std::string ShortName(const std::string& name);

// The names the document's items are linked by, in the order of the lists, each once.
std::vector<std::string> LinkNames(const TClassDocument& document);

// What the export needs of a class document of the folder: its pages, its items'
// names and anchors, its bases.
struct TClassSketch {
  std::string className;
  std::array<std::string, 3> captions;  // by TItemKind
  std::array<std::vector<std::string>, 3> names;
  std::array<std::vector<std::string>, 3> anchors;
  std::vector<std::string> bases;
};

TClassSketch SketchOf(const TClassDocument& document);

// The address of the file at the absolute `path`: "file:///a/b%20c.html".
std::string FileUrl(const std::string& path);

class TFolderClasses;  // LibraryView.h

class TNameLinks {
 public:
  // `pagesFolder` holds the pages being written; `classes` the documents beside.
  // `otherPagesFolder`, when given, holds the other classes' pages instead (a preview
  // writes the document's own pages elsewhere): links to them are absolute file URLs.
  TNameLinks(const TClassDocument& document, std::string pagesFolder, TFolderClasses& classes,
             std::string otherPagesFolder = {});

  const std::string& Anchor(TItemKind kind, int index) const {
    return own_.anchors[static_cast<int>(kind)][static_cast<std::size_t>(index)];
  }

  // `html` with every [[...]] as a link; one that leads nowhere is written as its text
  // and added to `unresolved` as written. `page` is the kind of the page the line goes
  // to, none for the class page.
  std::string Linked(std::string_view html, std::optional<TItemKind> page,
                     std::vector<std::string>& unresolved);

  // The href of another class's page when the page is in its folder.
  std::optional<std::string> ClassPage(const std::string& className) const;

 private:
  std::optional<std::string> Href(std::string_view target, std::optional<TItemKind> page);
  std::optional<std::string> InClass(const TClassSketch& sketch, std::string_view name,
                                     std::optional<TItemKind> kind, bool own,
                                     std::optional<TItemKind> page) const;

  TClassSketch own_;
  // The href of the page `name` of another class.
  std::string OtherPage(const std::string& name) const;

  std::string pagesFolder_;
  std::string otherPagesFolder_;
  TFolderClasses& classes_;
};
