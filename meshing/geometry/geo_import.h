// Helpers shared by the geometry readers: the whole of a regular file in memory, and the pieces
// an arc is cut into.
#pragma once

#include <string>

namespace geoimport {

// The bytes of a regular file; false when it is missing, not a regular file or unreadable.
bool ReadWholeFile(const char* path, std::string& data);

// Pieces of equal sweep for a curve of sweep `sweep`: |sweep| / quarter rounded half up, at
// least 1.
int ArcPieces(double sweep, double quarter);

}  // namespace geoimport
