/*
 * Turns a pack folder and a file name into a descriptor or bytes by one of two routes. A folder
 * with a mounted source goes through read_from_source; otherwise open_pack_file checks the name,
 * resolves links and compares paths, open_checked tests the open descriptor, and read_all fills
 * the buffer and closes it. The mount table is shared between calls under its own mutex, and
 * mounted hands out a counted reference so that reading happens outside the lock.
 */
#include "engine/pack/pack_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {
namespace {

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// The path with every link resolved; empty when a part of it does not exist.
std::string real_path(const std::string& path) {
  // With a null buffer realpath allocates the result itself, which is why it is freed here.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string r(resolved);
  std::free(resolved);
  return r;
}

bool plain_name(std::string_view name) {
  // A NUL is refused because c_str() would end the path there and name a different file.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
    return false;
  // Goes part by part, so a/../b is refused while a..b passes. The last part sets start to size +
  // 1, which ends the loop.
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Opens a path known to hold no link in its last part, without blocking, and checks what it
// is on the open descriptor itself.
int open_checked(const std::string& path, std::size_t cap, std::string* error, std::size_t* size) {
  // O_NONBLOCK lets a named pipe without a writer open at once, to be turned down by the type test
  // below. O_NOFOLLOW fails with ELOOP if a link has taken the resolved file's place since
  // realpath ran.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fail(error, errno == ENOENT ? "missing" : errno == ELOOP ? "not a regular file" : "unreadable");
    return -1;
  }
  struct stat st {};
  const char* why = nullptr;
  if (::fstat(fd, &st) != 0)
    why = "unreadable";
  else if (!S_ISREG(st.st_mode))
    why = "not a regular file";
  // Compared as 64-bit: a size_t of 32 bits would cut a huge file down to a small one.
  if (why || std::uint64_t(st.st_size) > cap) {
    ::close(fd);
    fail(error, why ? std::string(why) : over_cap_reason(cap));
    return -1;
  }
  // Reads from here on may block as a regular file's do.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size) *size = std::size_t(st.st_size);
  return fd;
}

// Reads at most cap bytes from the descriptor (a file may grow after its size was read), or
// only its first `limit` bytes.
bool read_all(int fd, std::size_t size, std::size_t cap, std::size_t limit,
              std::vector<std::uint8_t>& bytes, std::string* error) {
  bytes.clear();
  bytes.resize(std::min(size, limit));
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // A full buffer is not yet the end: with size and cap both 100 and no limit, it grows to
      // 4196 and reads again. Getting 0 bytes means the file ended there, while one byte more
      // makes have 101 and the file is refused below.
      if (have >= limit || bytes.size() > cap) break;
      bytes.resize(std::min(bytes.size() + 4096, limit));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return fail(error, "unreadable");
    }
    if (n == 0) break;
    have += std::size_t(n);
  }
  ::close(fd);
  if (have > cap) {
    bytes.clear();
    return fail(error, over_cap_reason(cap));
  }
  bytes.resize(have);
  return true;
}

struct Mounts {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const PackSource>, std::less<>> sources;
};

Mounts& mounts() {
  static auto* m = new Mounts;
  return *m;
}

std::shared_ptr<const PackSource> mounted(const std::string& folder) {
  Mounts& m = mounts();
  std::lock_guard<std::mutex> hold(m.lock);
  if (m.sources.empty()) return nullptr;
  // The folder is matched as written, so assets and assets/ are two names. The returned copy keeps
  // the source alive even if it is unmounted during a read.
  auto it = m.sources.find(folder);
  return it == m.sources.end() ? nullptr : it->second;
}

// Reads a source's file under the folder's rules: the name, then the size, then the bytes.
bool read_from_source(const PackSource& source, std::string_view name, std::size_t cap,
                      std::size_t limit, std::vector<std::uint8_t>& bytes, std::string* error) {
  bytes.clear();
  if (!plain_name(name)) return fail(error, "missing");
  std::unique_ptr<PackEntry> entry = source.open(std::string(name), error);
  if (!entry) return false;
  const std::uint64_t size = entry->size();
  if (size > cap) return fail(error, over_cap_reason(cap));
  const std::size_t want = std::min(std::size_t(size), limit);
  bytes.resize(want);
  std::size_t have = 0;
  while (have < want) {
    const long long n = entry->read(bytes.data() + have, want - have);
    // A count above what was asked for must stop here: have would pass want, and the final resize
    // would add bytes that were never read.
    if (n < 0 || std::uint64_t(n) > want - have) {
      bytes.clear();
      return fail(error, "unreadable");
    }
    if (n == 0) break;
    have += std::size_t(n);
  }
  bytes.resize(have);
  return true;
}

}  // namespace

void mount_pack_source(const std::string& folder, std::shared_ptr<const PackSource> source) {
  Mounts& m = mounts();
  std::lock_guard<std::mutex> hold(m.lock);
  // A source whose last reference is in the table is destroyed under the lock, which is not
  // recursive, so its destructor must not mount or look up a pack.
  if (source)
    m.sources[folder] = std::move(source);
  else
    m.sources.erase(folder);
}

std::string over_cap_reason(std::size_t cap) {
  return cap >= (1u << 20) && cap % (1u << 20) == 0
             ? "a file over " + std::to_string(cap >> 20) + " MB"
             : "a file over " + std::to_string(cap) + " bytes";
}

int open_pack_file(const std::string& folder, std::string_view name, std::size_t cap,
                   std::string* error, std::size_t* size) {
  if (mounted(folder)) {
    fail(error, "unreadable");
    return -1;
  }
  if (!plain_name(name)) {
    fail(error, "missing");
    return -1;
  }
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  const std::string root = real_path(folder.empty() ? "." : folder);
  const std::string resolved = real_path(path);
  if (root.empty() || resolved.empty()) {
    // A link whose target is gone is as missing as no file at all.
    fail(error, errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable");
    return -1;
  }
  // The character after the root must be a slash: with root /packs/a, the file /packs/ab/x shares
  // the prefix yet lies outside. A root of / already ends in its slash, so it skips that test.
  if (resolved.size() <= root.size() || resolved.compare(0, root.size(), root) != 0 ||
      (root != "/" && resolved[root.size()] != '/')) {
    fail(error, "a link out of the pack folder");
    return -1;
  }
  return open_checked(resolved, cap, error, size);
}

bool read_pack_file(const std::string& folder, std::string_view name, std::size_t cap,
                    std::vector<std::uint8_t>& bytes, std::string* error) {
  return read_pack_file_start(folder, name, cap, SIZE_MAX, bytes, error);
}

bool read_pack_file_start(const std::string& folder, std::string_view name, std::size_t cap,
                          std::size_t limit, std::vector<std::uint8_t>& bytes, std::string* error) {
  if (auto source = mounted(folder))
    return read_from_source(*source, name, cap, limit, bytes, error);
  std::size_t size = 0;
  const int fd = open_pack_file(folder, name, cap, error, &size);
  return fd >= 0 && read_all(fd, size, cap, limit, bytes, error);
}

bool read_capped_file(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& bytes,
                      std::string* error) {
  if (path.empty()) return fail(error, "missing");
  // Links may lead anywhere here, as there is no root to compare with; resolving them first is
  // what lets open_checked use O_NOFOLLOW.
  const std::string resolved = real_path(path);
  if (resolved.empty()) return fail(error, errno == ENOENT ? "missing" : "unreadable");
  std::size_t size = 0;
  const int fd = open_checked(resolved, cap, error, &size);
  return fd >= 0 && read_all(fd, size, cap, SIZE_MAX, bytes, error);
}

}  // namespace engine
