#pragma once
// How a finished file (a copy, a kept-aside database, a restored one) gets
// its final name without ever replacing a file of that name, by whatever
// the file system offers:
//  - a second name by a link, through the held descriptor, where the file
//    system has links;
//  - else the system's rename that refuses an existing name
//    (renameat2 with RENAME_NOREPLACE: the kernel's FAT and exFAT drivers
//    take it);
//  - else (a file system that refuses both, such as the user-space FAT
//    driver) the final name is first taken exclusively by an empty
//    placeholder, recorded in a note of a folder of the run's own in the
//    target's folder (run_folder::RunFolder), and the finished file is
//    renamed over it once the placeholder is seen to be still the one made.
//    The placeholder, the note and its folder are made and removed through
//    the target's folder held open: a naming that fails once the folder's
//    path leads elsewhere (a stick taken out) leaves none of them there.
//    A killed run leaves at most that empty placeholder, never part of a
//    file, and the note beside it, on the same file system (a stick taken
//    out takes both), lets the next start or copy that tidies that folder
//    remove it (RemoveRecordedPlaceholders).
// Whatever the road, a name holds either nothing of the file or all of it.
#include <functional>
#include <string>

namespace kodavi::final_name {

// The file to name: held open as `fd` (the descriptor keeps it whatever
// its name comes to stand for) and known by `name`, its present name, in
// the file system of its final one; empty when it has none (a file made
// without a name: only a link can name it).
struct Finished {
    int fd = -1;
    std::string name;
};

// Gives the file the name `target`. On success the file has that name only
// (its present name, while still this file, is removed). False with errno
// set on failure: EEXIST when a file has that name (nothing was changed),
// EXDEV when the target is in another file system (as the link or the
// rename answers: device numbers say nothing of it, as on an overlay whose
// layers are two file systems, where a new file shows another device than
// its folder while links and renames work). `notes` is a folder of
// the run's own where the last road records its placeholder when it is in
// the target's folder; else (or empty) that road makes one there for the
// naming.
bool Give(const Finished& file, const std::string& target, const std::string& notes);

// Gives the file the name `target` or, when a file has that name, the first
// free one of "<stem>_2<ext>" ... "<stem>_<candidates><ext>"; returns the
// name used, empty on failure (errno set, as for Give). A name with an
// engine's journal beside it (JournalBeside) is not free.
std::string GiveFree(const Finished& file, const std::string& target, int candidates,
                     const std::string& notes);

// Whether anything lies under the name of the engine's journal of a
// database named `name` ("<name>-journal", "<name>-wal"), or that cannot be
// told: the engine would play such a journal (another user's, in a folder
// others can write, or a killed write's) into a file given that name at its
// first open.
bool JournalBeside(const std::string& name);

// A second name `target` for the file held as `fd`, its present name kept:
// a link only. False with errno set where the file system has no links
// (the caller copies the file instead) or a file has that name (EEXIST).
bool GiveSecond(int fd, const std::string& target);

// Removes the empty placeholders that the notes of `notes` (a killed run's
// folder) record beside it and that are still empty regular files of this
// user (where the file system shows this user's files under another owner,
// of that owner: run_folder::Owners).
void RemoveRecordedPlaceholders(const std::string& notes);

// Whether the file named `name` is the file held as `fd` itself (not a
// link to it).
bool IsHeldAt(int fd, const std::string& name);

}  // namespace kodavi::final_name

namespace kodavi::final_name_testing {
// The roads the routine takes, in its order.
enum class Road { Link, NoReplaceRename, Placeholder };
// Tests: the file system refuses `road` (as one without links, or without
// the no-replace rename, does): the routine takes the next one.
void Refuse(Road road, bool refused);
// Tests: the road that named the last file.
Road LastRoad();
// The moments of a naming at which a test may stop the run.
enum class Step {
    Whole,             // the file is on disk, no name given yet
    PlaceholderMade,   // the final name is held by the empty placeholder
    PlaceholderSeen,   // the placeholder seen to be still the one made, the file not yet renamed over it
    Named,             // the file has its final name, its present one not yet removed
};
void SetStepHook(std::function<void(Step)> hook);
}  // namespace kodavi::final_name_testing
