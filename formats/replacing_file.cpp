#include "replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace ovrin::formats {

namespace {

std::string folder_of(const std::string &path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at: replacing the link itself
// would turn it into a plain file.
std::string link_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
    path = target.starts_with('/') ? target : folder_of(path) + target;
  }
  return path;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string &path) : path_(path), target_(link_target(path)) {
  struct stat st {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) fail("is a folder");
  // A file that may not be written is not replaced either.
  if (exists && access(target_.c_str(), W_OK) != 0) fail(std::strerror(errno));
  if (exists && !S_ISREG(st.st_mode)) {
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) fail(std::strerror(errno));
    return;
  }
  std::random_device seed;
  std::mt19937_64 random(seed());
  // Short enough that the temporary's name is a valid name too.
  const std::string stem = target_.substr(folder_of(target_).size()).substr(0, 200);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = folder_of(target_) + "." + stem + "." + std::to_string(random() % 1000000000) +
                 ".tmp";
    // 0666 less the umask, as a new file gets; an existing file's mode below.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      temporary_.clear();
      fail(std::strerror(errno));
    }
  }
  if (fd_ < 0) {
    temporary_.clear();
    fail("no temporary file could be created beside it");
  }
  if (exists) {
    // The owner and group stay where we may set them (as the superuser);
    // elsewhere the file becomes ours, as any new file does.
    [[maybe_unused]] const int owned = fchown(fd_, st.st_uid, st.st_gid);
    if (fchmod(fd_, st.st_mode & 07777) != 0) fail(std::strerror(errno));
  }
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) discard();
}

void ReplacingFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

void ReplacingFile::fail(const std::string &what) {
  const std::string message = path_ + ": cannot be written: " + what;
  discard();
  committed_ = true;  // nothing left to remove
  throw FileError(message);
}

void ReplacingFile::write(std::string_view text) {
  if (fd_ < 0) fail("already closed");
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void ReplacingFile::commit() {
  if (fd_ < 0) fail("already closed");
  // A file renamed before its blocks reach the disk could be found empty
  // after a crash.
  if (!temporary_.empty() && fsync(fd_) != 0) fail(std::strerror(errno));
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) fail(std::strerror(errno));
  if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
    fail(std::strerror(errno));
  temporary_.clear();
  committed_ = true;
}

}  // namespace ovrin::formats
