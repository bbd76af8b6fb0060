// A scratch folder for one test, removed with everything in it at the end,
// and plain file access for tests. No GoogleTest here: the benchmarks use it too.
#pragma once

#include "platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempFolder {
public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "mok-test-XXXXXX").string();
    path_ = ::mkdtemp(templ.data()) ? templ : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The folder with a final separator, as work folders are kept.
  std::string folder() const { return path_ + "/"; }

private:
  std::string path_;
};

// Changes the current folder for a scope.
class ScopedCurrentFolder {
public:
  explicit ScopedCurrentFolder(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCurrentFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
  std::filesystem::path previous_;
};

// Writes a file by its exact Linux name, making its folders, as another PC
// or a person writes it: not through files::, which would find an existing
// file of another letter case. False when it could not be written whole.
[[nodiscard]] inline bool WriteExactFile(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// The whole of a file as the program reads it, or "" when it cannot be read.
inline std::string FileText(std::string_view path) {
  std::string text;
  if (!files::ReadFile(path, text)) text.clear();
  return text;
}
