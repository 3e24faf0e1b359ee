/* Preloaded into a console to play file systems that lock badly, chosen by TOVRIX_LOCK_FAULT:
 * "nolocks": flock fails with ENOLCK (NFS without its lock daemon);
 * "squash": a file made with O_EXCL whose name ends in ".lock" shows the owner 65534, as a
 *            root-squashing server gives it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

static int fault(const char* name) {
    const char* f = getenv("TOVRIX_LOCK_FAULT");
    return f && strcmp(f, name) == 0;
}

int flock(int fd, int op) {
    static int (*real)(int, int);
    if (fault("nolocks")) {
        errno = ENOLCK;
        return -1;
    }
    if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, op);
}

static void squash(const char* path, int flags, int fd) {
    const size_t n = strlen(path);
    if (fd >= 0 && fault("squash") && (flags & O_CREAT) && (flags & O_EXCL) && n > 5 &&
        strcmp(path + n - 5, ".lock") == 0)
        if (fchown(fd, 65534, 65534) != 0) _exit(99);
}

#define OPEN_WRAPPER(NAME)                                                         \
    int NAME(const char* path, int flags, ...) {                                   \
        static int (*real)(const char*, int, ...);                                 \
        mode_t mode = 0;                                                           \
        if (flags & (O_CREAT | O_TMPFILE)) {                                       \
            va_list ap;                                                            \
            va_start(ap, flags);                                                   \
            mode = va_arg(ap, mode_t);                                             \
            va_end(ap);                                                            \
        }                                                                          \
        if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #NAME); \
        const int fd = real(path, flags, mode);                                    \
        squash(path, flags, fd);                                                   \
        return fd;                                                                 \
    }
OPEN_WRAPPER(open)
OPEN_WRAPPER(open64)
