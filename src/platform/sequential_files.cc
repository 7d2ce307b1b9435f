// Placeholder: files are not built yet; nothing exists and nothing opens.
#include "platform/sequential_files.h"

namespace noughts {

struct SequentialFiles::OpenFile {};

FileError MakeFileError(int number) {
  return {number, "Error"};
}

SequentialFiles::SequentialFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
SequentialFiles::~SequentialFiles() {
  CloseAll();
}
bool SequentialFiles::FileExists(const std::string&) const {
  return false;
}
FileError SequentialFiles::Open(const std::string&, FileMode, int) {
  return MakeFileError(kErrPathAccess);
}
FileError SequentialFiles::WriteText(int, std::string_view, bool) {
  return MakeFileError(kErrBadFileNumber);
}
FileError SequentialFiles::ReadTextField(int, std::string&) {
  return MakeFileError(kErrBadFileNumber);
}
FileError SequentialFiles::ReadNumberField(int, int64_t&) {
  return MakeFileError(kErrBadFileNumber);
}
bool SequentialFiles::AtEndOfFile(int) {
  return true;
}
void SequentialFiles::Close(int) {}
void SequentialFiles::CloseAll() {}

}  // namespace noughts
