#pragma once
// Runs a built program as a script would: in a given folder, with its arguments as
// they are (each one quoted for the shell), no standard input, and its exit status,
// standard output and standard error captured.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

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
