#pragma once
// Runs a batch mode as a script would, with its exit status, standard output and
// standard error captured: in this process through the program's RunBatch, or as
// the built program in a given folder, with its arguments as they are (each one
// quoted for the shell) and no standard input.

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "TempFolder.h"

struct TProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline TProgramRun RunProgram(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& folder) {
  const TTempFolder capture;  // outside `folder`, so the run sees only its own files
  const std::string out = capture.File("out.txt");
  const std::string err = capture.File("err.txt");
  std::string command = "cd " + ShellQuoted(folder) + " && " + ShellQuoted(exe);
  for (const auto& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TTempFolder::Read(out), TTempFolder::Read(err)};
}

// Parses `args` with `syntax` and hands them to `runBatch` (a program's RunBatch), as
// main() does for a command line that does not start the window.
template <typename TRunBatch>
TProgramRun RunInProcess(TRunBatch runBatch, const TProgramSyntax& syntax,
                         const std::vector<std::string>& args, const std::string& programFolder) {
  std::ostringstream out, err;
  const int status = runBatch(ParseCommandLine(syntax, args), programFolder, out, err);
  return {status, out.str(), err.str()};
}
