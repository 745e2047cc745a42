#pragma once
// The campus executable started as a player starts it and watched from
// outside: its environment changed as asked, stdin from /dev/null, stdout and
// stderr together in a log file, signals sent to it, and its end awaited for
// a bounded wall time. A process still running when the object goes is
// killed and reaped, so no test leaves one behind.
//
//   CampusProcess game({{"SDL_VIDEODRIVER", "offscreen"}}, {"--headless", "--data-dir", dir}, dir / "campus.log");
//   ASSERT_TRUE(game.waitForOutput("scene loaded", 60));
//   game.send(SIGTERM);
//   const auto status = game.waitForEnd(5);   // a wait status, nothing while it runs
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef CAMPUS_BINARY
#define CAMPUS_BINARY "campus"
#endif

extern char** environ;

namespace game_test {

// One change to the inherited environment: a value, or nothing to unset it.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

class CampusProcess {
 public:
  // `runAs` other than -1 starts it as that user (and its group of the same
  // number); the test must run as root for that.
  CampusProcess(const std::vector<EnvironmentChange>& environment, const std::vector<std::string>& arguments,
                std::filesystem::path log, uid_t runAs = static_cast<uid_t>(-1))
      : log_(std::move(log)) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
      const std::string entry(*v);
      const std::string name = entry.substr(0, entry.find('='));
      bool changed = false;
      for (const EnvironmentChange& c : environment) changed = changed || c.name == name;
      if (!changed) variables.push_back(entry);
    }
    for (const EnvironmentChange& c : environment)
      if (c.value) variables.push_back(c.name + "=" + *c.value);
    std::vector<std::string> words{CAMPUS_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Everything the child needs is ready before the fork: after it, only
    // calls that are safe in a copy of a threaded process.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string logPath = log_.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
      if (runAs != static_cast<uid_t>(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(runAs) != 0 || ::setuid(runAs) != 0))
        ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~CampusProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  CampusProcess(const CampusProcess&) = delete;
  CampusProcess& operator=(const CampusProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // True once the output holds `part`; false when `seconds` of wall time pass
  // or the process ends without it.
  bool waitForOutput(const std::string& part, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (output().find(part) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() >= end || waitForEnd(0)) return output().find(part) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void send(int signal) const {
    if (pid_ > 0 && !status_) ::kill(pid_, signal);
  }

  // The wait status once it has ended, polled for up to `seconds` of wall
  // time; nothing while it still runs.
  std::optional<int> waitForEnd(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!status_ && pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

  std::string output() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// How often `part` occurs in `text`.
inline int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A wait status as a reader wants it in a failure message.
inline std::string describeStatus(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return std::string("ended by signal ") + std::to_string(WTERMSIG(*status));
  return "wait status " + std::to_string(*status);
}

}  // namespace game_test
