// Which file a path or an open descriptor is, by device and inode: two
// names, or a name and a redirected standard stream, may be one file.
#ifndef OVRIN_CLI_FILE_IDENTITY_H
#define OVRIN_CLI_FILE_IDENTITY_H

#include <optional>
#include <string>
#include <sys/types.h>

namespace ovrin::cli {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity &) const = default;
};

// Regular files only: a terminal, a pipe or /dev/null read and written at
// once loses nothing. Empty when there is no such file.
std::optional<FileIdentity> identity_of_path(const std::string &path);
std::optional<FileIdentity> identity_of_descriptor(int fd);

// Both are the same regular file.
bool same_file(const std::optional<FileIdentity> &a, const std::optional<FileIdentity> &b);

}  // namespace ovrin::cli

#endif
