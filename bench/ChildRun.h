#pragma once
// A command of a bench run as a child process, timed as a whole: wall time, CPU time and
// peak memory, its output to /dev/null.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct TChildRun {
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user and system time: less disturbed by a busy machine
  long peakKilobytes = 0;
  int status = -1;
};

// Runs `args`; `inChild`, when given, runs in the child before the command starts (to
// pin it to some CPUs, say).
inline TChildRun RunChild(const std::vector<std::string>& args,
                          const std::function<void()>& inChild = {}) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);  // the child must not print what is still buffered here
  const pid_t pid = fork();
  if (pid == 0) {
    if (inChild) inChild();
    std::freopen("/dev/null", "w", stdout);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  TChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peakKilobytes = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
