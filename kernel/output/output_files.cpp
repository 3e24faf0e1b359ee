#include "kernel/output/output_files.h"

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstring>

#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "platform/numbers.h"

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
    return Work_Path + "/Result/" + name;
}

std::string Work_File_Path(const std::string& name) {
    return Work_Path + "/" + name;
}

std::FILE* Open_Output_File(const std::string& path, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        Report(tovrix::FormatC("Error! The file \"%s\" cannot be opened: %s", path.c_str(),
                               std::strerror(errno)));
    return f;
}

int Close_Output_File(std::FILE* file, const std::string& path) {
    if (!file) return 0;
    const bool failed = std::ferror(file) != 0;
    const int closed = std::fclose(file);
    if (failed || closed != 0) {
        Report(tovrix::FormatC("Error! The file \"%s\" could not be written completely: %s", path.c_str(),
                               std::strerror(errno ? errno : EIO)));
        return -1;
    }
    return 0;
}

void Out(std::FILE* file, const char* format, ...) {
    if (!file) return;
    locale_t old = uselocale(CLocale());
    va_list ap;
    va_start(ap, format);
    std::vfprintf(file, format, ap);
    va_end(ap);
    uselocale(old);
}
