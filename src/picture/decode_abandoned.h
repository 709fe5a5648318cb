#pragma once
// The end of a decoding whose caller gave up.
#include <exception>

namespace tolvara {

// Thrown by Picture::decodeToFill when its caller abandoned it: no error,
// nobody is waiting for the picture any more.
class DecodeAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "decoding abandoned"; }
};

}  // namespace tolvara
