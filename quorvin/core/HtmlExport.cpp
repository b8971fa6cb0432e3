#include "HtmlExport.h"

void ExportHtml(const TClassDocument&, const std::string&, Prompter&) {}
