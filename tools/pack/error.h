#pragma once
// What goes wrong while building a pack, told to the player in Russian.
#include <QString>
#include <stdexcept>

namespace pack {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace pack
