// The lock that keeps a model document to one run at a time: the file "<document>.lock" beside
// it, held with an advisory lock (flock) for as long as the document is open and removed at
// release; the document's own file is held as well. A file system that takes no locks refuses the
// document with that reason, unless the shell was started with --no-lock (SetOpenWithoutLock):
// the document is then opened unlocked, and the shell says so. The kernel drops the lock of a run that dies,
// so a lock file left behind by a dead run does not block. A folder where no lock file can be made
// (read-only, missing) leaves the document unlocked: no run can save it there either. Shell thread.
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
    // the message, in the language given, naming the lock file. True with why holding a note
    // when the document is let open without its lock (a file system without locks, with
    // SetOpenWithoutLock), else with why empty.
    bool Take(const std::string& docPath, int language, std::string& why);
    // Whether a document on a file system that takes no locks opens without its lock (the
    // shells' --no-lock), for the whole process; off at start.
    static void SetOpenWithoutLock(bool open);
    // Holds the document's file anew after a save replaced it (a new file under the name), so
    // that links made to it since meet the hold too. Nothing when no lock is held.
    void HoldDocumentAgain();
    // Removes the lock file and releases the lock; nothing when none is held.
    void Release();
    bool Held() const { return m_iFd >= 0; }
    // "<document>.lock" beside the document's file, named by its resolved path (a link at the
    // name followed to its end, the folders resolved): every name of the document meets it.
    static std::string LockPath(const std::string& docPath);

private:
    int m_iFd = -1;
    int m_iDocFd = -1;  // the document's file, held (flock) too: its hard links meet the hold
    std::string m_strPath;
};
