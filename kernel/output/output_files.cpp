/*
 * Builds output paths, opens, formats and closes result files, and tells the host once per file
 * when output is lost. A failed open and a failed close both end in Report_Lost_Output, which
 * drops repeats for the same path and picks the message route by thread context. Writers pass the
 * stream from Open_Output_File to Out and finish with Close_Output_File, where write errors that
 * Out ignores come to light.
 */
#include "kernel/output/output_files.h"

#include <locale.h>
#include <omp.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstring>
#include <filesystem>

#include "kernel/core/host_output.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/state.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "runtime/document/output_loss.h"

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

void Report(const std::string& text) {
    Message_Buffer += text;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
}

}  // namespace

std::string Result_File_Path(const std::string& name) {
    return Result_Dir_For_Writing() + "/" + name;
}

std::string Work_File_Path(const std::string& name) {
    return Work_Path + "/" + name;
}

void Report_Lost_Output(const std::string& path, const char* text, int errnum) {
    if (!tovrix::NoteLostOutput(path)) return;
    const std::string message =
        tovrix::FormatC(text, path.c_str(), tovrix::FileErrorText(errnum ? errnum : EIO));
    // OpenMP workers must not touch the message buffer: the message box queues.
    if (omp_in_parallel())
        Kernel_MessageBox(message);
    else
        Report(message);
}

// Walks up to the nearest existing folder and asks whether it can be written. For a/b/c.txt with
// only a present and write permission missing on it, the ENOENT of the open becomes the EACCES of
// access.
int Open_Failure_Reason(const std::string& path, int errnum) {
    if (errnum != ENOENT) return errnum;
    std::error_code ec;
    std::filesystem::path at = std::filesystem::path(path).parent_path();
    if (at.empty() || std::filesystem::exists(at, ec)) return errnum;
    while (!at.empty() && !std::filesystem::exists(at, ec)) at = at.parent_path();
    if (at.empty()) at = ".";
    return ::access(at.c_str(), W_OK) == 0 ? errnum : errno;
}

std::FILE* Open_Output_File(const std::string& path, const char* mode) {
    std::FILE* f = tovrix::OpenOutputStream(path, mode);
    if (!f)
        Report_Lost_Output(path, "Error! The file \"%s\" cannot be opened: %s",
                           Open_Failure_Reason(path, errno));
    return f;
}

int Close_Output_File(std::FILE* file, const std::string& path) {
    if (!file) return 0;
    // A failed earlier write left its reason in errno, unless the close fails again.
    const int earlier = errno;
    const bool failed = std::ferror(file) != 0;
    // Cleared so that a nonzero value after fclose can only come from the close itself.
    errno = 0;
    const int closed = std::fclose(file);
    if (failed || closed != 0) {
        const int reason = closed != 0 && errno != 0 ? errno : earlier;
        Report_Lost_Output(path, "Error! The file \"%s\" could not be written completely: %s", reason);
        return -1;
    }
    return 0;
}

void Out(std::FILE* file, const char* format, ...) {
    if (!file) return;
    // uselocale switches the calling thread only, and the old locale is put back after the write;
    // decimals keep a point whatever locale the host has set.
    locale_t old = uselocale(CLocale());
    va_list ap;
    va_start(ap, format);
    std::vfprintf(file, format, ap);
    va_end(ap);
    uselocale(old);
}
