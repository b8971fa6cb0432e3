#pragma once
// Runs a piece of a test in a child process, for what ends a process: a signal, a
// file-size limit. The child's own copy of everything is thrown away with it.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Runs `body` in a forked child, which exits with what `body` returns; the raw wait
// status (WIFSIGNALED / WEXITSTATUS), or -1 when no child could be made.
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The id of a process that has ended and been waited for: it no longer runs.
inline pid_t DeadProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

#include <fcntl.h>

#include <functional>
#include <string>
#include <vector>

// Starts `exe` with `args` in `folder`, without waiting: standard input and output
// from and to /dev/null, standard error into the file `errorFile`. `prepare` runs in
// the child before the program replaces it (a limit, a signal disposition). The
// child's id; WaitProgram gives its raw wait status.
inline pid_t StartProgram(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& folder, const std::string& errorFile,
                          const std::function<void()>& prepare = {}) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(folder.c_str()) != 0) _exit(126);
  const int null = open("/dev/null", O_RDWR);
  const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(null, 0);
  dup2(null, 1);
  dup2(err, 2);
  if (prepare) prepare();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

inline int WaitProgram(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}
