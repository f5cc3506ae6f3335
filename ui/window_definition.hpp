// SPDX-License-Identifier: GPL-3.0-or-later
// Window definitions as data: one row per control, in the order of the window's control table,
// which is also the order in which Tab moves the focus. A builder (window_builder.hpp) makes
// the widgets from it; callers generate rows for grids of cells in a loop.
//
// Positions and sizes are dialog units of the window's font (a quarter of its average
// character width across, an eighth of its height down), measured from the window's client
// area, also for controls that sit on a tab of a sheet.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace quillon {

enum class ControlKind {
    Prompt,  // fixed text
    Display, // text of a bound variable through its picture; not editable
    Entry,   // editable text bound to a variable through its picture
    Button,  // with `image`: the icon above the text
    CheckBox,
    ComboBox, // editable: one of `choices` or typed text
    List,     // rows of an in-memory list
    Sheet,    // a set of tabs
    Tab,      // one tab of the sheet named by `parent`; `text` is its label
    Panel,    // a frame drawn behind the controls that follow it
    Image,    // `image` scaled to the control's size
    ProgressBar,
};

struct FontChoice {
    QString family{}; // empty: the window's font; names of another platform are mapped
    int points = 0;   // 0: the size of the window's font
    bool bold = false;
    QColor colour{}; // invalid: the desktop's colour
};

struct ControlDef {
    ControlKind kind = ControlKind::Prompt;
    QString useName{}; // becomes the widget's objectName, e.g. "?MOV:TITLE"
    QString text{};
    QString tip{};
    QString picture{}; // entries, displays and combo boxes, e.g. "n15.2", "D2", "s40"
    QString image{};   // a resource name, e.g. "files_add_48.gif" for ":/files_add_48.gif"
    int x = 0;
    int y = 0;
    int width = 0;  // 0: the control's natural width
    int height = 0; // 0: the control's natural height
    FontChoice font{};
    QStringList choices{}; // combo boxes: the texts the variable holds, shown translated
    QString parent{};      // the use name of the tab the control sits on; empty: the window
};

struct WindowDef {
    // The catalogue's context of the window's texts (caption, texts, tips, choices), which the
    // definition marks with QT_TRANSLATE_NOOP(context, …); the builder shows them translated.
    const char* context = "";
    QString caption{};
    QString icon{}; // a resource name, e.g. "book.ico"
    int width = 0;  // client area, dialog units
    int height = 0;
    FontChoice font{}; // e.g. {"MS Sans Serif", 8}
    std::vector<ControlDef> controls{};
};

} // namespace quillon
