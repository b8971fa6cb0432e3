// The export of a maximal class document: 512 items of each kind, 20 text lines of
// about 80 bytes each, through a template whose rule block has the three escapes,
// 90 C++ keywords and 25 operators. Reports the time per export and the bytes of
// pages written per second; the peak resident size shows that memory follows the
// document, not the pages.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HtmlExport.h"
#include "TempFolder.h"

namespace {

// Builds a template and a document in memory, then times ExportHtml on them in a temporary folder.
// BenchmarkTemplate joins the two word tables below into one rule block, and MaximalDocument gives
// every item the same kItemText, so the work grows with the item count alone. The benchmark does
// this setup before its timed loop and measures the pages and the peak memory after it, so neither
// counts towards the export time.
const char* const Keywords[] = {"alignas",      "alignof",
                                "asm",          "auto",
                                "bool",         "break",
                                "case",         "catch",
                                "char",         "char8_t",
                                "char16_t",     "char32_t",
                                "class",        "co_await",
                                "co_return",    "co_yield",
                                "concept",      "const",
                                "const_cast",   "consteval",
                                "constexpr",    "constinit",
                                "continue",     "decltype",
                                "default",      "delete",
                                "do",           "double",
                                "dynamic_cast", "else",
                                "enum",         "explicit",
                                "export",       "extern",
                                "false",        "final",
                                "float",        "for",
                                "friend",       "goto",
                                "if",           "import",
                                "inline",       "int",
                                "long",         "module",
                                "mutable",      "namespace",
                                "new",          "noexcept",
                                "nullptr",      "operator",
                                "override",     "private",
                                "protected",    "public",
                                "register",     "reinterpret_cast",
                                "requires",     "return",
                                "short",        "signed",
                                "size_t",       "sizeof",
                                "static",       "static_assert",
                                "static_cast",  "std",
                                "struct",       "switch",
                                "template",     "this",
                                "thread_local", "throw",
                                "true",         "try",
                                "typedef",      "typeid",
                                "typename",     "union",
                                "unsigned",     "using",
                                "virtual",      "void",
                                "volatile",     "wchar_t",
                                "while",        "uint32_t",
                                "int64_t",      "uint8_t"};
// The array takes its length from its initialisers, so adding or dropping a word stops the build
// until this number is changed with it.
static_assert(std::size(Keywords) == 90);

// The operators stand in their HTML-escaped form, "-&gt;" for "->", since they are copied
// unchanged into an HTML template. Each two-character operator comes before the single one it
// begins with, as "==" before "=" and "%=" before "%".
const char* const Operators[] = {"::", "-&gt;",    "==",       "!=", "&lt;=", "&gt;=", "&amp;&amp;",
                                 "||", "&lt;&lt;", "&gt;&gt;", "++", "--",    "+=",    "-=",
                                 "*=", "/=",       "%=",       "|=", "^=",    "?",     "!",
                                 "~",  "%",        "^",        "="};
static_assert(std::size(Operators) == 25);

// Lays out the rule block in a fixed order, one entry per line: the three escapes between HERE and
// ENDHERE, then the keywords, the comment delimiters and the operators, each of these lists closed
// by its own HEREEND marker. A list moved past its marker would land in another section.
std::string BenchmarkTemplate() {
  std::string text =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Class reference</title>"
      "</head><body>\n<!-- the generated part -->\n{{..HERE..}}\n&{=}&amp;\n<{=}&lt;\n>{=}&gt;\n"
      "{{..ENDHERE..}}\n";
  // The std::string is needed because two C strings cannot be joined with +.
  for (const char* word : Keywords) text += std::string(word) + "\n";
  text += "{{..HEREENDBOLD..}}\nafter=//\nbetweenstart=/*\nbetweenend=*/\n{{..HEREENDBITALIC..}}\n";
  for (const char* op : Operators) text += std::string(op) + "\n";
  return text + "{{..HEREENDOPERATORS..}}\n</body></html>\n";
}

// Twenty lines of about 80 bytes: code, "//" comments, a "/* */" block and an HTML line.
const std::vector<std::string> kItemText = {
    "<HTML><P>Returns the element at <I>index</I>; the index is checked first.</P>",
    "template <typename T> const T& TVector<T>::At(size_t index) const noexcept(false)",
    "{",
    "    if (index >= count_) throw std::out_of_range(\"index\");  // checked access",
    "    return data_[index];  // never null: data_ holds count_ elements or more",
    "}",
    "/* Complexity: constant. The reference stays valid until the vector grows",
    "   or the element is removed; a Reserve() beforehand keeps it valid. */",
    "for (size_t i = 0; i < v.Count() && !done; ++i) total += v.At(i) * weight[i];",
    "auto it = std::find_if(v.begin(), v.end(), [&](const T& x) { return x == key; });",
    "if (it != v.end() && (*it)->Owner() == this) { result |= 0x04; flags ^= mask; }",
    "static_assert(sizeof(T) <= 64, \"elements larger than a cache line are slow\");",
    "const bool shifted = (bits << 3) >= limit || (bits >> 2) <= floor;  // range test",
    "unsigned long long hash = seed; hash ^= value + 0x9e3779b9 + (hash << 6);",
    "    std::unique_ptr<TNode> node = std::make_unique<TNode>(key, value);",
    "    node->next = std::move(head_); head_ = std::move(node); ++size_;",
    "switch (state) { case kIdle: return false; default: break; }  // no fall-through",
    "while (--remaining > 0 && queue.Pop(item)) Process(item, remaining % batch);",
    "virtual void OnChange(const TEvent& e) override { listeners_.Notify(e); }",
    "// See also: Reserve(), Count(), Capacity() and the iterators begin(), end().",
};

// Fills a fresh document with `items` items of every kind; 0 leaves the lists as they were
// created. With 512 items, each kind holds captions Item0 to Item511 and 512 * 20 = 10240 lines of
// text.
TClassDocument MaximalDocument(int items) {
  TClassDocument document;
  document.HeaderFile = "vector.h";
  document.Library = "corelib";
  document.PlaceInLibrary = "Containers";
  document.Class = "TVector";
  document.Introduce = kItemText;
  for (const auto kind : AllItemKinds) {
    // Must be a reference, so that the items go into the document and not into a copy of the list.
    TItemList& list = document.Items(kind);
    for (int i = 0; i < items; ++i) {
      list.AddItem("const T& Item" + std::to_string(i) + "(size_t index) const noexcept");
      // Relies on the list having started empty: the item just added is then number i.
      list.SetItemText(i, kItemText);
    }
  }
  return document;
}

// The peak resident size of the process so far, in kB.
double PeakKilobytes() {
  // Zeroed first, so a failing getrusage gives 0 and not a random value.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// Adds up the .html files directly in `folder` without descending into subfolders. That keeps out
// the template, which is an .html file too but is written under template/.
std::uintmax_t BytesIn(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".html") bytes += entry.file_size();
  return bytes;
}

void BM_ExportMaximalDocument(benchmark::State& state) {
  TTempFolder folder;
  const std::string templatePath = folder.Write("template/cpp.html", BenchmarkTemplate());
  TClassDocument document = MaximalDocument(static_cast<int>(state.range(0)));
  document.FileName = folder.File("TVector.ini");
  // Read after the document is built, so its memory is not charged to the export. The peak belongs
  // to the whole process and never falls, so the growth is only what rises above every earlier run
  // as well.
  const double peakBefore = PeakKilobytes();
  // Declared outside the loop so that the last export's outcome can still be tested after it.
  TExportResult result;
  for (auto _ : state) result = ExportHtml(document, templatePath);
  // This marks the run as failed but does not return; the lines below still run.
  if (!result.Ok()) state.SkipWithError(result.detail.c_str());
  const auto bytes = BytesIn(folder.Path());
  // Every pass exports the same document to the same place, so the folder is taken to hold one
  // export's pages: 10 passes of 3,000,000 bytes count as 30,000,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["page_bytes"] = static_cast<double>(bytes);
  // What the export adds to the peak once the document is in memory.
  state.counters["export_peak_growth_kB"] = PeakKilobytes() - peakBefore;
  state.counters["peak_rss_kB"] = PeakKilobytes();
}
// The two sizes are a factor of eight apart, which shows how time and memory grow with the
// document.
BENCHMARK(BM_ExportMaximalDocument)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
