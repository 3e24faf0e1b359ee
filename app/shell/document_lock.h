// The lock that keeps a model document to one run at a time: the file "<document>.lock" beside
// it, held with an advisory lock (flock) for as long as the document is open and removed at
// release. The kernel drops the lock of a run that dies, so a lock file left behind by a dead
// run does not block. A folder where no lock file can be made (read-only, missing) leaves the
// document unlocked: no run can save it there either. Shell thread.
#pragma once

#include <string>

class CDocumentLock {
public:
    CDocumentLock() = default;
    ~CDocumentLock() { Release(); }
    CDocumentLock(const CDocumentLock&) = delete;
    CDocumentLock& operator=(const CDocumentLock&) = delete;

    // Takes the lock of the document at docPath (an earlier lock of this object is released
    // first). False when another run holds it or the lock file cannot be used: why then holds
    // the message, in the language given, naming the lock file.
    bool Take(const std::string& docPath, int language, std::string& why);
    // Removes the lock file and releases the lock; nothing when none is held.
    void Release();
    bool Held() const { return m_iFd >= 0; }
    // "<document>.lock".
    static std::string LockPath(const std::string& docPath) { return docPath + ".lock"; }

private:
    int m_iFd = -1;
    std::string m_strPath;
};
