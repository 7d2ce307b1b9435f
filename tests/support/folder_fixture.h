// A test with a temporary folder of its own and verbs for the files in it.
// Whatever a derived fixture keeps open in the folder is closed before the
// folder goes: members of the derived fixture are destroyed first.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace noughts::testing {

class FolderFixture : public ::testing::Test {
 protected:
  std::filesystem::path PathOf(const std::string& name) const { return folder_.path() / name; }
  void WriteFile(const std::string& name, std::string_view bytes) {
    WriteBytes(PathOf(name), bytes);
  }
  std::string ReadBack(const std::string& name) const { return ReadBytes(PathOf(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  void MakeFolder(const std::string& name) { std::filesystem::create_directory(PathOf(name)); }

  TempFolder folder_;
};

}  // namespace noughts::testing
