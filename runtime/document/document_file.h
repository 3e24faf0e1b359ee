// The model document file on disk: the runtime's document stream followed by the shell's
// UI-module records. A shell without UI modules (the console) keeps those records as bytes and
// writes them back unchanged.
#pragma once

#include <string>

class CKorvanDoc;

// Reads the file into doc. 0 when read; tail then holds the bytes after the runtime's stream.
// Otherwise the user has been told (a file that cannot be opened: 1) and doc is unchanged.
int OpenDocumentFile(CKorvanDoc& doc, const std::string& path, std::string& tail);

// Writes doc and tail (an empty record list when tail is empty) through a temporary file that
// replaces path only when complete. False when the save failed: the message names the file and
// the reason, the output counts as lost, and an earlier file at path is kept.
bool SaveDocumentFile(CKorvanDoc& doc, const std::string& path, const std::string& tail);
