// The Sabulo particle file: the one reader and writer of the text format shared by the kernel,
// the runtime model and the meshing plug-in. Line 1 "Total Ball No N", line 2 the column header,
// then N lines of number, type, group, model, radius and the centre. The reader takes the file as
// whitespace-separated tokens (line breaks and "\r\n" alike), checks the count against the file
// before it allocates and refuses a file whose tokens do not read as their kind, so a cut or
// corrupted file yields nothing. Plain functions on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrix {

struct ParticleFileRecord {
    int32_t Type = 1;  // 1 disc, 2 sphere
    int32_t Group = 1;
    int32_t Model = 1;
    double Rad = 0.0;
    double Centre[3] = {0, 0, 0};
    int32_t Number = 0;  // the number the file gives the particle (read only)
};

// The records of a file's text; false with the reason when it is not a whole particle file.
// failedRecord, when given, receives the index of the first record that does not read (the
// count when the file is too short for it), or -1 when the count itself does not read.
bool ParseParticleFile(std::string_view text, std::vector<ParticleFileRecord>& records, std::string& reason,
                       int32_t* failedRecord = nullptr);
// Reads path (a regular file within the text bound); false with the reason.
bool ReadParticleFile(const std::string& path, std::vector<ParticleFileRecord>& records, std::string& reason);
// The text of a file of the records, numbered from 1.
std::string FormatParticleFile(const std::vector<ParticleFileRecord>& records);
// Writes the file; false with the reason when it cannot be written completely.
bool WriteParticleFile(const std::string& path, const std::vector<ParticleFileRecord>& records,
                       std::string& reason);

}  // namespace tovrix
