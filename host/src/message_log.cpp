/*
 * Collects messages under a lock and hands them out in two ways: take_messages empties the log
 * into the caller's vector, while the C functions drain it into a second list that lasts until
 * cleared. Whichever side asks first gets a message, and the other no longer sees it. The C
 * functions take c_mutex before the log's mutex, and that order must be kept to avoid deadlock.
 */
#include "message_log.h"

#include <deque>
#include <mutex>

#include "ovrin/host_c.h"

namespace ovrin::host::detail {
namespace {

std::mutex &log_mutex() {
  static std::mutex m;
  return m;
}
std::vector<Message> &log() {
  static std::vector<Message> messages;
  return messages;
}

}  // namespace

void log_message(Message m) {
  std::lock_guard lock(log_mutex());
  log().push_back(std::move(m));
}

std::vector<Message> take_logged() {
  std::lock_guard lock(log_mutex());
  std::vector<Message> out;
  out.swap(log());
  return out;
}

}  // namespace ovrin::host::detail

namespace ovrin::host {
std::vector<Message> take_messages() { return detail::take_logged(); }
}  // namespace ovrin::host

// ---- C interface -------------------------------------------------------------
namespace {
// Messages handed to C callers stay valid until cleared.
std::mutex c_mutex;
// A deque because push_back leaves existing elements in place, so text pointers already given to C
// callers survive later drains.
std::deque<ovrin::host::Message> c_messages;

// The caller must hold c_mutex.
void drain_into_c_log() {
  for (auto &m : ovrin::host::take_messages()) c_messages.push_back(std::move(m));
}
}  // namespace

extern "C" {

int ovrin_host_message_count(void) {
  std::lock_guard lock(c_mutex);
  drain_into_c_log();
  return static_cast<int>(c_messages.size());
}

const char *ovrin_host_message(int i) {
  std::lock_guard lock(c_mutex);
  drain_into_c_log();
  if (i < 0 || static_cast<std::size_t>(i) >= c_messages.size()) return "";
  return c_messages[static_cast<std::size_t>(i)].text.c_str();
}

int ovrin_host_message_number(int i) {
  std::lock_guard lock(c_mutex);
  drain_into_c_log();
  if (i < 0 || static_cast<std::size_t>(i) >= c_messages.size()) return 0;
  return c_messages[static_cast<std::size_t>(i)].number;
}

void ovrin_host_clear_messages(void) {
  std::lock_guard lock(c_mutex);
  // Discards messages still waiting in the log, which would otherwise reappear at the next drain.
  ovrin::host::take_messages();
  c_messages.clear();
}

}
