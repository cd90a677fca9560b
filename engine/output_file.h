// Files a host writes (screenshots, recordings, dumps), every write and the close checked. A
// named pipe or a socket is refused as an output, so no reader can hold the game, and the
// file is opened without waiting on one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates or empties `path`; false with one line of why ("cannot write 'P': ...").
  bool open(const std::string& path, std::string& error);
  // Writes every byte; false with why (a full disk, a removed folder, a device error).
  bool write(std::string_view bytes, std::string& error);
  // Closes the file, false with why when the close reports a failed write.
  bool close(std::string& error);
  bool is_open() const { return fd_ >= 0; }

 private:
  bool fail(std::string& error, const char* what);
  int fd_ = -1;
  std::string path_;
};

// Writes `bytes` to `path` whole, checked to its close; false with one line of why.
bool write_output(const std::string& path, std::string_view bytes, std::string& error);

// Whether two paths name one file (the same file once links are resolved, or one that does
// not exist yet named twice).
bool same_output(const std::string& a, const std::string& b);

}  // namespace engine
