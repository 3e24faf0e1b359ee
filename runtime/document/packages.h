// Package files and folder trees. A package is a little-endian sequence of entries for one
// folder: name length (signed 32-bit; 0 ends the folder), name bytes, kind byte (2 a sub-folder,
// whose entries follow at once, anything else a file), and for a file its data length
// (unsigned 32-bit) and data.
#pragma once

#include <functional>
#include <string>

// Unpacks the package into folder (created when missing). 0 when the package was opened (a
// package that ends early is unpacked as far as it goes), 1 when it cannot be opened (after the
// message "找不到程序文件。"). An entry whose name holds a separator, is "." or "..", is empty or
// longer than 280 bytes, or whose length is negative, ends the unpacking: nothing is written
// outside folder. `message` shows the box; unset prints to stderr.
int ExtractPackage(const char* packagePath, const char* folder,
                   const std::function<void(const std::string&)>& message = {});

// Deletes the files of the folder whose names do not begin with '.' and, with recurse, its
// sub-folders the same way; removes the folder when no sub-folder stays. 0 on success, else the
// errno of the step that failed. A folder that cannot be listed gives 0.
unsigned DeleteDirectory(const std::string& path, bool recurse);
