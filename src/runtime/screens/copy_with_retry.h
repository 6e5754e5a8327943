// VNCMDDLG_MOD — file copy with the user's choice to retry
#pragma once
// File copy with the user's choice to retry.
#include <string>

namespace kodavi::common_dialogs {

// Copies Source onto Target, replacing a Target that exists. The copy is
// written in Target's folder without a name and only then takes Target's
// place, so a failed copy never leaves a half-written Target nor loses the old
// one. A read-only Target is refused. On a failure the reason is shown with
// "Retry ?" (Yes/No): Yes tries again, No gives up.
// Returns 1 when the file was copied, 0 when the user gave up; RetCode gets
// the same value.
int CopyFile(const std::string& Source, const std::string& Target, int& RetCode);
int CopyFile(const std::string& Source, const std::string& Target);

}  // namespace kodavi::common_dialogs
