/*
 * Sets and reads which option of a radio-button group is checked, using its position in the span.
 */
#include "optiongroup.h"

#include <QRadioButton>

namespace ctl {

void checkOnly(std::span<QRadioButton *const> options, int checked)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        // While auto-exclusivity is on, Qt will not uncheck the checked button, so it is turned
        // off for the change; that is what lets index -1 clear every option.
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(int(i) == checked);
        options[i]->setAutoExclusive(true);
    }
}

int checkedIndex(std::span<QRadioButton *const> options)
{
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return int(i);
    return -1;
}

} // namespace ctl
