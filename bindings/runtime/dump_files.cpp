// The close of a dump file written by result.dump and sel.dump: a file that did not reach the
// disk whole is removed, never left cut behind a command that seemed to succeed.
#include <cerrno>
#include <cstdio>
#include <string>

#include "bindings/runtime/vistal.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

namespace vistal {

bool CloseDumpFile(std::FILE* file, const std::string& path) {
    if (!file) return false;
    // A failed earlier write left its reason in errno, unless the close fails again.
    const int earlier = errno;
    const bool failed = std::ferror(file) != 0;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!failed && closed) return true;
    const int reason = !closed && errno != 0 ? errno : (earlier != 0 ? earlier : EIO);
    std::remove(path.c_str());
    bkit::Fail(tovrix::FormatC(bkit::Tr("Error! The file \"%s\" could not be written completely: %s",
                                        "错误！文件\"%s\"未能完整写入：%s"),
                               path.c_str(), tovrix::FileErrorText(reason)));
    return false;
}

}  // namespace vistal
