// The judge's address as the students type it in a lab: for a judge listening on every address
// (0.0.0.0), each IPv4 address of the machine on its networks, never 0.0.0.0 nor the loopback.
#pragma once

#include <string>
#include <vector>

namespace judecator {

// The URLs of a judge listening on `address` and `port`, e.g. "http://192.168.1.10:8080".
std::vector<std::string> student_urls(const std::string& address, int port);

} // namespace judecator
