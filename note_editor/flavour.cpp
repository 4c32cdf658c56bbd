/*
 * Picks the Pellow or Quorvin set of names and switches at compile time; each set is a constexpr
 * static, so every call returns the same object.
 */
#include "flavour.h"

const Flavour &flavour()
{
#ifdef NOTE_EDITOR_PELLOW
    static constexpr Flavour f{
        "Pellow",       "Co_Rtf", "Format RichText (rtf)", "Format Text (txt)", "   Edt",
        false,          true,     "Co_Paragraph",          "Co_Trouver",        "Co_Symbols",
        "Co_Apprendre", true};
#else
    static constexpr Flavour f{"Quorvin",    "Fo_Rtf",     "Rtf",          "Txt",
                               "   Edit",    true,         false,          "Fo_Paragraph",
                               "Fo_Trouver", "Fo_Symbols", "Fo_Apprendre", false};
#endif
    return f;
}
