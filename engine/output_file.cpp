/*
 * Writes files through a POSIX descriptor, where -1 means nothing is open. Calls go open, write,
 * close, and each reports failure as false plus a message naming the path. The destructor also
 * closes the descriptor, but drops any error, so callers who need the result must call close
 * themselves.
 */
#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/pack/safe_text.h"

namespace engine {

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::fail(std::string& error, const char* what) {
  error = "cannot write " + quoted(path_, 256) + ": " + what;
  return false;
}

bool OutputFile::open(const std::string& path, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  // Without waiting: a named pipe with no reader fails at once instead of blocking.
  fd_ =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) {
    return fail(
        error, errno == ENXIO ? "a named pipe with no reader (give a file)" : std::strerror(errno));
  }
  struct stat st {};
  // A pipe that has a reader opens without error, so the type is checked on the descriptor itself.
  if (::fstat(fd_, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return fail(error, "a named pipe or a socket, which could hold the game (give a file)");
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return true;
}

bool OutputFile::write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) return fail(error, "not open");
  // One call may take only part: if 4 of 10 bytes go, the next starts at offset 4 with 6 left.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(error, n < 0 ? std::strerror(errno) : "nothing written");
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::close(std::string& error) {
  if (fd_ < 0) return true;
  const int status = ::close(fd_);
  // Cleared whatever the status, so the destructor cannot close a number that may since belong to
  // another file.
  fd_ = -1;
  return status == 0 || errno == EINTR || fail(error, std::strerror(errno));
}

// Stops at the first failure, whose message is kept; a file already emptied or partly written
// stays.
bool write_output(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile file;
  return file.open(path, error) && file.write(bytes, error) && file.close(error);
}

bool same_output(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Not there yet: the same name once its folder is resolved.
  auto resolved = [](const std::string& p) {
    const std::size_t slash = p.rfind('/');
    // Keeps the slash, so "/a.png" gives the folder "/" and not an empty name; a bare "a.png"
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : p.substr(0, slash + 1);
    char* real = ::realpath(folder.c_str(), nullptr);
    std::string r = real ? real : folder;
    std::free(real);
    return r + "/" + (slash == std::string::npos ? p : p.substr(slash + 1));
  };
  return resolved(a) == resolved(b);
}

}  // namespace engine
