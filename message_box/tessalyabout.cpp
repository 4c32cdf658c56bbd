/*
 * Builds the French about text from the build macros for the maker and the version, and opens the
 * maker's page through the opener, only when the homepage macro is not empty.
 */
#include "tessalyabout.h"

#include "system/opener.h"
#include "tessalybuild.h"

namespace tessaly {

QString aboutText()
{
    return QStringLiteral("Tessaly : le contrôle msg, boîte de message étendue de %1.\r\n\r\n"
                          "Version %2.%3.%4\r\n\r\n"
                          "Voulez-vous ouvrir la page web de l'auteur ?")
        .arg(QStringLiteral(TESSALY_MAKER))
        .arg(TESSALY_VERSION_MAJOR)
        .arg(TESSALY_VERSION_MINOR)
        .arg(TESSALY_VERSION_PATCH);
}

void openMakerPage()
{
    const QString page = QStringLiteral(TESSALY_HOMEPAGE);
    if (!page.isEmpty())
        ctl::Opener::openWebLink(page);
}

} // namespace tessaly
