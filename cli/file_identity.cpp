/*
 * Turns a path's or descriptor's stat result into a device and inode pair, kept only for regular
 * files, and compares two such pairs.
 */
#include "file_identity.h"

#include <sys/stat.h>

namespace ovrin::cli {

namespace {

std::optional<FileIdentity> regular(const struct stat &st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<FileIdentity> identity_of_path(const std::string &path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return regular(st);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::nullopt;
  return regular(st);
}

// An empty side never matches, so two failed lookups don't count as one file.
bool same_file(const std::optional<FileIdentity> &a, const std::optional<FileIdentity> &b) {
  return a && b && *a == *b;
}

}  // namespace ovrin::cli
