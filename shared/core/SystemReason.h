#pragma once
// The system's own words for why a call failed, for the detail of a message.

#include <string>

// The reason for the error number `error` ("No such file or directory"). Safe on any
// thread, unlike strerror.
std::string SystemReason(int error);
// "PATH: REASON", or PATH alone when `error` is 0 (no reason known).
std::string PathWithReason(const std::string& path, int error);
