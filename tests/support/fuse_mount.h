#pragma once
// What the tests' FUSE mounts share: running the mount tools and waiting for
// a mount to be in place or gone.
#include <filesystem>
#include <string>
#include <vector>

namespace kodavi::testing {

// Runs the program with its arguments, its output thrown away; its exit code.
int RunTool(const std::vector<std::string>& args);

// Whether `folder` is the root of another file system than its parent's.
bool MountedOver(const std::filesystem::path& folder);

// Waits (bounded) until `folder` is mounted over; whether it is.
bool WaitMounted(const std::filesystem::path& folder);

// Unmounts the FUSE mount at `folder` (a file still held by the driver
// makes it busy for a moment); whether it is gone.
bool Unmount(const std::filesystem::path& folder);

}  // namespace kodavi::testing
