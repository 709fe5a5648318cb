#include "ui/form/close_question.h"

namespace tolvara {

namespace {
constexpr CloseQuestionTexts kFrench{
    "Le tableau contient des résultats qui n'ont été ni exportés ni copiés. Les exporter avant de fermer ?",
    "Exporter…"};
constexpr CloseQuestionTexts kEnglish{
    "The table holds results that were neither exported nor copied. Export them before closing?", "Export…"};
}  // namespace

const CloseQuestionTexts& closeQuestionTexts(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
