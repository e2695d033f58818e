#include "results/results_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>

#include "model/console_text.h"
#include "model/exit_status.h"

namespace {

// The temporary file a signal must remove, by its name in its folder's
// descriptor (the folder may have moved); plain data, readable in a handler.
char pending_temporary[NAME_MAX + 1];
int pending_folder = -1;

void remove_pending() {
  if (pending_temporary[0] != '\0') unlinkat(pending_folder, pending_temporary, 0);
}

extern "C" void remove_pending_and_exit(int signal_number) {
  remove_pending();
  _exit(exit_signal + signal_number);
}

// A fault of the program itself: the temporary file goes, then the signal's
// own action (a core dump, say) ends the process as it would have.
extern "C" void remove_pending_and_fault(int signal_number) {
  remove_pending();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Every signal whose default ends the process, but SIGKILL and SIGSTOP, which
// cannot be caught, SIGXFSZ, which is ignored so that a write past the
// file-size limit fails with EFBIG and is named, and the faults below.
constexpr int ending_signals[] = {SIGHUP, SIGINT,  SIGQUIT,   SIGTERM, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF, SIGPOLL, SIGXCPU};
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS};

void handle_unless_ignored(int signal_number, void (*handler)(int), int flags) {
  struct sigaction old {};
  sigaction(signal_number, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // nohup's SIGHUP stays ignored
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void remove_on_signals(int folder, const std::string& temporary) {
  if (temporary.size() >= sizeof pending_temporary) return;  // never that long: a name of 36 characters
  pending_folder = folder;
  std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
  // A stack of its own, so that an overflowed stack still removes the file.
  static char fault_stack[64 * 1024];
  stack_t alternate{};
  alternate.ss_sp = fault_stack;
  alternate.ss_size = sizeof fault_stack;
  sigaltstack(&alternate, nullptr);
  for (int signal_number : ending_signals) handle_unless_ignored(signal_number, remove_pending_and_exit, 0);
  for (int signal_number : fault_signals) handle_unless_ignored(signal_number, remove_pending_and_fault, SA_ONSTACK);
  signal(SIGXFSZ, SIG_IGN);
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

std::string user_named(uid_t uid) {
  if (const passwd* entry = getpwuid(uid)) return "user " + std::string(entry->pw_name);
  return "user " + std::to_string(uid);
}

std::string kind_of(mode_t mode) {
  if (S_ISREG(mode)) return "file";
  if (S_ISDIR(mode)) return "directory";
  if (S_ISLNK(mode)) return "symbolic link";
  if (S_ISFIFO(mode)) return "named pipe";
  if (S_ISSOCK(mode)) return "socket";
  return "device";
}

// A directory where anyone may create files and only their owners remove
// them (/tmp): another user's entries there are not ours to follow or write.
bool shared(const struct stat& directory) {
  return (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
}

// Whether an entry owned by `owner` in `directory` may be trusted, as Linux's
// fs.protected_symlinks, protected_fifos and protected_regular decide.
bool trusted_in(const struct stat& directory, uid_t owner) {
  return !shared(directory) || owner == geteuid() || owner == directory.st_uid;
}

// Whether two stats are of one file.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The standard descriptor whose file `found` is, or -1.
int standard_descriptor_of(const struct stat& found) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat standard {};
    if (fstat(fd, &standard) == 0 && same_file(found, standard)) return fd;
  }
  return -1;
}

// The descriptor that a link in a process's descriptor folder (/proc/self/fd,
// and so /dev/fd and /dev/stdout) stands for, and whether it is this
// process's; -1 where the link is an ordinary one.
int descriptor_link(const std::string& link, bool& own) {
  char resolved[PATH_MAX];
  if (realpath(directory_of(link).c_str(), resolved) == nullptr) return -1;
  const std::string directory = resolved;
  const std::string own_folder = "/proc/" + std::to_string(getpid()) + "/fd";
  own = directory == own_folder;
  const bool descriptors = own || (directory.rfind("/proc/", 0) == 0 && directory.size() > 9 &&
                                   directory.compare(directory.size() - 3, 3, "/fd") == 0);
  const std::string name = name_of(link);
  if (!descriptors || name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(name.c_str());
}

const char* standard_stream(int fd) {
  return fd == STDIN_FILENO ? "standard input" : fd == STDOUT_FILENO ? "standard output" : "standard error";
}

// A descriptor opened O_NONBLOCK (not to wait at open) made to block again for the writes.
bool blocking(int fd) { return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0; }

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

ResultsFile::ResultsFile(std::string path, std::vector<int> closed_at_start)
    : path_(std::move(path)), closed_at_start_(std::move(closed_at_start)) {}

ResultsFile::~ResultsFile() {
  discard();
  if (folder_fd_ >= 0) close(folder_fd_);
}

bool ResultsFile::failed(int error) {
  if (error == EFBIG) return failed("the file-size limit (ulimit -f) is too low for the results");
  return failed(std::strerror(error));
}

bool ResultsFile::failed(const std::string& why) {
  std::cerr << "bench-lab: " << console_text("the results could not be written to " + path_ + ": " + why) << '\n';
  discard();
  return false;
}

// target_: the file the chain of links from the path ends at (the path itself
// where it is no link), each link checked before it is followed. Relative
// link targets are taken from the link's own directory. A link to a
// descriptor (/dev/stdout, /proc/self/fd/N) ends the chain, unless it stands
// for a regular file that its text names.
bool ResultsFile::resolve_links() {
  std::string path = path_;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      target_ = path;
      return true;  // what is not there, or is no link, open() looks at
    }
    const std::string directory = directory_of(path);
    struct stat folder {};
    if (stat(directory.c_str(), &folder) != 0) return failed(errno);
    if (!trusted_in(folder, link.st_uid)) {
      return failed(path + " is a symbolic link of " + user_named(link.st_uid) + " in the shared directory " +
                    directory + ", which bench-lab does not follow: remove it, or give another file");
    }
    char text[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), text, sizeof text - 1);
    if (length <= 0) return failed(errno);
    const std::string next(text, static_cast<std::size_t>(length));
    bool own = false;
    if (const int fd = descriptor_link(path, own); fd >= 0) {
      if (own && std::find(closed_at_start_.begin(), closed_at_start_.end(), fd) != closed_at_start_.end()) {
        return failed(std::string(standard_stream(fd)) + " was closed when bench-lab started: the results would be lost");
      }
      struct stat named {}, behind {};
      const bool regular_named = next.front() == '/' && stat(next.c_str(), &named) == 0 &&
                                 stat(path.c_str(), &behind) == 0 && S_ISREG(behind.st_mode) &&
                                 same_file(named, behind);
      if (!regular_named) {
        target_ = path;
        return true;
      }
    }
    path = next.front() == '/' ? next : directory + "/" + next;
  }
  return failed(ELOOP);
}

bool ResultsFile::open_directly(const struct stat& found) {
  written_ = target_;
  if (!S_ISFIFO(found.st_mode)) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return fd_ >= 0 || failed(errno);
  }
  // A pipe: written only with a reader there, so that nothing waits on one before the run.
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0 && errno == ENXIO) return failed("it is a named pipe that no process reads: start its reader first");
  if (fd_ < 0) return failed(errno);
  return blocking(fd_) || failed(errno);
}

// A file of the temporary file's name that was there already: a run that was
// killed left it, or another run is writing it (it is locked then). Only our
// own regular file with one link is taken over; fd_ stays -1 where the name
// went away meanwhile.
bool ResultsFile::take_over(const std::string& name) {
  const int fd = openat(folder_fd_, partial_name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat found {};
  if (fd < 0 && errno == ENOENT) return true;
  const bool known =
      fd >= 0 ? fstat(fd, &found) == 0 : fstatat(folder_fd_, partial_name_.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0;
  if (known && S_ISREG(found.st_mode) && found.st_uid == geteuid() && (found.st_mode & 0777) == kept_mode) {
    if (fd >= 0) close(fd);
    return failed("its temporary file " + name + " holds the complete results of an earlier run, which could not "
                  "be renamed into place: move them where they belong, or give another file");
  }
  if (fd >= 0 && known && S_ISREG(found.st_mode) && found.st_uid == geteuid() && found.st_nlink == 1) {
    fd_ = fd;
    return (blocking(fd_) && fchmod(fd_, 0600) == 0) || failed(errno);
  }
  if (fd >= 0) close(fd);
  if (!known) return failed(errno);
  std::string what = "a " + kind_of(found.st_mode) + " of " + user_named(found.st_uid);
  if (S_ISREG(found.st_mode) && found.st_nlink > 1) what += " with " + std::to_string(found.st_nlink) + " links";
  return failed("its temporary file " + name + " is in the way, " + what +
                "; bench-lab takes over only its own regular file there: remove " + name + ", or give another file");
}

// The temporary file beside the target, named after it, so that a second run
// asked for the same file finds it locked.
bool ResultsFile::open_temporary() {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(name_of(target_)));
  partial_name_ = std::string(".bench-lab-") + hash + ".partial";
  const std::string name = directory_of(target_) + "/" + partial_name_;
  for (int attempt = 0; attempt < 10; ++attempt) {
    fd_ = openat(folder_fd_, partial_name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                 0600);
    if (fd_ < 0 && errno != EEXIST) return failed(errno);
    if (fd_ < 0 && !take_over(name)) return false;
    if (fd_ < 0) continue;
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
    if (fstat(fd_, &locked) == 0 && fstatat(folder_fd_, partial_name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_file(locked, named)) {
      written_ = name;
      remove_on_signals(folder_fd_, partial_name_);
      return ftruncate(fd_, 0) == 0 || failed(errno);
    }
    close(fd_);
    fd_ = -1;
  }
  return failed("its temporary file kept being replaced");
}

bool ResultsFile::open() {
  if (!resolve_links()) return false;
  struct stat found {};
  const bool exists = stat(target_.c_str(), &found) == 0;
  if (!exists && errno != ENOENT) return failed(errno);  // a directory that is not one
  if (const int standard = exists ? standard_descriptor_of(found) : -1; standard >= 0) {
    written_ = target_;  // the console's own file: written after it
    fd_ = dup(standard);
    return fd_ >= 0 || failed(errno);
  }
  if (exists && S_ISDIR(found.st_mode)) return failed(EISDIR);
  struct stat input {};
  if (exists && (S_ISFIFO(found.st_mode) || S_ISSOCK(found.st_mode)) && fstat(STDIN_FILENO, &input) == 0 &&
      same_file(found, input)) {  // the pipe it reads: written, the results would be lost, or wait on a full pipe
    return failed("it is bench-lab's standard input, which would take the results and lose them: give a file");
  }
  const std::string directory = directory_of(target_);
  struct stat folder {};
  if (stat(directory.c_str(), &folder) != 0) return failed(errno);
  if (exists && !trusted_in(folder, found.st_uid)) {
    return failed(target_ + " is a " + kind_of(found.st_mode) + " of " + user_named(found.st_uid) +
                  " in the shared directory " + directory +
                  ", which bench-lab does not write: remove it, or give another file");
  }
  if (exists && !S_ISREG(found.st_mode)) return open_directly(found);  // a device or a pipe
  if (exists && (folder.st_mode & S_ISVTX) != 0 && geteuid() != 0 && found.st_uid != geteuid() &&
      folder.st_uid != geteuid()) {
    return failed(target_ + " belongs to " + user_named(found.st_uid) + " and " + directory +
                  " is sticky: it could not be replaced");
  }
  const long name_max = pathconf(directory.c_str(), _PC_NAME_MAX);
  if (name_max > 0 && name_of(target_).size() > static_cast<std::size_t>(name_max)) return failed(ENAMETOOLONG);
  if (target_.size() >= PATH_MAX) return failed(ENAMETOOLONG);
  // The folder held by its descriptor: a folder moved during the run still receives the file.
  folder_fd_ = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) return failed(errno);
  replaces_ = exists;
  old_ = found;
  return open_temporary();
}

bool ResultsFile::commit(const std::string& text) {
  if (!write_all(fd_, text)) return failed(errno);
  const bool renamed = written_ != target_;
  if (renamed) {
    if (fsync(fd_) != 0) return failed(errno);
    if (replaces_) {
      // Where the owner cannot be kept (another user's file), it becomes ours, with its mode.
      [[maybe_unused]] const int owner_kept = fchown(fd_, old_.st_uid, old_.st_gid);
      fchmod(fd_, old_.st_mode & 0777);
    } else {
      const mode_t umask_bits = umask(0);  // the usual mode of a new file, now that it is whole
      umask(umask_bits);
      fchmod(fd_, 0666 & ~umask_bits);
    }
    if (renameat(folder_fd_, partial_name_.c_str(), folder_fd_, name_of(target_).c_str()) != 0) return keep(errno);
  }
  written_.clear();  // in place: nothing to remove any more
  nothing_pending();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && !renamed) return failed(errno);  // the rename's file was synced whole before
  return true;
}

// The final rename failed: the complete results stay, under a visible name
// beside the target where the folder takes one, or else under the temporary
// name, read-only, so that no later run takes them over.
bool ResultsFile::keep(int error) {
  std::string kept = written_;
  for (int attempt = 1; attempt <= 9; ++attempt) {
    const std::string name = name_of(target_) + ".kept" + (attempt > 1 ? "-" + std::to_string(attempt) : "");
    if (renameat2(folder_fd_, partial_name_.c_str(), folder_fd_, name.c_str(), RENAME_NOREPLACE) == 0) {
      kept = directory_of(target_) + "/" + name;
      break;
    }
    if (errno != EEXIST) break;
  }
  if (kept == written_) fchmod(fd_, kept_mode);
  std::cerr << "bench-lab: "
            << console_text("the results could not be renamed into place as " + target_ + ": " +
                            std::strerror(error) + "; they are kept whole in " + kept)
            << '\n';
  written_.clear();  // nothing to remove
  discard();
  return false;
}

bool ResultsFile::room_for(std::size_t bytes) {
  struct statvfs file_system {};
  if (written_.empty() || written_ == target_ || fstatvfs(fd_, &file_system) != 0) return true;
  const unsigned long long blocks = geteuid() == 0 ? file_system.f_bfree : file_system.f_bavail;
  const unsigned long long free_bytes = blocks * file_system.f_frsize;
  if (free_bytes >= bytes) return true;
  return failed("its file system has " + std::to_string(free_bytes / 1024) + " KiB free, less than the " +
                std::to_string((bytes + 1023) / 1024) + " KiB at least that the results take");
}

void ResultsFile::discard() {
  if (!written_.empty() && written_ != target_) unlinkat(folder_fd_, partial_name_.c_str(), 0);  // before its lock goes
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  nothing_pending();
  written_.clear();
}
