// The analysis of one raw name, in the order of its stages: cut-offs, marker and quote
// rewrites, the trailing-space indicator, bracket groups and glued markers, the character pass
// that wraps a quoted cultivar, the word list, rank markers, the binomial and infraspecific
// rows, the removal of the end words, the indicators and the results.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "latinnameanalysis.h"
#include "nameforms.h"
#include "nametext.h"
#include "rankmarkers.h"
#include "textcompare.h"
#include "textstorage.h"

namespace latin {

namespace {

constexpr int kMaxWords = 27;
constexpr qsizetype kMaxWorkingText = 32767;

// A comment behind " - " or a tail behind "|" is no part of the name.
void cutOffTails(QString &s)
{
    if (s.size() > 20) {
        if (const qsizetype bar = findChar(s, u'|'); bar >= 0)
            s.truncate(bar);
    }
    if (s.size() > 10) {
        if (const qsizetype dash = findText(s, u" - "); dash >= 0)
            s.truncate(dash);
    }
}

// Markers written without their dot, and a cultivar in quotes needs no "cv.".
void rewriteMarkersAndQuotes(QString &s)
{
    // Every text looked for here ends in a space: the spaces of the name tell which of them
    // occur at all (most names hold none), so that only those are searched and replaced.
    enum : unsigned { VarSpace = 1, SubspSpace = 2, ConvarDotSpace = 4, CultivarSign = 8 };
    unsigned present = 0;
    auto endsAt = [&](qsizetype space, QStringView what) {
        const qsizetype at = space + 1 - what.size();
        return at >= 0 && sameAt(s, at, what);
    };
    auto lookBefore = [&](qsizetype i) {
        switch (lowerChar(s[i - 1].unicode())) {
        case u'r':
            if (endsAt(i, u"var "))
                present |= VarSpace;
            break;
        case u'p':
            if (endsAt(i, u"subsp "))
                present |= SubspSpace;
            break;
        case u'.':
            if (endsAt(i, u" convar. "))
                present |= ConvarDotSpace;
            else if (endsAt(i, u" cv. "))
                present |= CultivarSign;
            break;
        default:
            break;
        }
    };
    // The spaces from the second character on, eight characters at a time where the processor
    // allows: one comparison gives every space of the block.
    const char16_t *chars = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    qsizetype i = 1;
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi16(short(u' '));
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        // Two bits per character: a space sets both.
        for (unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, spaces))); hits;
             hits &= hits - 1, hits &= hits - 1)
            lookBefore(i + (std::countr_zero(hits) >> 1));
    }
#endif
    for (; i < n; ++i)
        if (chars[i] == u' ')
            lookBefore(i);
    struct Rewrite {
        unsigned needs;
        QStringView what, by;
    };
    static constexpr Rewrite kRewrites[] = {
        {VarSpace, u"[var ]", u"[var.]"},
        {SubspSpace, u"[subsp ]", u"[subsp.]"},
        {VarSpace, u"var ", u"var. "},
        {SubspSpace, u"subsp ", u"subsp. "},
        {ConvarDotSpace, u" convar. ", u" cv. "},
    };
    for (const Rewrite &r : kRewrites) {
        if (!(present & r.needs) || !replaceText(s, r.what, r.by))
            continue;
        // "convar " has just become "convar. ", which the last rewrite makes " cv. ".
        if (r.needs == VarSpace)
            present |= ConvarDotSpace;
        if (r.needs == ConvarDotSpace)
            present |= CultivarSign;
    }
    if (!(present & CultivarSign))
        return;
    for (QChar &ch : s) {
        if (ch == u'"' || ch == u'\u00AB' || ch == u'\u00BB')
            ch = u'\'';
    }
    if (containsText(s, u" cv. '"))
        replaceText(s, u" cv. ", u" ");
}

// 1 when the name ended with a space, except after a lone hybrid, comparison or
// cultivar sign at its very end.
qint16 trailingSpaceIndicator(const QString &s)
{
    const qsizetype n = s.size();
    // Positions are 1-based and a missing text counts as position 0, as the rule reads.
    auto position = [&](QStringView what) { return findText(s, what) + 1; };
    if (!s.endsWith(u' '))
        return 0;
    qint16 indicator = 1;
    if (sameText(s, u"x "))
        indicator = 0;
    if (position(u" x ") == n - 2)
        indicator = 0;
    if (position(u" cf. ") == n - 4)
        indicator = 0;
    if (position(u" cv. ") == n - 4)
        indicator = 0;
    return indicator;
}

// How the character pass treats a character. It needs the Windows-1252 code only of the
// space and of the quotation marks; every other character, in the code page or not, is copied
// as it is.
enum class CharClass { Space, Quote, OpeningQuote, RightQuote, Other };

struct CharKind {
    CharClass cls;
    int code; // Windows-1252 code of a space or quote
};

CharKind classify(char16_t c)
{
    switch (c) {
    case u' ':
        return {CharClass::Space, 32};
    case u'"':
        return {CharClass::Quote, 34};
    case u'\'':
        return {CharClass::Quote, 39};
    case u'\u2018':
        return {CharClass::OpeningQuote, 145};
    case u'\u201C':
        return {CharClass::OpeningQuote, 147};
    case u'\u02DC':
        return {CharClass::Quote, 152};
    case u'\u00AB':
        return {CharClass::Quote, 171};
    case u'\u00BB':
        return {CharClass::Quote, 187};
    case u'\u2019':
        return {CharClass::RightQuote, 146};
    case u'\u201D':
        return {CharClass::RightQuote, 148};
    default:
        return {CharClass::Other, 0};
    }
}

// The first quoted part of the name becomes the words "___", "__" and the quoted
// name, its inner spaces written "_" so that a cultivar name of several words stays one word.
QString wrapQuotedCultivar(const QString &t)
{
    // Without a quote the text passes unchanged; the check runs without a branch per
    // character (every quote is '"', "'" or beyond U+00AA).
    std::uint16_t quotes = 0;
    for (QChar c : t)
        quotes |= std::uint16_t(int(c == u'"') | int(c == u'\'') | int(c.unicode() > 0xAA));
    if (!quotes)
        return t;

    const qsizetype L = t.size();
    const QChar *chars = t.constData();
    // Only the one opening quote and the quote that closes it write more than one character
    // for a character read.
    static constexpr QStringView kOpening = u" ___ __ '";
    QString outText(L + kOpening.size() + 1, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(outText.data());
    char16_t *o = begin;
    // Runs of spaces are written as one and none leads, which spares the normalising that
    // follows a second pass.
    struct Writer {
        char16_t *const begin;
        char16_t *&o;
        void append(char16_t c)
        {
            if (c != u' ' || (o != begin && o[-1] != u' '))
                *o++ = c;
        }
        void append(QChar c) { append(c.unicode()); }
        void append(QStringView s)
        {
            for (QChar c : s)
                append(c.unicode());
        }
    } out{begin, o};
    bool inQuote = false;
    bool quoteOpened = false;
    bool openedByLeftMark = false;
    auto at = [&](qsizetype i) { return i >= 0 ? chars[i].unicode() : u'_'; };
    for (qsizetype i = 0; i < L; ++i) {
        const char16_t c = chars[i].unicode();
        if (c > u'\'' && c < 0x80) { // no space nor quote among them
            *o++ = c;
            continue;
        }
        const CharKind kind = classify(c);
        switch (kind.cls) {
        case CharClass::Other:
            out.append(QChar(c));
            break;
        case CharClass::Space:
            out.append(char16_t(inQuote ? u'_' : u' '));
            break;
        case CharClass::Quote:
        case CharClass::OpeningQuote: {
            const char16_t p1 = at(i - 1);
            const char16_t p2 = at(i - 2);
            const char16_t p3 = at(i - 3);
            const char16_t next = i + 1 < L ? chars[i + 1].unicode() : u' ';
            // A quote after a one-character word between spaces (as in x 'Name') never opens.
            const bool afterSingleLetter = p3 == u' ' && p2 != u' ';
            if (p1 == u' ' && !quoteOpened && kind.code != 187 && !afterSingleLetter) {
                inQuote = quoteOpened = true;
                openedByLeftMark = kind.cls == CharClass::OpeningQuote;
                out.append(kOpening);
            } else if (next == u' ' && kind.code != 171 && inQuote) {
                inQuote = false;
                out.append(QStringView(u"' "));
            } else {
                out.append(char16_t(u'\''));
            }
            break;
        }
        case CharClass::RightQuote: {
            // Typographic quotes close in pairs: the right mark ends what a left mark opened.
            const char16_t next = i + 1 < L ? chars[i + 1].unicode() : u' ';
            if (inQuote && openedByLeftMark && next == u' ') {
                inQuote = false;
                out.append(QStringView(u"' "));
            } else {
                out.append(QChar(c));
            }
            break;
        }
        }
    }
    if (o != begin && o[-1] == u' ')
        --o;
    outText.truncate(o - begin);
    return outText;
}

// The words, with a glued hybrid sign ("x-") and a marker glued by its dot split off
// near the head of the name. Returns the number of words.
int splitWords(const QString &text, WordArray &words)
{
    int k = 0;
    auto splitHybridSign = [&] {
        QString &w = words(k);
        if (!startsWithText(w, u"x-"))
            return;
        QString rest = w.mid(2);
        w.truncate(1);
        words(++k) = std::move(rest);
    };
    // Only a rank marker is cut from the word it is glued to: an author abbreviation such as
    // "(L.)" or "L.f." keeps its dots.
    auto splitAtDot = [&] {
        QString &w = words(k);
        const qsizetype dot = findChar(w, u'.');
        if (dot < 0 || dot >= w.size() - 1 || !isRankMarker(QStringView(w).left(dot), k))
            return;
        QString rest = w.mid(dot + 1);
        w.truncate(dot);
        words(++k) = std::move(rest);
    };
    qsizetype from = 0;
    const qsizetype n = text.size();
    // Read as if followed by one space: an empty text is one empty word.
    while (from <= n && k < kMaxWords) {
        qsizetype space = findChar(text, u' ', from);
        if (space < 0)
            space = n;
        setText(words(++k), QStringView(text).mid(from, space - from));
        from = space + 1;
        if (k == 1)
            splitHybridSign();
        if (k == 2)
            splitHybridSign();
        if (k == 2)
            splitAtDot();
        if (k == 3)
            splitHybridSign();
        if (k == 3 && !words(k).endsWith(u".]"))
            splitAtDot();
        if (k == 4)
            splitAtDot();
    }
    return k;
}

struct MarkerPositions {
    std::array<int, 6> P{}; // P[0] is where the first scan starts
    int end = 0;            // E: the last word that belongs to the name
};

// Up to four rank markers, each rewritten in canonical form.
MarkerPositions findMarkers(AnalysisState &st)
{
    MarkerPositions m;
    st.vaiIndic(5) = 0;
    st.EstErreur = false;
    m.P[0] = 1;
    for (int i = 1; i <= 5; ++i) {
        const qint16 found = iNormMarqueurRang(st.vasMotbrut, qint16(m.P[i - 1]));
        // No scan runs from an end word: a name whose first word is one ends right there.
        m.P[i] = found != 0 ? found : m.P[i - 1];
        const QString &w = st.vasMotbrut(m.P[i]);
        const bool first = sameText(w, kFirstEndWord);
        if (first || sameText(w, kLastEndWord)) {
            m.end = first ? m.P[i] : m.P[i] - 1;
            st.vaiIndic(5) = qint16(i - 1);
            break;
        }
    }
    return m;
}

// Words `from` to `to` joined by single spaces and trimmed, written to `out`; empty when there
// are none. A cell keeps its storage from one name to the next, so the joined words go there
// when no other text shares it.
void joinWords(const WordArray &words, int from, int to, QString &out)
{
    if (from > to) {
        out = QString();
        return;
    }
    if (from == to) {
        out = words(from).startsWith(u' ') || words(from).endsWith(u' ')
                  ? trimSpaces(words(from)).toString()
                  : words(from);
        return;
    }
    qsizetype size = to - from;
    for (int i = from; i <= to; ++i)
        size += words(i).size();
    if (out.isDetached() && out.capacity() >= size)
        out.resize(size);
    else
        out = QString(size, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *o = begin;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            *o++ = u' ';
        const QString &word = words(i);
        const char16_t *w = reinterpret_cast<const char16_t *>(word.constData());
        o = std::copy(w, w + word.size(), o);
    }
    // Empty words at either end leave spaces there.
    const QStringView trimmed = trimSpaces(out);
    if (trimmed.size() != out.size()) {
        const qsizetype lead = trimmed.data() - out.constData();
        std::copy(begin + lead, begin + lead + trimmed.size(), begin);
        out.truncate(trimmed.size());
    }
}

// Genus, species epithet and species authors.
void fillBinomial(AnalysisState &st, const MarkerPositions &m)
{
    const WordArray &w = st.vasMotbrut;
    CombinationTable &t = st.vasCombLin;
    enum class Form { Normal, Hybrid, Cultivar, Comparison };
    Form form = Form::Normal;
    if (sameText(w(1), u"x") || sameText(w(2), u"x"))
        form = Form::Hybrid;
    if (sameText(w(2), u"cv."))
        form = Form::Cultivar;
    if (sameText(w(2), u"cf."))
        form = Form::Comparison;

    int r = 4; // the first author word
    switch (form) {
    case Form::Normal:
        r = 3;
        t(0, 1) = w(1);
        t(0, 2) = lower(w(2));
        break;
    case Form::Hybrid:
        if (sameText(trimSpaces(w(1)), u"x")) {
            t(0, 1) = QStringLiteral("x ") + w(2);
            t(0, 2) = lower(w(3));
        }
        if (sameText(trimSpaces(w(2)), u"x")) {
            t(0, 1) = w(1);
            t(0, 2) = QStringLiteral("x ") + lower(w(3));
        }
        break;
    case Form::Cultivar:
        t(0, 1) = w(1);
        t(0, 2) = lower(w(2)) + u' ' + w(3);
        break;
    case Form::Comparison:
        t(0, 1) = w(1);
        t(0, 2) = lower(w(2)) + u' ' + lower(w(3));
        break;
    }
    if (r < m.P[1])
        joinWords(w, r, m.P[1] - 1, t(0, 3));

    // A hybrid sign standing alone before the epithet takes the epithet from the authors.
    if (r == 4 && sameText(trimSpaces(t(0, 2)), u"x")) {
        const QStringView authors = t(0, 3);
        const qsizetype space = findChar(authors, u' ');
        const QStringView epithet = space < 0 ? authors : authors.left(space);
        const QStringView rest = space < 0 ? QStringView() : authors.mid(space + 1);
        QString moved = QStringLiteral("x ");
        moved += epithet;
        QString remaining = trimSpaces(rest).toString();
        t(0, 2) = trimSpaces(moved).toString();
        t(0, 3) = std::move(remaining);
    }
}

// How a marker word places its level.
enum class MarkerGroup { Subspecies, Variety, Proles, Lowest, Sublusus, Cultivar, Other };

MarkerGroup markerGroup(QStringView e)
{
    struct Entry {
        QStringView text;
        MarkerGroup group;
    };
    static constexpr Entry kGroups[] = {
        {u"subsp.", MarkerGroup::Subspecies},   {u"n-subsp.", MarkerGroup::Subspecies},
        {u"[subsp.]", MarkerGroup::Subspecies}, {u"[n-subsp.]", MarkerGroup::Subspecies},
        {u"var.", MarkerGroup::Variety},        {u"n-var.", MarkerGroup::Variety},
        {u"[var.]", MarkerGroup::Variety},      {u"[n-var.]", MarkerGroup::Variety},
        {u"___", MarkerGroup::Variety},         {u"proles", MarkerGroup::Proles},
        {u"[proles]", MarkerGroup::Proles},     {u"n-proles", MarkerGroup::Proles},
        {u"[n-proles]", MarkerGroup::Proles},   {u"fa.", MarkerGroup::Lowest},
        {u"n-fa", MarkerGroup::Lowest},         {u"[fa.]", MarkerGroup::Lowest},
        {u"[n-fa]", MarkerGroup::Lowest},       {u"race", MarkerGroup::Lowest},
        {u"[race]", MarkerGroup::Lowest},       {u"n-race", MarkerGroup::Lowest},
        {u"[n-race]", MarkerGroup::Lowest},     {u"subvar.", MarkerGroup::Lowest},
        {u"[subvar.]", MarkerGroup::Lowest},    {u"n-subvar.", MarkerGroup::Lowest},
        {u"[n-subvar.]", MarkerGroup::Lowest},  {u"sublusus", MarkerGroup::Sublusus},
        {u"cv.", MarkerGroup::Cultivar},        {u"n-cv.", MarkerGroup::Cultivar},
        {u"convar.", MarkerGroup::Cultivar},
    };
    for (const Entry &entry : kGroups)
        if (entry.text.size() == e.size() && sameText(e, entry.text))
            return entry.group;
    return MarkerGroup::Other;
}

// The rows of up to three infraspecific levels.
void fillInfraspecificRows(AnalysisState &st, const MarkerPositions &m)
{
    const WordArray &w = st.vasMotbrut;
    CombinationTable &t = st.vasCombLin;
    const int count = st.vaiIndic(5);
    auto place = [&](int row, QString e, QString f, QString g) {
        t(row, 1) = std::move(e);
        t(row, 2) = std::move(f);
        t(row, 3) = std::move(g);
    };
    // The level of a proles marker depends on how many markers the name has.
    auto prolesRow = [&](int marker) {
        static constexpr int kRows[2][5] = {{0, 3, 2, 1, 0}, {0, 0, 3, 2, 0}};
        return kRows[marker - 1][count];
    };

    for (int marker = 1; marker <= 2 && marker <= count; ++marker) {
        const int p = m.P[marker];
        const QString &e = w(p);
        const QString &f = w(p + 1);
        const MarkerGroup group = markerGroup(e);
        int row = 0;
        switch (group) {
        case MarkerGroup::Subspecies:
            row = marker == 1 ? 1 : 0;
            break;
        case MarkerGroup::Variety:
            row = (marker == 2 && !t(2, 2).isEmpty()) ? 3 : 2;
            break;
        case MarkerGroup::Proles:
            row = prolesRow(marker);
            break;
        case MarkerGroup::Sublusus:
            row = marker == 1 ? 3 : 0;
            break;
        case MarkerGroup::Lowest:
        case MarkerGroup::Cultivar:
            row = 3;
            break;
        case MarkerGroup::Other:
            break;
        }
        if (row == 0)
            continue;
        joinWords(w, p + 2, m.P[marker + 1] - 1, t(row, 3));
        t(row, 1) = lower(e);
        t(row, 2) = group == MarkerGroup::Cultivar ? f : lower(f);
    }

    if (count >= 3) {
        // A fourth marker and its words are authors of the third.
        const int p = m.P[3];
        joinWords(w, p + 2, m.end - 1, t(3, 3));
        const QString g = t(3, 3);
        switch (markerGroup(w(p))) {
        case MarkerGroup::Lowest:
        case MarkerGroup::Variety:
        case MarkerGroup::Cultivar:
            place(3, lower(w(p)), lower(w(p + 1)), g);
            break;
        default:
            break;
        }
    }
}

// The end words leave the cells.
void removeEndWords(CombinationTable &t)
{
    // Both end words end in a dash, and the shorter has four characters.
    for (QString &cell : t.values()) {
        if (cell.size() < kLastEndWord.size() || findChar(cell, u'-') < 0)
            continue;
        const qsizetype first = findText(cell, kFirstEndWord);
        const qsizetype last = findText(cell, kLastEndWord);
        if (first >= 0)
            cell = trimSpaces(QStringView(cell).left(first)).toString();
        if (last >= 0 && last < cell.size())
            cell.truncate(last);
    }
}

// Indicators 1 to 4; with an empty genus cell, 1 and 2 keep their values.
void setIndicators(AnalysisState &st)
{
    const CombinationTable &t = st.vasCombLin;
    Indicators &ind = st.vaiIndic;
    if (!isBlank(t(0, 1))) {
        const bool epithet = !isBlank(t(0, 2));
        ind(1) = epithet ? 0 : 1;
        ind(2) = epithet ? 1 : 0;
    }
    if (!isBlank(t(0, 3)) || !isBlank(t(1, 1))) {
        ind(1) = ind(2) = ind(3) = 0;
        ind(4) = 1;
    }
    ind(3) = qint16((ind(4) + 1) % 2);
    if (ind(4) == 1 && ind(2) == 1)
        ind(2) = 0;
}

} // namespace

void LatinNameAnalysis::AnalyseNomLat(QString NomLatBrut)
{
    AnalysisState &st = m_state;

    // The working text, without its tails.
    QString s = std::move(NomLatBrut);
    st.EstCorrige = false;
    st.sCrochetsFin.clear();
    cutOffTails(s);

    // Markers and cultivar quotes.
    rewriteMarkersAndQuotes(s);

    // The analysis counts in 16 bits, from the trailing-space indicator on.
    if (s.size() > kMaxWorkingText)
        throw WorkingTextTooLong();
    st.vaiIndic(4) = trailingSpaceIndicator(s);

    // Bracket groups at the end, and markers glued to the next word.
    static const QString open = QStringLiteral("["), close = QStringLiteral("]");
    s = sExtraitCrochetsFin(open, close, s, st.sCrochetsFin);
    // A dotted marker ends in a dot: a look at the dots tells which of them the name holds,
    // and only those are spaced.
    static const std::array<QString, 4> kGlueableMarkers = {
        QStringLiteral("subsp."), QStringLiteral("var."), QStringLiteral("fa."),
        QStringLiteral("proles")};
    std::array<bool, 4> held{false, false, false, true};
    for (qsizetype dot = findChar(s, u'.'); dot >= 0; dot = findChar(s, u'.', dot + 1)) {
        for (std::size_t m = 0; m + 1 < kGlueableMarkers.size(); ++m) {
            const qsizetype at = dot + 1 - kGlueableMarkers[m].size();
            held[m] = held[m] || (at >= 0 && sameAt(s, at, kGlueableMarkers[m]));
        }
    }
    // The bracket cut leaves the text normalised: only a space put after a marker can undo it.
    const qsizetype cutSize = s.size();
    for (std::size_t m = 0; m < kGlueableMarkers.size(); ++m) {
        if (held[m])
            EspaceApresMarqueur(s, kGlueableMarkers[m]);
    }
    const QString t = s.size() == cutSize ? s : sNormEspaces(s, false);

    // Clearing. Cells share their text with words: emptied first, they leave the words their
    // own, so that the new words are written into the same storage. The words of the name
    // replace the old ones; the words after them are emptied once it is known where they start.
    for (QString &cell : st.vasCombLin.values())
        if (!cell.isEmpty())
            emptyText(cell);

    // The character pass and the word list. The pass writes its text normalised already (from
    // a normalised text, spaces collapsed and trimmed as it goes).
    const int k = splitWords(wrapQuotedCultivar(t), st.vasMotbrut);
    setText(st.vasMotbrut(k + 1), kFirstEndWord);
    setText(st.vasMotbrut(k + 2), kLastEndWord);
    for (int i = k + 3; i <= WordArray::upper; ++i)
        if (!st.vasMotbrut(i).isEmpty())
            st.vasMotbrut(i).clear();

    // Rank markers, the table and the indicators.
    const MarkerPositions markers = findMarkers(st);
    fillBinomial(st, markers);
    fillInfraspecificRows(st, markers);
    removeEndWords(st.vasCombLin);
    setIndicators(st);

    // Results.
    // The old complete name gives its storage to the new one once nothing here shares it.
    st.completeNameWithBrackets = QString();
    st.completeName = sNomCompletCombi(st.vasCombLin, std::move(st.completeName));
    st.completeNameWithBrackets =
        st.sCrochetsFin.isEmpty() ? st.completeName // normalised already
                                  : sNormEspaces(st.completeName + u' ' + st.sCrochetsFin, false);
    st.EstCorrige = !sameText(st.cachedRawName, st.completeNameWithBrackets);
    st.iRangTaxo = iCalcRangTaxo(st.vasCombLin, st.vaiIndic);
}

} // namespace latin
