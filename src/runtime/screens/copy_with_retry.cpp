/*
 * Copies a file through an unnamed pending file in the target's folder and, on any failure, asks
 * the user whether to try again. CopyOnce makes one attempt: it checks the names, opens the
 * source, refuses a folder or read-only target, and streams the data through WriteAll into the
 * pending file. It then publishes the pending file under the target's name, turning any failure
 * into a message for the user. CopyFile repeats CopyOnce until it succeeds or the user declines.
 */
#include "runtime/screens/copy_with_retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/system/msgbox.h"
#include "runtime/system/unnamed_file.h"

namespace kodavi::common_dialogs {

namespace {

std::string SystemText(int err) { return std::strerror(err); }

mode_t CurrentUmask() {
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// write may store fewer bytes than asked, so the loop advances past each partial write and retries
// an interrupted call. Any other error returns false with errno left set for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One attempt; on failure `error` says why, in words for the user.
bool CopyOnce(const std::string& source, const std::string& target, std::string& error) {
    if (source.empty() || target.empty()) {
        error = "Falta el nombre del archivo de origen o de destino.";
        return false;
    }
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "No se puede leer el archivo " + source + ": " + SystemText(errno);
        return false;
    }
    struct stat sst {};
    // Only a regular file is copied; anything else is rejected after its descriptor is closed.
    if (::fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
        ::close(in);
        error = "El origen " + source + " no es un archivo.";
        return false;
    }

    struct stat tst {};
    // An existing target is checked up front. A missing target is accepted, and its folder is
    // tested only when the pending file is opened.
    if (::stat(target.c_str(), &tst) == 0) {
        if (S_ISDIR(tst.st_mode)) {
            ::close(in);
            error = "El destino " + target + " es una carpeta.";
            return false;
        }
        // Both a mode with no write bit and an access() refusal for this user count as read-only.
        if ((tst.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
            ::close(in);
            error = "El archivo de destino " + target + " es de solo lectura.";
            return false;
        }
    }

    // The copy has no name in the folder until it is whole: a kill leaves
    // nothing there. It gets the permissions of any new file.
    unnamed_file::PendingFile pending;
    if (!pending.Open(target, 0666 & ~CurrentUmask())) {
        // errno is saved before close, which could change it.
        int err = errno;
        ::close(in);
        error = "No se puede escribir en la carpeta de destino de " + target + ": " + SystemText(err);
        return false;
    }
    const int out = pending.fd();

    bool ok = true;
    int err = 0;
    // Data moves in 64 KiB chunks.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            err = errno;
            break;
        }
        // A zero-byte read is the end of the file.
        if (n == 0) break;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            err = errno;
            break;
        }
    }
    ::close(in);
    // Only a complete copy is published. A failure to read, write or publish discards the pending
    // file, and the message is built from the errno saved at that point.
    if (ok && !pending.Publish(true)) { ok = false; err = errno; }
    if (!ok) {
        pending.Discard();
        error = "No se pudo copiar " + source + " en " + target + ": " + SystemText(err);
    }
    return ok;
}

}  // namespace

int CopyFile(const std::string& Source, const std::string& Target, int& RetCode) {
    // Each pass starts with a fresh message, and the loop ends only on success or on an answer
    // other than Yes.
    for (;;) {
        std::string error;
        if (CopyOnce(Source, Target, error)) {
            RetCode = 1;
            return RetCode;
        }
        if (MsgBox(error + "\n\nRetry ?", MsgButtons::YesNo, MsgIcon::Critical,
                   "[Vantor] Copy File Error") != MsgAnswer::Yes) {
            RetCode = 0;
            return RetCode;
        }
    }
}

// For callers that do not need RetCode.
int CopyFile(const std::string& Source, const std::string& Target) {
    int rc = 0;
    return CopyFile(Source, Target, rc);
}

}  // namespace kodavi::common_dialogs
