#include "flavour.h"

const Flavour &flavour()
{
#ifdef NOTE_EDITOR_PELLOW
    static constexpr Flavour f{
        "Pellow", "Co_Rtf", "Format RichText (rtf)", "Format Text (txt)", "   Edt", false, true};
#else
    static constexpr Flavour f{"Quorvin", "Fo_Rtf", "Rtf", "Txt", "   Edit", true, false};
#endif
    return f;
}
