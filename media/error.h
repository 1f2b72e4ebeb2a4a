#pragma once
// Every failure to read an outside file, resource or picture is one of
// these, with a short Russian text naming the file or resource and the cause.
#include <stdexcept>
#include <string>

namespace media {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace media
