#include "HtmlExport.h"

void ExportHtml(TClassDocument&, const std::string&, Prompter&, const TSaveFirst&) {}
