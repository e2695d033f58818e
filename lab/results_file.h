#pragma once
// The results file of bench-lab, written whole or not at all. Every problem
// of its path that can be seen before the run is found when it is opened.
//
// - A regular file, or one that does not exist yet, is written under a
//   temporary name in its own directory and renamed into place once
//   complete, keeping the old file's permissions; a symbolic link is followed
//   to its target, which is replaced. The temporary file is also the run's
//   lock: a second run asked for the same file refuses before measuring.
// - Standard output or standard error (the same file, however named:
//   /dev/stdout, or a path to where they are redirected), a device or a pipe
//   is written directly, never renamed over.
// - Every signal that ends the process removes the temporary file and exits
//   with 128 + the signal, leaving any old results in place; a signal that
//   was ignored at start stays ignored.
#include <string>

class ResultsFile {
 public:
  explicit ResultsFile(std::string path);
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

  const std::string& path() const { return path_; }

 private:
  bool failed(int error);
  bool failed(const std::string& why);
  bool open_directly(const std::string& file);
  bool open_temporary();

  std::string path_;     // as given
  std::string target_;   // the file that ends up holding the results
  std::string written_;  // the file being written: a temporary one, or target_
  int fd_ = -1;
};
