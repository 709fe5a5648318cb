// The window's language handlers.
#include "ui/form/language.h"
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::changelangue() {
    const Captions& c = captionsFor(unit.state.langue);
    Button1.setCaption(std::string(c.button1));
    Button2.setCaption(std::string(c.button2));
    // A result on display is replaced by the bare prefix.
    Label4.setCaption(std::string(c.label4));
    GroupBox1.setCaption(std::string(c.groupBox1));
    RadioButton1.setCaption(std::string(c.radioButton1));
    RadioButton2.setCaption(std::string(c.radioButton2));
    Label5.setCaption(std::string(c.label5));
    RadioGroup1.setCaption(std::string(c.radioGroup1));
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
    const PictureExportCaptions& picture = pictureExportCaptionsFor(unit.state.langue);
    ShowResultsButton.setCaption(std::string(picture.showResultsButton));
    ExportPictureButton.setCaption(std::string(picture.exportPictureButton));
    showResults();
    desktop_.languageShown(unit.state.langue);
}

void TForm1::RadioGroup2Click() {
    // The result label is rewritten in the new language: a kept label of a
    // press would bring the old language back.
    pressHistory_.clear();
    unit.state.langue = RadioGroup2.itemIndex();
    changelangue();
}

}  // namespace tolvara
