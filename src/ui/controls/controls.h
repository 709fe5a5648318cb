#pragma once
// Every control of the window, for the form and its view.
#include "ui/controls/control.h"
#include "ui/controls/open_picture_dialog.h"
#include "ui/controls/paint_box.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/scroll_box.h"
#include "ui/controls/simple_controls.h"
#include "ui/controls/spin_edit.h"
#include "ui/controls/string_grid.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/track_bar.h"
#include "ui/controls/user_action.h"
