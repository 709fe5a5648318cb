// The window's language handlers.
#include "ui/form/language.h"
#include "ui/form/unit1.h"

namespace tolvara {

// Rewrites every translated caption from the tables of the language in session state; it reads
// that language and never changes it, so callers set it first.
void TForm1::changelangue() {
    const Captions& c = captionsFor(session.state().langue);
    Button1.setCaption(std::string(c.button1));
    Button2.setCaption(std::string(c.button2));
    GroupBox1.setCaption(std::string(c.groupBox1));
    RadioButton1.setCaption(std::string(c.radioButton1));
    RadioButton2.setCaption(std::string(c.radioButton2));
    Label5.setCaption(std::string(c.label5));
    RadioGroup1.setCaption(std::string(c.radioGroup1));
    // Item i gets mode caption i, so each item keeps its place and the selected index stays valid
    // across languages.
    for (int i = 0; i < static_cast<int>(c.radioGroup1Items.size()); ++i)
        RadioGroup1.setItem(i, std::string(c.radioGroup1Items[static_cast<std::size_t>(i)]));
    RadioGroup2.setCaption(std::string(c.radioGroup2));
    for (int i = 0; i < static_cast<int>(c.radioGroup2Items.size()); ++i)
        RadioGroup2.setItem(i, std::string(c.radioGroup2Items[static_cast<std::size_t>(i)]));
    ResultsButton.setCaption(std::string(c.resultsButton));
    ClearResultsButton.setCaption(std::string(c.clearResultsButton));
    ExportResultsButton.setCaption(std::string(c.exportResultsButton));
    FitButton.setCaption(std::string(c.fitButton));
    LoupeButton.setCaption(std::string(c.loupeButton));
    DefaultDensityLabel.setCaption(std::string(c.defaultDensityLabel));
    OrientationButton.setCaption(std::string(c.orientationButton));
    // Picture export and measures captions come from their own tables, picked by the same language
    // number.
    const PictureExportCaptions& picture = pictureExportCaptionsFor(session.state().langue);
    ShowResultsButton.setCaption(std::string(picture.showResultsButton));
    ExportPictureButton.setCaption(std::string(picture.exportPictureButton));
    SaveMeasuresButton.setCaption(std::string(measuresCaptionsFor(session.state().langue).saveButton));
    // The folder controls' tips and toggle caption follow the same language.
    showFolderCaptions();
    // A result on display is replaced by the bare prefix, and the table
    // speaks the language.
    session.showLanguage();
    desktop_.languageShown(session.state().langue);
}

void TForm1::RadioGroup2Click() {
    // The session is told first because changelangue reads the language back from session state;
    // the index is passed as it is, and the caption tables treat any value but 0 as English.
    session.chooseLanguage(RadioGroup2.itemIndex());
    changelangue();
}

}  // namespace tolvara
