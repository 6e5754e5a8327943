#pragma once

namespace kodavi {

// Registers the export screens that other screens open by name (WEXPORTAR).
void RegisterExportScreens();

}  // namespace kodavi
