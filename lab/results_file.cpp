#include "results_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>

namespace {

// The temporary file a signal must remove; a plain array, readable in a handler.
char pending_temporary[PATH_MAX];

extern "C" void remove_pending_and_exit(int signal_number) {
  if (pending_temporary[0] != '\0') unlink(pending_temporary);
  _exit(128 + signal_number);
}

// Every signal whose default ends the process, but SIGKILL and SIGSTOP, which
// cannot be caught, and those that report a fault of the program itself.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL};

void remove_on_signals(const std::string& temporary) {
  if (temporary.size() >= sizeof pending_temporary) return;  // never that long: its directory passed PATH_MAX
  std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
  struct sigaction action {};
  action.sa_handler = remove_pending_and_exit;
  sigemptyset(&action.sa_mask);
  for (int signal_number : ending_signals) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    if (old.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);  // nohup's SIGHUP stays ignored
  }
}

void nothing_pending() { pending_temporary[0] = '\0'; }

std::string directory_of(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (the path itself where it is no
// link); relative link targets are taken from the link's own directory. A
// loop is left to stat, which names it.
std::string followed(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) return path;
    const std::string next(target, static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : directory_of(path) + "/" + next;
  }
  return path;
}

// Whether two stats are of one file.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The standard descriptor that `path` is the file of, or -1.
int standard_descriptor_of(const std::string& path) {
  struct stat given {};
  if (stat(path.c_str(), &given) != 0) return -1;
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat standard {};
    if (fstat(fd, &standard) == 0 && same_file(given, standard)) return fd;
  }
  return -1;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ResultsFile::ResultsFile(std::string path) : path_(std::move(path)) {}

ResultsFile::~ResultsFile() { discard(); }

bool ResultsFile::failed(int error) { return failed(std::strerror(error)); }

bool ResultsFile::failed(const std::string& why) {
  std::cerr << "bench-lab: the results could not be written to " << path_ << ": " << why << '\n';
  discard();
  return false;
}

bool ResultsFile::open_directly(const std::string& file) {
  written_ = target_ = file;
  fd_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  return fd_ >= 0 || failed(errno);
}

// The temporary file beside the target, named after it, so that a second run
// asked for the same file finds it locked. A file of that name left by a run
// that was killed is taken over.
bool ResultsFile::open_temporary() {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(name_of(target_)));
  const std::string name = directory_of(target_) + "/.bench-lab-" + hash + ".partial";
  for (int attempt = 0; attempt < 10; ++attempt) {
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return failed(errno);
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd_);
      fd_ = -1;
      if (error == EWOULDBLOCK) {
        return failed("another bench-lab is writing it (" + name + " is locked): run one at a time, or give another file");
      }
      return failed(error);
    }
    // Still the file of that name, not one that a finished run has just renamed into place.
    struct stat locked {}, named {};
    if (fstat(fd_, &locked) == 0 && stat(name.c_str(), &named) == 0 && same_file(locked, named)) {
      written_ = name;
      remove_on_signals(written_);
      return ftruncate(fd_, 0) == 0 || failed(errno);
    }
    close(fd_);
    fd_ = -1;
  }
  return failed("its temporary file kept being replaced");
}

bool ResultsFile::open() {
  if (const int fd = standard_descriptor_of(path_); fd >= 0) {  // the console's own file: written after it
    written_ = target_ = path_;
    fd_ = dup(fd);
    return fd_ >= 0 || failed(errno);
  }
  target_ = followed(path_);
  struct stat old {};
  const bool exists = stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return failed(errno);  // a loop of links, a directory that is not one
  if (exists && S_ISDIR(old.st_mode)) return failed(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return open_directly(target_);  // a device or a pipe
  const long name_max = pathconf(directory_of(target_).c_str(), _PC_NAME_MAX);
  if (name_max > 0 && name_of(target_).size() > static_cast<std::size_t>(name_max)) return failed(ENAMETOOLONG);
  if (target_.size() >= PATH_MAX) return failed(ENAMETOOLONG);
  if (!open_temporary()) return false;
  if (exists) {
    // Where the owner cannot be kept (another user's file), it becomes ours, with its mode.
    [[maybe_unused]] const int owner_kept = fchown(fd_, old.st_uid, old.st_gid);
    fchmod(fd_, old.st_mode & 07777);
  } else {
    const mode_t umask_bits = umask(0);  // the temporary file is made 0600; give the usual mode
    umask(umask_bits);
    fchmod(fd_, 0666 & ~umask_bits);
  }
  return true;
}

bool ResultsFile::commit(const std::string& text) {
  if (!write_all(fd_, text)) return failed(errno);
  if (written_ != target_ && fsync(fd_) != 0) return failed(errno);
  if (written_ != target_ && std::rename(written_.c_str(), target_.c_str()) != 0) return failed(errno);
  const bool renamed = written_ != target_;
  written_.clear();  // in place: nothing to remove any more
  nothing_pending();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && !renamed) return failed(errno);  // the rename's file was synced whole before
  return true;
}

void ResultsFile::discard() {
  if (!written_.empty() && written_ != target_) unlink(written_.c_str());  // before its lock goes
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  nothing_pending();
  written_.clear();
}
