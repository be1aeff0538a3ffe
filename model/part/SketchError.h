#pragma once
#include <stdexcept>

namespace morvo {

// A refused sketch or part operation; what() is the sentence shown to the user.
struct SketchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace morvo
