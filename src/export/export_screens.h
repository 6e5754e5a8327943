#pragma once

namespace kodavi {

// Registers the screens of the declarations' export and maintenance that the
// menus and other screens open by name (ExportPanel, DeedStatusList, TemporaryFilesPanel,
// DeleteAllPanel), and the menu's agent deletion.
void RegisterExportScreens();

}  // namespace kodavi
