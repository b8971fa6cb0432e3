/*
 * Leads the user through importing a class from a C++ header: choose the file, give the compiler
 * settings, read, choose a class, confirm. Each step can end the import, and the document is
 * replaced just once, at the very end, so a cancelled or failed import leaves it as it was. The
 * header is read on a second thread while the window's event loop keeps running. Flags left out
 * and files that cannot be read are gathered along the way and told in the final question.
 */
#include "HeaderImportWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QUrl>
#include <atomic>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "ClassChoice.h"
#include "ImportMerge.h"
#include "ImportWording.h"
#include "LibraryInterface.h"
#include "Messages.h"
#include "NamedWidget.h"
#include "RememberedSettings.h"

namespace fs = std::filesystem;

namespace {

// The size is passed along so that a zero byte inside the text does not cut it short.
QString FromBytes(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

// The summary's second part: the items no longer in the header, the limit, the notes,
// the flags left out and the files they name that cannot be read.
std::string Details(const TMergeOutcome& outcome, const THeaderRead& read,
                    const std::vector<std::string>& dropped,
                    const std::vector<TUnreadableFile>& unreadable) {
  std::string details;
  // Puts the line break before each line but the first, so the text neither starts nor ends with
  // an empty line and stays empty when there is nothing to tell.
  const auto add = [&details](const std::string& line) {
    details += (details.empty() ? "" : "\n") + line;
  };
  if (!outcome.gone.empty()) add(GoneMessage(outcome.gone));
  if (outcome.limitReached) add(ItemLimitMessage());
  for (const auto& note : read.reply.read.notes) add(ParseNoteMessage(note));
  if (!read.reply.read.specializations.empty())
    add(SpecializationsMessage(read.reply.read.specializations));
  if (!dropped.empty()) add(DroppedFlagsMessage(dropped));
  for (const auto& file : unreadable) add(UnreadableIncludeMessage(file));
  return details;
}

// Where the flags for the headers of `folder` are remembered.
QString FlagsKey(const std::string& folder, const char* field) {
  // Percent encoding also turns the slashes of the folder into %2F, so /usr/include becomes the
  // single part %2Fusr%2Finclude and does not split the key into further groups.
  return QStringLiteral("HeaderImport/") +
         QString::fromLatin1(QUrl::toPercentEncoding(FromBytes(folder))) + QLatin1Char('/') +
         QLatin1String(field);
}

// The words of `text`, split at blanks and line ends.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The options the dialog's fields give, paths made absolute from the header's folder;
// the compiler flags left out and the files they name that cannot be read are added
// to `left`. Nothing when the flags line cannot be split.
std::optional<TImportOptions> OptionsOf(const THeaderImportFlags& given, const std::string& folder,
                                        TAllowedFlags& left) {
  TImportOptions options;
  std::istringstream lines(given.includes);
  // A relative line is taken from the header's folder, while an absolute one replaces it: from
  // /a/b, "../inc" gives /a/inc and "/opt/inc" stays. Lines of blanks are skipped, since they
  // would otherwise add a path made of blanks.
  for (std::string line; std::getline(lines, line);)
    if (line.find_first_not_of(" \t") != std::string::npos)
      options.includes.push_back((fs::path(folder) / line).lexically_normal().string());
  options.defines = Words(given.defines);
  const auto words = SplitFlags(given.flags);
  // Returns before `left` is touched, so the caller can report the flags line without looking at
  // it.
  if (!words) return std::nullopt;
  auto allowed = AllowedFlags(*words, folder);
  options.flags = std::move(allowed.kept);
  left.dropped = std::move(allowed.dropped);
  left.unreadable = std::move(allowed.unreadable);
  return options;
}

// The classes to choose from: each qualified name once; their places in `classes`.
std::vector<std::size_t> Distinct(const std::vector<TImportedClass>& classes) {
  std::vector<std::size_t> listed;
  std::set<std::string> seen;
  // The first class of a name is the one kept: for the names A, B, A the result is 0 and 1.
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (seen.insert(classes[i].QualifiedName()).second) listed.push_back(i);
  return listed;
}

}  // namespace

std::string THeaderImportWindow::StartFolder(const TClassDocument& document) const {
  // HeaderFile is looked up beside the document's own file: with /docs/a.ini and "shapes.h", the
  // dialog starts in /docs if /docs/shapes.h exists. Without a FileName the path would be relative
  // to the current folder, so it is not used then. The error_code form makes a path that cannot be
  // examined count as no file instead of throwing.
  if (!document.HeaderFile.empty()) {
    const fs::path named = fs::path(document.FileName).parent_path() / document.HeaderFile;
    std::error_code ec;
    if (!document.FileName.empty() && fs::is_regular_file(named, ec))
      return named.parent_path().string();
  }
  return lastFolder_;
}

bool THeaderImportWindow::Run(TClassDocument& document) {
  TFileDialogRequest request;
  request.filters = {{"C++ headers", {"*.h", "*.hpp", "*.hh", "*.hxx"}}, {"All files", {"*"}}};
  request.folder = StartFolder(document);
  const auto header = prompter_.AskFile(request);
  if (!header) return false;
  const std::string folder = fs::path(*header).parent_path().string();
  // Remembered as soon as a header is chosen, so the next import can start here even if this one
  // is cancelled later.
  lastFolder_ = folder;

  const auto given = AskFlags(folder);
  if (!given) return false;
  // Filled first by OptionsOf and later joined by what the reader itself reports.
  TAllowedFlags left;
  const auto options = OptionsOf(*given, folder, left);
  if (!options) {
    prompter_.Error(UnclosedQuoteMessage(given->flags));
    return false;
  }
  const auto read = Read(*header, *options);
  // Nothing to read means the user cancelled or no answer came; the import ends without a message.
  if (!read) return false;
  const auto& result = read->reply.read;
  // A read that was stopped is told before its reply is looked at. The default TReadLimits are the
  // ones Read passes to the reader, so the reason given fits the limits that applied.
  if (read->stop != TReadStop::None) {
    prompter_.Error(ImportFailedMessage(*header, ReadStopReason(read->stop, TReadLimits{})));
    return false;
  }
  if (result.failure != THeaderFailure::None) {
    prompter_.Error(ImportFailedMessage(*header, HeaderFailureReason(result)));
    return false;
  }
  // Needed before the choice below, which works on a list with at least one class. The first note,
  // if there is one, goes along as the detail.
  if (result.classes.empty()) {
    prompter_.Error(NoClassMessage(*header, result),
                    result.notes.empty() ? std::string() : result.notes.front());
    return false;
  }
  const auto chosen = ChooseClass(result.classes, PreselectedClass(result.classes, document));
  if (!chosen) return false;
  const TImportedClass& imported = result.classes[*chosen];
  // Asks just when the document already has another class. The plain name is compared, so a
  // document for TCircle takes geo::TCircle without a question, while the question itself shows
  // the qualified name.
  if (!document.Class.empty() && document.Class != imported.name &&
      !prompter_.Question(OtherClassQuestion(document.Class, imported.QualifiedName())))
    return false;

  // Joins the flags left out before the read with those the reader left out, so the summary lists
  // both together; the unreadable files are treated alike.
  auto& dropped = left.dropped;
  dropped.insert(dropped.end(), read->reply.dropped.begin(), read->reply.dropped.end());
  auto& unreadable = left.unreadable;
  unreadable.insert(unreadable.end(), read->reply.unreadable.begin(), read->reply.unreadable.end());
  // The merge works on a copy, because its outcome is needed for the question and the user may
  // still say no.
  TClassDocument merged = document;
  const TMergeOutcome outcome = MergeImport(merged, imported);
  if (!Confirm(ImportSummary(outcome), Details(outcome, *read, dropped, unreadable))) return false;
  document = std::move(merged);
  return true;
}

// Shows the fields filled with what was last accepted for this folder, and returns nothing when
// cancelled. The dialog lives on the stack and owns its widgets, so their texts are copied out
// before the return.
std::optional<THeaderImportFlags> THeaderImportWindow::AskFlags(const std::string& folder) {
  QDialog dialog(parent_);
  Named(&dialog, "ImportFlags");
  dialog.setWindowTitle(QStringLiteral("Import from header"));
  auto* form = new QFormLayout(&dialog);
  auto* includes = Named(new QPlainTextEdit(RememberedValue(FlagsKey(folder, "includes")), &dialog),
                         "IncludeFolders");
  // Tab moves on to the next field; otherwise it would put a tab character into a folder's path.
  includes->setTabChangesFocus(true);
  auto* defines =
      Named(new QLineEdit(RememberedValue(FlagsKey(folder, "defines")), &dialog), "Defines");
  auto* flags =
      Named(new QLineEdit(RememberedValue(FlagsKey(folder, "flags")), &dialog), "CompilerFlags");
  flags->setPlaceholderText(
      QStringLiteral("as wx-config --cxxflags or pkg-config --cflags prints them"));
  form->addRow(QStringLiteral("&Include folders (one a line):"), includes);
  form->addRow(QStringLiteral("&Defines (NAME or NAME=VALUE):"), defines);
  form->addRow(QStringLiteral("Compiler &flags:"), flags);
  auto* buttons =
      Named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog),
            "ImportFlagsButtons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Stored just after OK, so edits in a cancelled dialog do not replace the remembered values.
  Remember(FlagsKey(folder, "includes"), includes->toPlainText());
  Remember(FlagsKey(folder, "defines"), defines->text());
  Remember(FlagsKey(folder, "flags"), flags->text());
  return THeaderImportFlags{ToBytes(includes->toPlainText()), ToBytes(defines->text()),
                            ToBytes(flags->text())};
}

// Starts the reader on its own thread and waits in a local event loop, so that painting and the
// Cancel button go on working. Gives nothing when the read was cancelled or brought no header
// back.
std::optional<THeaderRead> THeaderImportWindow::Read(const std::string& header,
                                                     const TImportOptions& options) {
  const TBusyCursor busy(prompter_);
  // A range of 0 to 0 gives a moving bar without a percentage, as the length of the read is not
  // known.
  QProgressDialog progress(
      QStringLiteral("Reading %1 ...").arg(FromBytes(fs::path(header).filename().string())),
      QStringLiteral("Cancel"), 0, 0, parent_);
  Named(&progress, "ImportProgress");
  progress.setWindowModality(Qt::WindowModal);
  // In milliseconds: a read that ends sooner does not flash a dialog.
  progress.setMinimumDuration(300);
  // Shared by both threads and therefore atomic. `run` is not, and may be looked at by this thread
  // only after the join.
  std::atomic<bool> cancel = false;
  std::atomic<bool> done = false;
  TReadRun run;
  QEventLoop loop;
  // Cancel just sets the flag; the loop goes on until the reader has noticed it and ended.
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&cancel] { cancel = true; });
  // The read runs beside the window, which stays responsive; the loop ends when it ends.
  std::thread reader([&] {
    run = ReadHeaders(HeaderReaderPath(), {{header}, options}, TReadLimits{}, {}, &cancel);
    done = true;
    // Queued, because the loop belongs to the window's thread. A quit posted before exec has begun
    // waits in the event queue and ends the loop once it runs, so it is not lost.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // If the read has already ended there is nothing to wait for.
  if (!done) loop.exec();
  // The thread holds references to locals of this function, so it must have ended before any of
  // them goes away.
  reader.join();
  // One header was asked for, so the first entry is its answer.
  if (run.cancelled || run.headers.empty()) return std::nullopt;
  return std::move(run.headers.front());
}

std::optional<std::size_t> THeaderImportWindow::ChooseClass(
    const std::vector<TImportedClass>& classes, std::size_t preselected) {
  const auto listed = Distinct(classes);
  // A single name leaves nothing to choose, even if the header listed it more than once.
  if (listed.size() == 1) return listed.front();
  TChoiceRequest request{.title = "Import from header",
                         .text = "The header defines several classes. Import:",
                         .showHidden = "Show &internal classes"};
  for (const std::size_t i : listed) {
    // Compared by name, since the preselected place may be a repeat that is not listed: for A, B,
    // A with 2 preselected, the option for place 0 is marked. The size before push_back is the
    // index the new option will get.
    if (classes[i].QualifiedName() == classes[preselected].QualifiedName())
      request.preselected = request.options.size();
    request.options.push_back({classes[i].QualifiedName(), IsInternalClass(classes[i])});
  }
  const auto chosen = prompter_.Choose(request);
  if (!chosen) return std::nullopt;
  // The answer counts the options, not the classes, so it is translated back: with places 0 and 2
  // listed, answer 1 means class 2.
  return listed[*chosen];
}

// Without details the summary stands alone, with no empty lines after it.
bool THeaderImportWindow::Confirm(const std::string& summary, const std::string& details) {
  return prompter_.Question(details.empty() ? summary : summary + "\n\n" + details);
}
