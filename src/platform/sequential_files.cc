#include "platform/sequential_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>

namespace noughts {

namespace {

constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 255;
constexpr int kNoByte = -1;               // the end of the readable data
constexpr unsigned char kEndOfData = 26;  // nothing after this byte is read
constexpr uint64_t kInt64Max = std::numeric_limits<int64_t>::max();

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}
bool EndsField(int c) {
  return c == kNoByte || c == ',' || IsLineEnd(c);
}

int OpenErrorNumber(int err, FileMode mode) {
  switch (err) {
    case ENOENT:
      return mode == FileMode::kInput ? kErrFileNotFound : kErrPathAccess;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    default:  // EISDIR, ENOTDIR, ENXIO, ELOOP, ENAMETOOLONG, ...
      return kErrPathAccess;
  }
}

int WriteErrorNumber(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    default:
      return kErrDeviceIo;
  }
}

}  // namespace

FileError MakeFileError(int number) {
  switch (number) {
    case kErrOverflow:
      return {number, "Overflow"};
    case kErrBadFileNumber:
      return {number, "Bad file name or number"};
    case kErrFileNotFound:
      return {number, "File not found"};
    case kErrDeviceIo:
      return {number, "Device I/O error"};
    case kErrDiskFull:
      return {number, "Disk full"};
    case kErrInputPastEnd:
      return {number, "Input past end of file"};
    case kErrPermissionDenied:
      return {number, "Permission denied"};
    case kErrPathAccess:
      return {number, "Path/File access error"};
    default:
      return {number, "Unprintable error"};
  }
}

// One open file. For reading it keeps a buffer of bytes not yet taken.
struct SequentialFiles::OpenFile {
  OpenFile(int descriptor, FileMode openMode) : fd(descriptor), mode(openMode) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // The next byte without taking it; kNoByte at the end of the data, at a
  // byte 26, or when the device failed (see readFault).
  int Peek() {
    if (pos == len && !Refill()) return kNoByte;
    auto byte = static_cast<unsigned char>(buffer[pos]);
    return byte == kEndOfData ? kNoByte : byte;
  }
  void Take() { ++pos; }

  bool Refill() {
    if (readFault != 0) return false;
    for (;;) {
      ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got > 0) {
        pos = 0;
        len = static_cast<size_t>(got);
        return true;
      }
      if (got == 0) return false;
      if (errno != EINTR) {
        readFault = errno;
        return false;
      }
    }
  }

  // The error of a read that met the end: the device's failure once it has
  // happened, else `atEnd`.
  FileError EndError(int atEnd) {
    if (readFault == 0) return MakeFileError(atEnd);
    faultReported = true;
    return MakeFileError(kErrDeviceIo);
  }

  void SkipBlanks() {
    while (IsBlank(Peek())) Take();
  }
  void SkipRestOfField() {
    while (!EndsField(Peek())) Take();
  }
  // Takes a comma or one line end: CR LF, LF CR, CR or LF.
  void TakeSeparator() {
    int c = Peek();
    if (c == ',') {
      Take();
    } else if (IsLineEnd(c)) {
      Take();
      int pair = c == '\r' ? '\n' : '\r';
      if (Peek() == pair) Take();
    }
  }

  int fd;
  FileMode mode;
  std::array<char, 4096> buffer{};
  size_t pos = 0;
  size_t len = 0;
  int readFault = 0;           // errno of a failed read; reading stops there
  bool faultReported = false;  // that failure was returned to a reader
};

SequentialFiles::SequentialFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

SequentialFiles::~SequentialFiles() = default;

bool SequentialFiles::FileExists(const std::string& name) const {
  if (name.empty()) return false;
  struct stat info {};
  return ::stat((folder_ / name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileError SequentialFiles::Open(const std::string& name, FileMode mode, int number) {
  if (number < kLowestNumber || number > kHighestNumber || open_.count(number) != 0) {
    return MakeFileError(kErrBadFileNumber);
  }
  // Non-blocking, so that a pipe or device of that name cannot hold the game.
  int flags = O_NONBLOCK | O_CLOEXEC;
  flags |= mode == FileMode::kInput ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT;
  std::string path = folder_ / name;
  int fd = name.empty() ? -1 : ::open(path.c_str(), flags, 0666);
  if (fd < 0) return MakeFileError(name.empty() ? kErrBadFileNumber : OpenErrorNumber(errno, mode));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return MakeFileError(kErrPathAccess);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  open_[number] = std::make_unique<OpenFile>(fd, mode);
  return {};
}

SequentialFiles::OpenFile* SequentialFiles::Find(int number, FileMode mode) {
  auto it = open_.find(number);
  if (it == open_.end() || it->second->mode != mode) return nullptr;
  return it->second.get();
}

FileError SequentialFiles::WriteText(int number, std::string_view text, bool lineEnd) {
  OpenFile* file = Find(number, FileMode::kAppend);
  if (file == nullptr) return MakeFileError(kErrBadFileNumber);
  std::string bytes(text);
  if (lineEnd) bytes += "\r\n";
  ssize_t written;
  do {
    written = ::write(file->fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(bytes.size())) return {};
  int err = written < 0 ? errno : ENOSPC;
  if (written > 0) {
    // O_APPEND left the offset just past our bytes: cut exactly them off.
    off_t end = ::lseek(file->fd, 0, SEEK_CUR);
    if (end >= written && ::ftruncate(file->fd, end - written) != 0) err = errno;
  }
  return MakeFileError(WriteErrorNumber(err));
}

FileError SequentialFiles::ReadTextField(int number, std::string& field) {
  field.clear();
  OpenFile* file = Find(number, FileMode::kInput);
  if (file == nullptr) return MakeFileError(kErrBadFileNumber);
  file->SkipBlanks();
  int c = file->Peek();
  if (c == kNoByte) return file->EndError(kErrInputPastEnd);
  if (c == '"') {
    file->Take();
    while ((c = file->Peek()) != kNoByte && c != '"') {
      field += static_cast<char>(c);
      file->Take();
    }
    if (c == '"') file->Take();
    file->SkipRestOfField();
  } else {
    while (!EndsField(c = file->Peek())) {
      field += static_cast<char>(c);
      file->Take();
    }
    field.erase(field.find_last_not_of(" \t") + 1);
  }
  file->TakeSeparator();
  if (file->readFault != 0) {
    field.clear();
    return file->EndError(kErrDeviceIo);
  }
  return {};
}

FileError SequentialFiles::ReadNumberField(int number, int64_t& field) {
  field = 0;
  OpenFile* file = Find(number, FileMode::kInput);
  if (file == nullptr) return MakeFileError(kErrBadFileNumber);
  file->SkipBlanks();
  int c = file->Peek();
  if (c == kNoByte) return file->EndError(kErrInputPastEnd);
  bool negative = c == '-';
  if (c == '-' || c == '+') file->Take();
  uint64_t limit = negative ? kInt64Max + 1 : kInt64Max;
  uint64_t magnitude = 0;
  bool overflow = false;
  for (c = file->Peek(); c >= '0' && c <= '9'; c = file->Peek()) {
    auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
    file->Take();
  }
  file->SkipRestOfField();
  file->TakeSeparator();
  if (file->readFault != 0) return file->EndError(kErrDeviceIo);
  if (overflow) return MakeFileError(kErrOverflow);
  // Two's complement: the negation of 2^63 is the lowest value.
  field = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return {};
}

bool SequentialFiles::AtEndOfFile(int number) {
  OpenFile* file = Find(number, FileMode::kInput);
  if (file == nullptr) return true;
  if (file->Peek() != kNoByte) return false;
  // A failure not yet reported lets the next read report it.
  return file->readFault == 0 || file->faultReported;
}

void SequentialFiles::Close(int number) {
  open_.erase(number);
}

void SequentialFiles::CloseAll() {
  open_.clear();
}

}  // namespace noughts
