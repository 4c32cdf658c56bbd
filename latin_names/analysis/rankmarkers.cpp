#include "rankmarkers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "textcompare.h"
#include "textstorage.h"

namespace latin {

namespace {

enum class MarkerKind {
    Rank,     // a marker wherever it stands
    Cultivar, // "cv.": a marker from word 3 on; at word 2 it belongs to the binomial
    Group,    // "gr.": likewise, and rewritten at word 2 without being returned
};

struct Marker {
    MarkerKind kind;
    QStringView canonical;            // written back
    QStringView longCanonical;        // written back for the longer form of a cultivar or group
    std::array<QStringView, 8> forms; // compared forms: lower case, dots as dashes
};

// In the order in which the forms are tried.
constexpr Marker kVocabulary[] = {
    {MarkerKind::Rank, u"subsp.", {}, {u"subsp-", u"subsp", u"ssp", u"ssp-"}},
    {MarkerKind::Rank,
     u"n-subsp.",
     {},
     {u"n-subsp-", u"nothosubsp-", u"nothosubsp", u"n-ssp", u"n-ssp-"}},
    {MarkerKind::Rank, u"var.", {}, {u"var-", u"var"}},
    {MarkerKind::Rank, u"n-var.", {}, {u"n-var-", u"n-var"}},
    {MarkerKind::Rank, u"___", {}, {u"___"}},
    {MarkerKind::Rank, u"fa.", {}, {u"fa-", u"forma", u"forma-", u"fa"}},
    {MarkerKind::Rank,
     u"n-fa",
     {},
     {u"n-fa", u"n-forma-", u"n-forma", u"n-fa-", u"nothofa", u"nothoforma-", u"nothoforma",
      u"nothofa-"}},
    {MarkerKind::Rank, u"subvar.", {}, {u"subvar-", u"subvar"}},
    {MarkerKind::Rank,
     u"n-subvar.",
     {},
     {u"n-subvar-", u"n-subvar", u"nothosubvar-", u"nothosubvar"}},
    {MarkerKind::Rank, u"proles", {}, {u"proles", u"proles-"}},
    {MarkerKind::Rank,
     u"n-proles",
     {},
     {u"n-proles", u"n-proles-", u"nothoproles", u"nothoproles-"}},
    {MarkerKind::Rank, u"race", {}, {u"race", u"race-"}},
    {MarkerKind::Rank, u"n-race", {}, {u"n-race", u"n-race-", u"nothorace", u"nothorace-"}},
    {MarkerKind::Rank, u"sublusus", {}, {u"sublusus"}},
    {MarkerKind::Rank, u"convar.", {}, {u"convar-", u"convar"}},
    {MarkerKind::Cultivar, u"cv.", u"n-cv.", {u"cv-", u"n-cv-"}},
    {MarkerKind::Group, u"gr.", u"n-gr.", {u"gr-", u"n-gr-"}},
};

constexpr qsizetype kLongestForm = 12; // "nothoproles-"

// The compared forms by their first character, so that a word meets only the few forms it
// could be.
struct FormIndex {
    struct Entry {
        QStringView form;
        const Marker *marker;
    };
    std::array<std::vector<Entry>, 128> byFirst;
    std::array<unsigned, 128> lengths{}; // bit n: a form (or end word) of n characters
    FormIndex()
    {
        for (const Marker &m : kVocabulary)
            for (QStringView form : m.forms)
                if (!form.isEmpty())
                    add(form, &m);
        add(kFirstEndWord, nullptr);
        add(kLastEndWord, nullptr);
    }
    void add(QStringView form, const Marker *m)
    {
        const char16_t first = form.front().unicode();
        if (m)
            byFirst[first].push_back({form, m});
        lengths[first] |= 1u << form.size();
    }
};

const FormIndex kFormIndex;
const FormIndex &formIndex()
{
    return kFormIndex;
}

// A word as the vocabulary compares it.
struct ComparedForm {
    char16_t text[kLongestForm];
    qsizetype size = 0;
    bool bracketed = false;  // the word stood in one pair of brackets
    bool impossible = false; // cannot be a form: neither a marker nor an end word
    QStringView view() const { return QStringView(text, size); }
};

ComparedForm comparedForm(QStringView word)
{
    ComparedForm f;
    if (word.size() >= 2 && word.front() == u'[' && word.back() == u']') {
        word = word.mid(1, word.size() - 2);
        f.bracketed = true;
    }
    // Most words are ruled out by their first letter and length before any lowering.
    const FormIndex &index = formIndex();
    const char16_t first = word.isEmpty() ? u'\0' : lowerChar(word.front().unicode());
    if (word.size() > kLongestForm || first >= 128 ||
        !(index.lengths[first] & (1u << word.size()))) {
        f.impossible = true;
        return f;
    }
    for (QChar c : word) {
        const char16_t l = lowerChar(c.unicode());
        f.text[f.size++] = l == u'.' ? u'-' : l;
    }
    return f;
}

// Exact equality, inline: the forms are a few characters long, too short to be worth a call.
bool sameForm(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

const Marker *findMarker(QStringView form, qsizetype *formLength)
{
    const FormIndex &index = formIndex();
    if (form.isEmpty() || form.front().unicode() >= 128)
        return nullptr;
    for (const FormIndex::Entry &e : index.byFirst[form.front().unicode()]) {
        if (sameForm(e.form, form)) {
            *formLength = e.form.size();
            return e.marker;
        }
    }
    return nullptr;
}

} // namespace

bool isRankMarker(QStringView word, int position)
{
    const ComparedForm f = comparedForm(word);
    if (f.impossible || isEndWord(f.view()))
        return false;
    qsizetype length = 0;
    const Marker *m = findMarker(f.view(), &length);
    return m && (m->kind == MarkerKind::Rank || position >= 3);
}

qint16 iNormMarqueurRang(WordArray &vasMotbrut, const qint16 &start)
{
    int j = start;
    bool bracketed = false;
    int result = 0;
    while (!isEndWord(vasMotbrut(j)) && j != WordArray::upper) {
        ++j;
        const ComparedForm f = comparedForm(vasMotbrut(j));
        bracketed = bracketed || f.bracketed;
        if (f.impossible)
            continue;
        const QStringView w = f.view();
        const bool firstEnd = sameForm(w, kFirstEndWord);
        if (firstEnd || sameForm(w, kLastEndWord)) {
            result = j;
            setText(vasMotbrut(j), firstEnd ? kFirstEndWord : kLastEndWord);
            continue; // the loop test now ends the scan
        }
        qsizetype formLength = 0;
        const Marker *m = findMarker(w, &formLength);
        if (!m)
            continue;
        if (m->kind != MarkerKind::Rank && j == 2) {
            if (m->kind == MarkerKind::Group)
                setText(vasMotbrut(2), m->canonical);
            continue;
        }
        result = j;
        const bool shortForm = m->kind == MarkerKind::Rank || formLength == 3;
        setText(vasMotbrut(j), shortForm ? m->canonical : m->longCanonical);
        break;
    }
    if (result != 0 && bracketed)
        vasMotbrut(result) = u'[' + vasMotbrut(result) + u']';
    return qint16(result);
}

void EspaceApresMarqueur(QString &s, const QString &marker)
{
    const qsizetype a = findText(s, marker);
    if (a < 0 || marker.isEmpty())
        return;
    for (qsizetype at = a; at >= 0; at = findText(s, marker, at + 1)) {
        const qsizetype after = at + marker.size();
        if (after < s.size() && s.at(after) == u' ')
            return;
    }
    const qsizetype after = a + marker.size();
    if (after < s.size() && s.at(after) == u']')
        return;
    s.replace(a, marker.size(), marker + u' ');
}

} // namespace latin
