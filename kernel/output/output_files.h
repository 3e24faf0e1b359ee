// File helpers shared by the result writers: paths under the work folder, opening with a
// reported error, C-locale formatted writes and a checked close. Everything runs on the engine
// thread.
#pragma once

#include <cstdio>
#include <string>

// "<Result_Dir()>/<name>" for a writer (this run's Result folder, made when missing) and
// "<Work_Path>/<name>".
std::string Result_File_Path(const std::string& name);
std::string Work_File_Path(const std::string& name);

// Records lost output to `path` and, the first time for this file, reports `text` (a format
// taking the path and the reason for `errnum`) to the host output.
void Report_Lost_Output(const std::string& path, const char* text, int errnum);

// The reason an open of path failed with errnum: for a missing folder on the way (ENOENT), the
// reason that folder cannot be made when its existing parent refuses writing (a read-only
// folder), else errnum.
int Open_Failure_Reason(const std::string& path, int errnum);

// fopen that reports a failure ("Error! The file ... cannot be opened: reason") to the host
// output and returns null; the caller then skips its writes.
std::FILE* Open_Output_File(const std::string& path, const char* mode);

// Closes the file; a write or close failure (full disk) is reported. Returns 0 or -1.
int Close_Output_File(std::FILE* file, const std::string& path);

// fprintf in the "C" locale.
void Out(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A text file opened for one writer and closed (checked) at the end of its scope.
class OutputFile {
public:
    OutputFile(std::string path, const char* mode)
        : path_(std::move(path)), file_(Open_Output_File(path_, mode)), fresh_(mode && mode[0] == 'w') {}
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    explicit operator bool() const { return file_ != nullptr; }
    std::FILE* get() const { return file_; }
    int Close() {
        if (!file_) return 0;
        std::FILE* f = file_;
        file_ = nullptr;
        const int result = Close_Output_File(f, path_);
        // A file written anew that could not be written completely (a full disk) is removed
        // rather than left empty or cut.
        if (result != 0 && fresh_) std::remove(path_.c_str());
        return result;
    }

private:
    std::string path_;
    std::FILE* file_;
    bool fresh_;
};
