// Sequential text files in one folder, opened by bare name under a file
// number: the reading and appending the learning store relies on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace noughts {

enum class FileMode { kInput, kAppend };

// number 0 means success; otherwise one of the error numbers below.
struct FileError {
  int number = 0;
  std::string message;
  explicit operator bool() const { return number != 0; }
};

inline constexpr int kErrOverflow = 6;
inline constexpr int kErrBadFileNumber = 52;  // "Bad file name or number"
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrInputPastEnd = 62;
inline constexpr int kErrPermissionDenied = 70;
inline constexpr int kErrPathAccess = 75;  // "Path/File access error"

FileError MakeFileError(int number);

class SequentialFiles {
 public:
  explicit SequentialFiles(std::filesystem::path folder);
  ~SequentialFiles();
  SequentialFiles(const SequentialFiles&) = delete;
  SequentialFiles& operator=(const SequentialFiles&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // True only for a regular file: a folder, pipe or device reads as missing.
  bool FileExists(const std::string& name) const;
  FileError Open(const std::string& name, FileMode mode, int number);
  // Writes text (and CR LF when asked) in one write; a short write is cut back.
  FileError WriteText(int number, std::string_view text, bool lineEnd);
  FileError ReadTextField(int number, std::string& field);
  FileError ReadNumberField(int number, int64_t& field);
  bool AtEndOfFile(int number);
  void Close(int number);
  void CloseAll();

 private:
  struct OpenFile;
  std::filesystem::path folder_;
  std::map<int, OpenFile*> open_;
};

}  // namespace noughts
