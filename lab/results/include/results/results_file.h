#pragma once
// The results file of bench-lab, written whole or not at all. Every problem
// of its path that can be seen before the run is found when it is opened.
//
// - A regular file, or one that does not exist yet, is written under a
//   temporary name in its own directory, mode 0600, and renamed into place
//   once complete, taking the old file's owner and mode then. The temporary
//   file is made as mktemp makes one (O_EXCL, no link followed); one left by
//   a killed run is taken over only where it is ours, regular and has one
//   link. It is also the run's lock: a second run asked for the same file
//   refuses before measuring.
// - A symbolic link is followed as Linux's fs.protected_symlinks would allow:
//   in a sticky world-writable directory (/tmp) only a link of ours or of the
//   directory's owner. Another user's file or pipe there is refused, as is a
//   file whose rename into place would fail.
// - Standard output or standard error (the same file, however named:
//   /dev/stdout, or a path to where they are redirected), a device or a pipe
//   with a reader is written directly, never renamed over. A standard
//   stream that was closed when the process started is refused.
// - Every signal that ends the process removes the temporary file: those sent
//   to it exit with 128 + the signal, the program's own faults end it as they
//   would have; a signal that was ignored at start stays ignored. A file-size
//   limit is a failed write, named, not a signal.
// - Where the final rename fails, the complete results are kept beside the
//   target as TARGET.kept (or under the temporary name, read-only, which no
//   later run takes over) and named.
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

class ResultsFile {
 public:
  // `closed_at_start`: the standard descriptors that were closed when the
  // process started (and were opened on /dev/null since).
  explicit ResultsFile(std::string path, std::vector<int> closed_at_start = {});
  ~ResultsFile();
  ResultsFile(const ResultsFile&) = delete;
  ResultsFile& operator=(const ResultsFile&) = delete;

  // Makes the temporary file (or opens the device), before anything is
  // measured; on failure says why on standard error and returns false.
  bool open();
  // Writes text and puts it in place; on failure says why, removes the
  // temporary file and returns false.
  bool commit(const std::string& text);
  // Removes the temporary file, so that an old results file stays as it was.
  void discard();
  // Whether the file system of the temporary file has `bytes` free; where
  // not, says so, removes it and returns false.
  bool room_for(std::size_t bytes);

  const std::string& path() const { return path_; }

 private:
  bool failed(int error);
  bool failed(const std::string& why);
  bool resolve_links();
  bool open_directly(const struct stat& found);
  bool open_temporary();
  bool take_over(const std::string& name);
  bool keep(int error);

  // The mode of complete results kept under the temporary name.
  static constexpr mode_t kept_mode = 0400;

  std::string path_;     // as given
  std::vector<int> closed_at_start_;
  std::string target_;   // the file that ends up holding the results
  std::string written_;  // the file being written: a temporary one, or target_
  std::string partial_name_;  // the temporary file's name in its folder
  int folder_fd_ = -1;        // the target's folder, which the temporary file is made in and renamed in
  bool replaces_ = false;  // whether target_ exists: its owner and mode are kept
  struct stat old_ {};
  int fd_ = -1;
};
