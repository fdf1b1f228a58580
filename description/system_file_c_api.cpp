// ovrin_system_from_file (ovrin_system.h): a system file read by formats/
// and encoded through the library's validator. Nothing throws across it.
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "model/caller_message.h"
#include "system_files.h"
#include "value_description.h"

extern "C" ovrin_system *ovrin_system_from_file(const char *path, char *message,
                                                size_t message_capacity) {
  std::string why;
  try {
    if (path == nullptr) throw std::invalid_argument("no file name");
    auto handle = ovrin::description::encode_value(ovrin::description::load_system(path), why);
    if (handle) return handle.release();
  } catch (const std::bad_alloc &) {
    why = "out of memory";
  } catch (const std::exception &e) {
    why = e.what();  // the file's fault, named with its line and field
  }
  ovrin::model::tell_caller(why, message, message_capacity);
  return nullptr;
}
