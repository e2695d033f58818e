#include "results_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// The temporary file a signal must remove; a plain array, readable in a handler.
char pending_temporary[PATH_MAX];

extern "C" void remove_pending_and_exit(int signal_number) {
  if (pending_temporary[0] != '\0') unlink(pending_temporary);
  _exit(128 + signal_number);
}

void remove_on_signals(const std::string& temporary) {
  if (temporary.size() >= sizeof pending_temporary) return;  // mkstemp's name is never that long
  std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
  struct sigaction action {};
  action.sa_handler = remove_pending_and_exit;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM}) sigaction(signal_number, &action, nullptr);
}

void nothing_pending() { pending_temporary[0] = '\0'; }

std::string directory_of(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself where it is no
// link); relative link targets are taken from the link's own directory.
std::string followed(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    const std::string next(target, static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : directory_of(path) + "/" + next;
  }
  return path;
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

bool ResultsFile::failed(int error) {
  std::cerr << "bench-lab: the results could not be written to " << path_ << ": " << std::strerror(error)
            << '\n';
  discard();
  return false;
}

bool ResultsFile::open() {
  target_ = followed(path_);
  struct stat old {};
  const bool exists = stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {  // a device or a pipe: written directly
    written_ = target_;
    fd_ = ::open(written_.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ >= 0 || failed(errno);
  }
  std::string name = directory_of(target_) + "/.bench-lab-XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) return failed(errno);
  written_ = name;
  remove_on_signals(written_);
  if (exists) {
    // Where the owner cannot be kept (another user's file), it becomes ours, with its mode.
    [[maybe_unused]] const int owner_kept = fchown(fd_, old.st_uid, old.st_gid);
    fchmod(fd_, old.st_mode & 07777);
  } else {
    const mode_t umask_bits = umask(0);  // mkstemp makes 0600; give the usual mode
    umask(umask_bits);
    fchmod(fd_, 0666 & ~umask_bits);
  }
  return true;
}

bool ResultsFile::commit(const std::string& text) {
  if (!write_all(fd_, text)) return failed(errno);
  if (written_ != target_ && fsync(fd_) != 0) return failed(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return failed(errno);
  if (written_ != target_ && std::rename(written_.c_str(), target_.c_str()) != 0) return failed(errno);
  nothing_pending();
  written_.clear();
  return true;
}

void ResultsFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!written_.empty() && written_ != target_) unlink(written_.c_str());
  nothing_pending();
  written_.clear();
}
