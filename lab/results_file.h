#pragma once
// The results file of bench-lab, written whole or not at all: a regular file
// (or one that does not exist yet) is written under a temporary name in its
// own directory and renamed into place once complete, keeping the old file's
// permissions; a symbolic link is followed to its target, which is replaced; a
// device or pipe is written directly. SIGINT and SIGTERM remove the temporary
// file and exit with 128 + the signal, leaving any old results in place.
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

  std::string path_;     // as given
  std::string target_;   // the file that ends up holding the results
  std::string written_;  // the file being written: a temporary one, or target_
  int fd_ = -1;
};
