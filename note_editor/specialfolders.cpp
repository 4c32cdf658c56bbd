/*
 * Gives the temporary folder with a trailing slash, and maps the four listed shell folder numbers
 * to system folder paths; any other number gives an empty string.
 */
#include "specialfolders.h"

#include "notepaths.h"
#include "system/folders.h"

QString RepTemp()
{
    return DossierTemp() + QLatin1Char('/');
}

QString RepSpecial(QWidget *form, int folderId)
{
    (void)form;
    struct Known {
        int id;
        ctl::Folder folder;
    };
    static constexpr Known kKnown[] = {
        {5, ctl::Folder::Documents},
        {36, ctl::Folder::Windows},
        {37, ctl::Folder::System},
        {38, ctl::Folder::ProgramFiles},
    };
    for (const Known &k : kKnown)
        if (k.id == folderId)
            return ctl::folderPath(k.folder);
    return {};
}
