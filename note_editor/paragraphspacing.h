#pragma once

#include <cstdint>

// Space before and after the paragraph and line spacing of the editor's selection, through the
// box's paragraph format. Each routine also hands back, in `lR`, the reply of the box: the mask of
// the fields that have one value over the selection for a read, non-zero for a write accepted.

std::int32_t LireEspAvant(std::int32_t &lR);
std::int32_t LireEspApres(std::int32_t &lR);
void EcrireEspAvant(std::int32_t value, std::int32_t &lR);
void EcrireEspApres(std::int32_t value, std::int32_t &lR);

// Line spacing in twentieths of a line (20 single, 30 one and a half, 40 double, or what the
// paragraph states in twentieths), or an exact or least height in twips.
std::int32_t LireInterligne(std::int32_t &lR);
// A value of 100 or less is in twentieths of a line; above, an exact line height in twips.
void EcrireInterligne(std::int32_t value, std::int32_t &lR);
