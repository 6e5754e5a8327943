/*
 * Builds the default menu from a fixed table of rows, builds its toolbar, and carries out the
 * standard commands. Both builders add entries only on a fresh install; when BeginMenuInstall or
 * BeginToolbarInstall report the name as already installed, they return at once. DoStandardCommand
 * routes each id to a target. Clipboard ids go to the main window's EditCommand, and navigation
 * and record ids become numbered UserMenuCommand calls on the active screen. Layout ids act on the
 * main window, and "Vn_about" opens WVNABOUT. A missing main window or active screen makes each of
 * these commands do nothing.
 */
#include "runtime/shell/default_menu.h"

#include <vector>

#include "runtime/shell/app_menu.h"
#include "runtime/shell/main_window.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi::default_menu {

namespace {

enum Kind { P, C, S };

struct Row {
    int index;
    int parent;
    const char* caption;
    const char* id;
    Kind kind;
    const char* shortcut = "";
    // Only the "Vn_statusbar" row starts checked. Every row without a shortcut gets an empty one.
    bool checked = false;
};

// In creation order: the six top-level popups first, then the rest by index.
const std::vector<Row>& Rows() {
    // The table is in creation order, so each popup row comes before the rows that name its index
    // as their parent.
    static const std::vector<Row> rows = {
        {1, 0, "&Archivo", "Vn_file", P},
        {4, 0, "&Editar", "Vn_edit", P},
        {11, 0, "&Ver", "Vn_view", P},
        {12, 0, "&Acciones", "Vn_actions", P},
        {24, 0, "Ve&ntana", "Vn_window", P},
        {27, 0, "&Ayuda", "Vn_help", P},
        {2, 1, "Cerrar", "Vn_close", C},
        {3, 1, "&Salir", "Vn_exit", C},
        {5, 4, "Cor&tar", "Vn_cut", C, "Ctrl+X"},
        {6, 4, "&Copiar", "Vn_copy", C, "Ctrl+C"},
        {7, 4, "&Pegar", "Vn_paste", C, "Ctrl+V"},
        {8, 4, "&Suprimir", "Vn_delete", C},
        {9, 4, "-", "Vn_sep", S},
        {10, 4, "Seleccionar &Todo", "Vn_selectall", C},
        {13, 11, "&Anterior", "Vn_prev", C},
        {14, 11, "Próximo", "Vn_next", C},
        {15, 11, "&Primero", "Vn_first", C},
        {16, 11, "&Último", "Vn_last", C},
        {17, 11, "-", "Vn_sep", S},
        {18, 11, "&Barra de Herramientas", "Vn_toolbar", C},
        {19, 11, "&Barra de Estados", "Vn_statusbar", C, "", true},
        {20, 12, "Confir&ma", "Vn_confirm", C},
        {21, 12, "&Seleccionar", "Vn_select", C},
        {22, 12, "&Renovar", "Vn_refresh", C},
        {23, 12, "&Eliminar Registro", "Vn_delrec", C},
        {25, 24, "&Cascada", "Vn_cascade", C},
        {26, 24, "Ordenar &Iconos", "Vn_arrange", C},
        {28, 27, "&Contenido", "Vn_index", C},
        {29, 27, "&Buscar...", "Vn_search", C},
        {30, 27, "-", "Vn_sep", S},
        {31, 27, "&Acerca de", "Vn_about", C},
    };
    return rows;
}

Screen* ActiveScreen() {
    ScreenHost* host = CurrentScreenHost();
    return host ? host->ActiveScreen() : nullptr;
}

// The number is the position the active screen's UserMenuCommand receives. Prev is 0, next 1,
// first 2, last 3, refresh 4, select 5, delete record 6 and confirm 7.
void MoveMnu(int index) {
    if (Screen* s = ActiveScreen()) s->UserMenuCommand(index);
}

}  // namespace

void BuildMenu(MenuBarModel& mbr, MenuBarTarget* target, int reserved) {
    if (!BeginMenuInstall(mbr, target, kName, kFixedEntries, reserved)) return;
    for (const Row& r : Rows()) {
        // Each row is passed with its kind split into two flags, one true for P rows and one true
        // for S rows. The two constant true arguments are the same for every entry.
        mbr.AddMnu(r.parent, r.index, r.caption, r.id, r.kind == P, true, true, r.checked,
                   r.kind == S, r.shortcut);
    }
}

void BuildToolBar(ToolBarModel& tb, ToolBarTarget* tbar) {
    if (!BeginToolbarInstall(tb, tbar, kName)) return;
    // The seven buttons, including the two "vnsep" separator buttons, are added after the item
    // count is set. ChangeToolbar is called once they are all in.
    tb.SetItemCount(9);
    tb.AddBtn("Vn_cut", "Cor&tar", "Cut.bmp", false);
    tb.AddBtn("Vn_copy", "&Copiar", "Copy.bmp", false);
    tb.AddBtn("Vn_paste", "&Pegar", "Paste.bmp", false);
    tb.AddBtn("vnsep0", "", "", true);
    tb.AddBtn("Vn_refresh", "&Renovar", "Paint.bmp", false);
    tb.AddBtn("vnsep1", "", "", true);
    tb.AddBtn("Vn_help", "&Ayuda", "Help.bmp", false);
    tb.ChangeToolbar();
}

void DoStandardCommand(const std::string& id) {
    MainWindow* main = CurrentMainWindow();
    auto edit = [&](EditAction a) {
        if (main) main->EditCommand(a);
    };
    if (id == "Vn_exit") {
        if (main) main->UnloadMainWindow();
    } else if (id == "Vn_close") {
        if (Screen* s = ActiveScreen()) s->UserClose();
    } else if (id == "Vn_cut") {
        edit(EditAction::Cut);
    } else if (id == "Vn_copy") {
        edit(EditAction::Copy);
    } else if (id == "Vn_paste") {
        edit(EditAction::Paste);
    } else if (id == "Vn_delete") {
        edit(EditAction::Delete);
    } else if (id == "Vn_selectall") {
        edit(EditAction::SelectAll);
    } else if (id == "Vn_prev") {
        MoveMnu(0);
    } else if (id == "Vn_next") {
        MoveMnu(1);
    } else if (id == "Vn_first") {
        MoveMnu(2);
    } else if (id == "Vn_last") {
        MoveMnu(3);
    } else if (id == "Vn_refresh") {
        MoveMnu(4);
    } else if (id == "Vn_select") {
        MoveMnu(5);
    } else if (id == "Vn_delrec") {
        MoveMnu(6);
    } else if (id == "Vn_confirm") {
        MoveMnu(7);
    } else if (id == "Vn_toolbar") {
        if (!main) return;
        // The new state is the opposite of what the window shows now. The menu check mark is set
        // to match, so the two cannot drift apart. Without a main window neither is touched.
        bool show = !main->ToolbarVisible();
        main->SetToolbarVisible(show);
        AppMenuBar().Check("Vn_toolbar", show);
    } else if (id == "Vn_statusbar") {
        if (!main) return;
        bool show = !main->StatusBarVisible();
        main->SetStatusBarVisible(show);
        AppMenuBar().Check("Vn_statusbar", show);
    } else if (id == "Vn_cascade") {
        if (main) main->CascadeWindows();
    } else if (id == "Vn_arrange") {
        if (main) main->TileWindows();
    } else if (id == "Vn_about") {
        // The About box is the screen WVNABOUT, opened through the registry like any other screen.
        OpenScreen("WVNABOUT");
    }
    // "Vn_open", the help commands ("Vn_index", "Vn_search", "Vn_help": there
    // is no help) and any other id do nothing.
}

}  // namespace kodavi::default_menu
