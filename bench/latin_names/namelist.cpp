/*
 * Builds a repeatable list of varied raw Latin names for the analysis benchmarks. A fixed-seed
 * Dice drives randomName, which draws a genus, optional hybrid marks, an epithet, authors, rank
 * levels, cultivars, brackets and tails, then may uppercase the name, double its spaces or add a
 * trailing space. benchmarkNames draws from one Dice and keeps only names whose lowercase form is
 * new. Every draw advances the shared state, so adding, removing or reordering any dice call
 * changes every name after it.
 */
#include "namelist.h"

#include <QSet>
#include <array>
#include <cstdint>

namespace {

// A small fixed generator, so the list is the same with every standard library.
class Dice {
public:
    // Advances the 64-bit linear congruential state first, then takes the bits from 33 up modulo
    // n, so the result lies in 0 to n-1; n must be positive.
    int operator()(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % std::uint64_t(n));
    }
    // True with a probability of percent in 100: chance(70) is true when the draw from 0 to 99 is
    // 0 to 69.
    bool chance(int percent) { return (*this)(100) < percent; }

private:
    // Fixed seed: the same sequence of draws, and so the same list, on every run.
    std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

template <std::size_t N> QString pick(Dice &dice, const std::array<const char16_t *, N> &from)
{
    return QString::fromUtf16(from[std::size_t(dice(int(N)))]);
}

const std::array<const char16_t *, 16> kGenera = {
    u"Rosa",      u"Mentha", u"Quercus",   u"Salix",    u"Brassica", u"Citrus",
    u"Prunus",    u"Malus",  u"Acer",      u"Festuca",  u"Carex",    u"Hieracium",
    u"Taraxacum", u"Sorbus", u"Crataegus", u"Campanula"};
const std::array<const char16_t *, 16> kEpithets = {
    u"canina",     u"alba",      u"rubra",        u"officinalis", u"vulgaris", u"montana",
    u"sylvestris", u"major",     u"minor",        u"piperita",    u"oleracea", u"robur",
    u"pendula",    u"latifolia", u"angustifolia", u"pratensis"};
const std::array<const char16_t *, 16> kAuthors = {u"L.",
                                                   u"Mill.",
                                                   u"(L.) Mill.",
                                                   u"DC.",
                                                   u"Huds.",
                                                   u"L.f.",
                                                   u"(Bechst.) Schwertschl.",
                                                   u"Desv. ex Poir.",
                                                   u"Boiss. in DC.",
                                                   u"Koch",
                                                   u"Sm.",
                                                   u"Willd.",
                                                   u"(Pers.) Gray",
                                                   u"Wallr.",
                                                   u"Lam.",
                                                   u"\u0141ojac."};
const std::array<const char16_t *, 14> kMarkers = {
    u"subsp.", u"ssp.", u"var.",        u"var",    u"fa.", u"forma",   u"subvar.",
    u"proles", u"race", u"nothosubsp.", u"n-var.", u"cv.", u"convar.", u"[var.]"};
const std::array<const char16_t *, 10> kCultivars = {
    u"'Peace'",        u"'Blue Moon'",         u"\u2018Gloire de Dijon\u2019",
    u"\"Red Sunset\"", u"'Albo-marginata'",    u"\u201CGolden Queen\u201D",
    u"'Nana'",         u"\u00ABPendula\u00BB", u"'Variegata'",
    u"'Aurea'"};
const std::array<const char16_t *, 8> kBrackets = {
    u"[nom. illeg.]", u"[nom. inval.]", u"[sic]",        u"[a] [b]",
    u"[syn.]",        u"[= Rosa alba]", u"[incl. var.]", u"[p.p.]"};
const std::array<const char16_t *, 6> kTails = {u" - wild form", u" | list 1902",
                                                u" - see note",  u" | herbarium sheet 12",
                                                u" - cult.",     u" | ?"};

QString randomName(Dice &dice)
{
    QString name = pick(dice, kGenera);
    // One draw picks the prefix: 0 to 7 gives "x Rosa", 8 to 11 gives "x-Rosa", 12 and 13 give "+
    // Rosa", and 14 to 99 give none.
    const int shape = dice(100);
    if (shape < 8)
        name = u"x "_qs + name;
    else if (shape < 12)
        name = u"x-"_qs + name;
    else if (shape < 14)
        name = u"+ "_qs + name;
    if (dice.chance(10))
        name += u" x"_qs;
    else if (dice.chance(4))
        name += u" cf."_qs;
    name += u' ' + pick(dice, kEpithets);
    if (dice.chance(70))
        name += u' ' + pick(dice, kAuthors);
    // The second draw is taken only when the first is 45 or more, so 45 in 100 names have no rank
    // level and the rest have 1 to 3.
    const int levels = dice(100) < 45 ? 0 : 1 + dice(3);
    for (int i = 0; i < levels; ++i) {
        const QString marker = pick(dice, kMarkers);
        // Sometimes glued to its epithet, as users type it.
        name += u' ' + marker + (dice.chance(15) ? u""_qs : u" "_qs) + pick(dice, kEpithets);
        if (dice.chance(50))
            name += u' ' + pick(dice, kAuthors);
    }
    if (dice.chance(25))
        name += (dice.chance(30) ? u" cv. "_qs : u" "_qs) + pick(dice, kCultivars);
    if (dice.chance(20))
        name += u' ' + pick(dice, kBrackets);
    if (dice.chance(10))
        name += pick(dice, kTails);
    // Uppercasing comes after every part is added, so markers, authors, cultivars and tails are
    // uppercased too.
    if (dice.chance(10))
        name = name.toUpper();
    // Every single space becomes two, including those inside authors, cultivar names and tails.
    if (dice.chance(8))
        name.replace(u' ', u"  "_qs);
    if (dice.chance(5))
        name += u' ';
    return name;
}

} // namespace

QStringList benchmarkNames(int count)
{
    Dice dice;
    QStringList names;
    QSet<QString> seen;
    // A count of zero or less returns an empty list without drawing; otherwise duplicates are
    // drawn again until count names are kept.
    while (names.size() < count) {
        const QString name = randomName(dice);
        // Distinct case aside, so that no name is answered from the cache.
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names << name;
        }
    }
    return names;
}
