#pragma once
// The canvas of the exported picture's bands, and the progress of an export:
// what the form's export needs from Qt.
#include <memory>
#include <string>

#include "view/picture_export.h"

class QWidget;

namespace tolvara {

// A canvas drawing in picture pixels on a band of RGB rows starting at
// picture row `firstRow`, with the view's painter (antialiased here: the
// exported picture is looked at, not measured on). Drawing ends when it is
// destroyed.
std::unique_ptr<Canvas> makeBandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount, int firstRow);

// A progress dialog over `parent` with the UTF-8 `text`, its bar and a Cancel
// button, shown and painted before it returns (before the export's first
// band); the callback it returns keeps the window answering and says whether
// to go on. The dialog goes with the callback.
ExportProgress startExportProgressDialog(QWidget* parent, const std::string& text);

}  // namespace tolvara
