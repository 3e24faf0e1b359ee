// Temporary folders of documents: made with mkdtemp under a per-user folder
// ($TMPDIR/tovrix-<uid>, mode 0700) and holding a file "null" locked with flock for the folder's
// life. A folder whose lock can be taken belongs to no running instance and is stale.
#pragma once

#include <string>

// The per-user folder, created when missing; "" when it cannot be made or is not the user's.
std::string TempFolderBase();

// One temporary folder, held from Create until Release (or destruction), which deletes it.
class CTempFolder {
public:
    CTempFolder() = default;
    ~CTempFolder() { Release(); }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Makes "<base>/<prefix>XXXXXX" and locks its "null" file; false (and no folder) on failure.
    bool Create(const std::string& prefix);
    void Release();
    const std::string& Path() const { return m_strTempDir; }

private:
    std::string m_strTempDir;
    int m_iNullFile = -1;
};

// Deletes every folder of the per-user folder whose name begins with prefix and whose "null"
// file is not locked by a running instance (or is missing); returns how many went.
int RemoveStaleTempFolders(const std::string& prefix);
