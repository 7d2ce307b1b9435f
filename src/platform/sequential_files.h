// Sequential text files in one folder, opened by bare name under a file
// number: the reading and appending the learning store relies on.
//
// 1. Appending: every WriteText is one unbuffered write at the end of the
//    file; a write that fails or comes up short is cut off the file again,
//    so the file never ends in part of what was asked to be written. The
//    opening for appending looks at what follows the file's last line end:
//    it cuts off only a torn write that a killed process left (as the caller
//    tells one) and a byte 26 with what follows it, which nothing reads;
//    anything else is kept, and what is appended starts on a line of its own.
// 2. Reading: comma- and line-separated fields, quoted or not, with CR LF,
//    LF CR, lone CR and lone LF line ends; a byte 26 ends the readable data.
//    A read that fails on the device is reported once; the file then reads
//    as ended, so a reading loop always comes to an end.
// 3. Only a regular file is a file: a folder, pipe or device with the name
//    reads as missing and cannot be opened, so nothing can block the game.
// 4. Locks: an exclusive advisory lock on a file, so that two programs in the
//    same folder append one at a time. Taking one never waits; readers take
//    none.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace noughts {

enum class FileMode { kInput, kAppend };

// number 0 means success; otherwise one of the error numbers below.
struct FileError {
  int number = 0;
  std::string_view message;  // constant text
  explicit operator bool() const { return number != 0; }
};

inline constexpr int kErrOverflow = 6;           // "Overflow"
inline constexpr int kErrBadFileNumber = 52;     // "Bad file name or number"
inline constexpr int kErrFileNotFound = 53;      // "File not found"
inline constexpr int kErrDeviceIo = 57;          // "Device I/O error"
inline constexpr int kErrDiskFull = 61;          // "Disk full"
inline constexpr int kErrInputPastEnd = 62;      // "Input past end of file"
inline constexpr int kErrPermissionDenied = 70;  // "Permission denied"
inline constexpr int kErrPathAccess = 75;        // "Path/File access error"

// The error with its message; 0 gives no error.
FileError MakeFileError(int number);

// Tells whether the bytes after a file's last line end (no line end among
// them, no byte 26, 1 to kLongestTornTail bytes) are what a write of the
// caller's, cut short, leaves behind: those alone are cut off when the file is
// opened for appending.
using TornTailTest = bool (*)(std::string_view tail);
inline constexpr size_t kLongestTornTail = 4096;

enum class LockResult {
  kLocked,      // held by this object until UnlockAll
  kBusy,        // another open of the file holds it
  kNotLockable  // missing (and not to be created), not a regular file, or not openable
};

class SequentialFiles {
 public:
  // Bytes read from the device at a time; big enough that a pass over a
  // learning file needs few reads.
  static constexpr size_t kReadBufferSize = 65536;

  explicit SequentialFiles(std::filesystem::path folder);
  ~SequentialFiles();
  SequentialFiles(const SequentialFiles&) = delete;
  SequentialFiles& operator=(const SequentialFiles&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // True only for a regular file: a folder, pipe or device reads as missing.
  bool FileExists(const std::string& name) const;
  // kInput: the file must exist (53); reading starts at its first byte.
  // kAppend: a missing file is created; writing goes to its end. When the
  // bytes after the last line end hold a byte 26, it is cut off with what
  // follows; when what is then left of them passes `isTorn`, they are cut
  // off; when they are anything else, every byte is kept and the first write
  // starts with CR LF. A file that cannot be read keeps its end.
  // A number already open, or outside 1..255, is 52; anything but a regular
  // file is 75. Opening never waits (a pipe without a reader fails at once).
  FileError Open(const std::string& name, FileMode mode, int number, TornTailTest isTorn = nullptr);
  // Writes text, followed by CR LF when asked, in one write. On failure the
  // bytes of this call that reached the file are cut off again, unless
  // another program has appended after them (never the case under a lock).
  FileError WriteText(int number, std::string_view text, bool lineEnd);
  // The next text field: blanks and tabs skipped; "quoted" runs to the next
  // quote and the rest up to the separator is skipped; unquoted runs to the
  // separator with trailing blanks and tabs dropped. The separator (a comma
  // or one line end) is consumed. The end before the field begins is 62 and
  // leaves "".
  FileError ReadTextField(int number, std::string& field);
  // The next number field: blanks (not tabs) skipped, an optional sign and decimal digits; no
  // digits give 0 without error; the rest up to the separator is skipped. The end before the field
  // begins is 62; a value beyond 64 bits is 6; both leave 0.
  FileError ReadNumberField(int number, int64_t& field);
  // A text or number field to read into.
  struct FieldTarget {
    FieldTarget(std::string& field) : text(&field) {}  // NOLINT: converts by design
    FieldTarget(int64_t& field) : number(&field) {}    // NOLINT: converts by design
    std::string* text = nullptr;
    int64_t* number = nullptr;
  };
  // Clears every field ("" or 0), then reads them in order as the reads
  // above would one by one, stopping at the first that fails and returning
  // its error; `fieldsRead` counts the fields read in full. One call per line
  // of fields keeps a pass quick.
  FileError ReadFields(int number, std::span<const FieldTarget> fields, int& fieldsRead);
  // True at the end of the file or at a byte 26, after a read failure has
  // been reported, and for a number not open for reading.
  bool AtEndOfFile(int number);
  // Closes that number when open; any other number is ignored.
  void Close(int number);
  // Closes every number and releases every lock.
  void CloseAll();

  // Takes an exclusive advisory lock on the file `name` without waiting. A
  // missing file is created for it when `createMissing`, else not lockable.
  // Lock a file once: a second lock on it by this object is busy.
  LockResult TryLock(const std::string& name, bool createMissing);
  // Releases the locks, the last taken first.
  void UnlockAll();

  // Public only for the reading helpers in the .cc file.
  struct OpenFile;

 private:
  OpenFile* Find(int number, FileMode mode);

  std::filesystem::path folder_;
  std::array<std::unique_ptr<OpenFile>, 256> open_;  // by file number, 1..255
  std::vector<int> locks_;  // descriptors holding a lock, in the order taken
};

}  // namespace noughts
