/*
 * Forks the bench with its output redirected, then follows it from the parent until both pipes
 * reach end of file, and reaps it last. One poll loop does everything: it collects the two
 * streams, samples the child's entries under /proc, and counts report lines to decide when to read
 * memory figures or hang up. The child is not reaped before the loop ends, so its pid cannot be
 * reused while sampled.
 */
#include "bench_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

int count_threads(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return 0;
  int threads = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++threads;
  }
  closedir(dir);
  return threads;
}

// Gives 0 when the process shows no such field, which the caller takes as not yet read.
long vm_peak_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmPeak:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

std::string mapped_libraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  // A library is mapped in several segments; the set leaves one sorted entry for each path.
  std::set<std::string> paths;
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
      paths.insert(line.substr(slash));
    }
  }
  std::string joined;
  for (const auto& path : paths) joined += path + "\n";
  return joined;
}

// False means end of file or a real error, and the caller then closes the descriptor; an
// interrupted read counts as still open.
bool read_some(int fd, std::string& into) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
  return got > 0 || (got < 0 && errno == EINTR);
}

}  // namespace

BenchRun run_bench(const BenchOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.stdout_to_dev_full) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, STDOUT_FILENO);
    } else {
      dup2(out_pipe[1], STDOUT_FILENO);
    }
    dup2(err_pipe[1], STDERR_FILENO);
    // A read end left open here would keep the child from ever getting SIGPIPE.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    // Both dispositions survive exec, as does the limit below.
    signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    const rlimit limit{options.address_space, options.address_space};
    setrlimit(RLIMIT_AS, &limit);
    execl(BENCH_PATH, BENCH_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held a write end, end of file would never arrive.
  close(out_pipe[1]);
  close(err_pipe[1]);

  BenchRun run;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    // Sampled at start-up and then several times a second.
    run.max_threads = std::max(run.max_threads, count_threads(pid));
    poll(fds, 2, 100);
    for (pollfd& fd : fds) {
      if (fd.fd >= 0 && (fd.revents & (POLLIN | POLLHUP)) != 0) {
        if (!read_some(fd.fd, fd.fd == out_pipe[0] ? run.out : run.err)) {
          close(fd.fd);
          // poll skips negative descriptors.
          fd.fd = -1;
          --open_fds;
        }
      }
    }
    const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
    if (options.reader_leaves_after_lines > 0 && fds[0].fd >= 0 && lines >= options.reader_leaves_after_lines) {
      close(fds[0].fd);
      fds[0].fd = -1;
      --open_fds;
    }
    // Block A takes six lines: an empty one, header, one value and three rates.
    if (run.vm_peak_kib == 0 && lines >= 6) {
      run.vm_peak_kib = vm_peak_kib(pid);
      run.libraries = mapped_libraries(pid);
    }
  }
  waitpid(pid, &run.wait_status, 0);
  return run;
}
