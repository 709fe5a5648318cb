/*
 * Holds the close question's texts as constant French and English tables with static storage, so
 * the returned references and their string views stay valid for the whole run.
 */
#include "ui/form/close_question.h"

namespace tolvara {

namespace {
constexpr CloseQuestionTexts kFrench{
    "Le tableau contient des mesures qui n'ont été ni enregistrées, ni exportées, ni copiées. Les enregistrer à côté "
    "de leurs images avant de fermer ?",
    "Enregistrer", "Ne pas enregistrer"};
constexpr CloseQuestionTexts kEnglish{
    "The table holds measurements that were neither saved, exported nor copied. Save them beside their pictures "
    "before closing?",
    "Save", "Don't save"};
}  // namespace

// Any langue other than 0, negatives included, picks English.
const CloseQuestionTexts& closeQuestionTexts(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
