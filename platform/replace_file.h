// Writing a whole file so that a failure never costs the earlier file: the bytes go to a new
// temporary file beside the target, which is flushed to disk, closed and then renamed over the
// target. On any failure the temporary file is removed and the target is untouched.
#pragma once

#include <string>

namespace tovrix {

// True when path now holds bytes; otherwise false with the reason in why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& why);

}  // namespace tovrix
