// The UI-module records of a model document file, after the runtime's document stream: one
// record per module that keeps data (id form: 16, the 16-byte id, name and description of at
// most 255 bytes each with a length byte, a 64-bit data size, the data), the end byte 0 and the
// version byte 0. A record whose module is not installed is kept and written back unchanged.
// Modules are called with the document as argument and the stream as out: an std::istream for
// code 3 (positioned at the record's data), an std::ostream for codes 1 and 4.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/gui/ui_modules.h"

namespace gui {

struct UiModuleRecord {
    bool m_bHasId = false;
    UiModuleId m_id;
    std::string m_strName, m_strDescription;
    std::string m_strData;
};

struct UiRecordsRead {
    bool m_bShortRead = false;  // the records were cut off ("Error reading UI data.")
    int m_iVersion = 0;         // -1 when the version byte is missing
};

// Reads the records of in: modules with data get code 3, the others' records are appended to
// kept. Stops at the end byte or at the first short read, keeping what was read.
UiRecordsRead ReadUiRecords(std::istream& in, const CUiModules& modules, void* document,
                            std::vector<UiModuleRecord>& kept);

// Writes the kept records, then a record for every module that answers code 1 (its data
// written by the module on code 4, its size patched after), then the end and version bytes.
void WriteUiRecords(std::ostream& out, const std::vector<UiModuleRecord>& kept, const CUiModules& modules,
                    void* document);

}  // namespace gui
