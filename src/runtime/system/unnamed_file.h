#pragma once
// A file written in its destination folder without a name until it is whole:
// a process killed while it writes leaves nothing behind in that folder.
// Where the file system cannot make a file without a name, it is written
// under a hidden passing name (".<name>.XXXXXX") locked while it is written,
// so a later clean-up can tell an abandoned one from one in progress.
#include <sys/types.h>

#include <functional>
#include <string>

namespace kodavi::unnamed_file {

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // A file never published is discarded.
    ~PendingFile();

    // Starts the file that is to become `target`, with the permissions
    // `mode` once published (until then, where it has a passing name, it is
    // readable by its owner only). False (errno set) when the folder cannot
    // take it.
    bool Open(const std::string& target, mode_t mode);
    int fd() const { return fd_; }
    // The passing name it is written under, where it has one (empty once
    // published or discarded, and for a file without a name).
    const std::string& PassingPath() const { return named_; }

    // Writes the data to disk and gives the file its name `target`: an
    // existing file of that name is replaced when `replace`, else the
    // publication fails with EEXIST (named as final_name::Give names, with
    // `notes` the run's own folder its last road needs). The folder's entry
    // is synced too. False (errno set) on failure; the file is then
    // discarded.
    bool Publish(bool replace, const std::string& notes = {});
    // Publishes under `target`, or, when a file has that name, under the
    // first free one of "<stem>_2<ext>" ... "<stem>_<candidates><ext>",
    // never replacing a file (final_name::GiveFree); returns the name used,
    // empty on failure. `whole`, when given, is asked with the file's
    // descriptor once the file is on disk, just before it is named, whether
    // it holds what was meant (read back); when not, it is discarded without
    // a name (errno EIO).
    std::string PublishUnder(int candidates, const std::string& notes = {},
                             const std::function<bool(int)>& whole = {});

    // Gives up the file (nothing is left of it).
    void Discard();

private:
    void TakeFinalMode();
    int fd_ = -1;
    mode_t mode_ = 0600;
    std::string target_;
    std::string named_;  // the passing name where the file has one
};

// Whether `fileName` is a passing name PendingFile gives a file that is to
// become `finalName`'s sibling (".<finalName>.XXXXXX").
bool IsPassingName(const std::string& fileName);

// Whether no process is writing the passing file at `path` (its lock can be
// taken). A file that is gone counts as not in use; one that cannot be
// opened to test its lock (another user's, in a folder others can write) is
// not known to be abandoned and counts as in use.
bool Abandoned(const std::string& path);

// Removes from `folder` the regular files whose name `isPassing` takes for a
// passing name and that are Abandoned: what killed writers left there. One
// that a running writer holds stays, whoever it belongs to; links are never
// followed nor removed, nor is a file of any other name.
void RemoveAbandonedPassingFiles(const std::string& folder,
                                 const std::function<bool(const std::string&)>& isPassing);

// Writes a file's data and its folder's entry to disk; false on failure.
bool SyncFile(const std::string& path);
bool SyncFolder(const std::string& folder);

}  // namespace kodavi::unnamed_file

namespace kodavi::unnamed_file_testing {
// Tests: write through passing names, as where O_TMPFILE is missing.
void UsePassingNames(bool use);
// Tests: called when a file being published is whole and on disk, just
// before it gets its final name.
void SetBeforeNamingHook(std::function<void()> hook);
}  // namespace kodavi::unnamed_file_testing
