/*
 * Reads name forms, authors and the rank code from the combination table: row 0 holds genus,
 * epithet and authors, and rows 1 to 3 hold a marker, an epithet and authors. Most forms pick rows
 * and columns and join them through Joiner, which collapses spaces as it writes. deepestMarkedRow
 * chooses the level the last-author forms use. Author forms then drop parenthesised parts, "ex"
 * and "in" clauses or a quoted cultivar name.
 */
#include "nameforms.h"

#include "nametext.h"
#include "textcompare.h"

namespace latin {

namespace {

constexpr int kAuthors = 3;

// Cells joined, each followed by one space, then normalised with underscores kept: written
// normalised as they are joined, which gives the same text without a second pass.
class Joiner {
public:
    // The pointers write straight into m_text's buffer, and normalised keeps only the part before
    // m_out.
    Joiner() : m_text(kInitialSize, Qt::Uninitialized) { m_begin = m_out = storage(); }
    // Writes into `reuse` when no other text shares it, sparing a new allocation.
    explicit Joiner(QString &&reuse) : m_text(std::move(reuse))
    {
        // data() on a shared text would copy it first, so a shared or small text is replaced.
        // Otherwise the size is raised to the whole capacity, so every allocated character can be
        // written through the pointer.
        if (!m_text.isDetached() || m_text.capacity() < kInitialSize)
            m_text = QString(kInitialSize, Qt::Uninitialized);
        else
            m_text.resize(m_text.capacity());
        m_begin = m_out = storage();
    }
    void add(const QString &cell)
    {
        if (!cell.isEmpty()) {
            // The extra one is for the space put after the cell; reserving once per cell lets the
            // loop write without checks.
            reserve(cell.size() + 1);
            for (QChar c : cell) {
                const char16_t u = c.unicode();
                if (u > u' ' && u != 0xA0) // most characters: neither a space nor a no-break one
                    *m_out++ = u;
                else
                    put(u);
            }
        }
        // Every cell, even an empty one, is followed by a space, but put drops it after another
        // space, so an empty cell adds nothing.
        put(u' ');
    }
    void addRow(const CombinationTable &t, int row, int lastColumn)
    {
        for (int column = 1; column <= lastColumn; ++column)
            add(t(row, column));
    }
    QString normalised()
    {
        if (m_out != m_begin && m_out[-1] == u' ')
            --m_out;
        m_text.truncate(m_out - m_begin);
        return std::move(m_text);
    }

private:
    char16_t *storage() { return reinterpret_cast<char16_t *>(m_text.data()); }
    void reserve(qsizetype more)
    {
        const qsizetype used = m_out - m_begin;
        if (used + more > m_text.size()) {
            // The size doubles past the need, and both pointers are recomputed because the buffer
            // may move. For 150 used and a 20-character cell, 171 exceeds 160, so the size becomes
            // 342.
            m_text.resize(2 * (used + more));
            m_begin = storage();
            m_out = m_begin + used;
        }
    }
    void put(char16_t c)
    {
        if (c == 0xA0)
            c = u' ';
        // A space at the start or after another space is dropped, which gives the collapsing and
        // the leading trim of normalisation.
        if (c == u' ' && (m_out == m_begin || m_out[-1] == u' '))
            return;
        *m_out++ = c;
    }
    static constexpr qsizetype kInitialSize = 160;
    QString m_text;
    char16_t *m_begin;
    char16_t *m_out;
};

// The deepest of rows 1 to 3 whose marker cell is filled, or 0.
int deepestMarkedRow(const CombinationTable &t)
{
    for (int row = 3; row >= 1; --row)
        if (!isBlank(t(row, 1)))
            return row;
    return 0;
}

// Position (1-based) of the quote that closes a quoted name heading `cell`, or 0.
qsizetype closingQuote(const QString &cell)
{
    if (!cell.startsWith(u'\''))
        return 0;
    // For "'Alba' Hort." the closing quote is the sixth character, so the answer is 6.
    return findChar(cell, u'\'', 1) + 1;
}

} // namespace

qint16 iCalcRangTaxo(const CombinationTable &vasCombLin, Indicators &vaiIndic)
{
    // The code is built from its last digit up: each digit put in front of the others.
    int code = 0;
    int digitValue = 1;
    bool levelFilled = false;
    vaiIndic(6) = 0;
    // Levels below the deepest filled one add no digit. With epithets canina, a, blank and b in
    // rows 0 to 3, row 3 differs from a and adds 1. Blank row 2 under a filled level is a 0. Row 1
    // differs from canina and adds 100. The leading digit adds 1000, giving 1101 with indicator 6
    // at 3.
    for (int level = 3; level >= 1; --level) {
        const QString &epithet = vasCombLin(level, 2);
        if (isBlank(epithet)) {
            if (levelFilled) {
                digitValue *= 10; // a "0"
                ++vaiIndic(6);
            }
            continue;
        }
        // The epithet of the nearest filled level above, without a hybrid or cultivar sign.
        QStringView reference;
        bool hasReference = false;
        for (int above = level - 1; above >= 0 && !hasReference; --above) {
            if (isBlank(vasCombLin(above, 2)))
                continue;
            reference = trimSpaces(vasCombLin(above, 2));
            if (startsWithText(reference, u"x "))
                reference = trimSpaces(reference.mid(2));
            if (startsWithText(reference, u"cv."))
                reference = trimSpaces(reference.mid(3));
            hasReference = true;
        }
        // An epithet repeating the one above is an autonym and keeps a 0: subspecies canina under
        // Rosa canina gives code 10.
        if (!(hasReference && sameText(epithet, reference)))
            code += digitValue; // a "1"
        digitValue *= 10;
        levelFilled = true;
        ++vaiIndic(6);
    }
    code += digitValue; // the leading "1" of the species level
    if (startsWithText(vasCombLin(0, 2), u"cv.")) {
        code = 1001;
        vaiIndic(6) = 3;
    }
    return qint16(code);
}

QString vExtraitAuteurPpal(const CombinationTable &vasCombLin, const QString &nameWithoutAuthors)
{
    QString a;
    // The cell kept is the last non-blank author cell from row 0 to row 3, not necessarily the
    // deepest marked row's.
    for (int row = 0; row <= 3; ++row)
        if (!isBlank(vasCombLin(row, kAuthors)))
            a = vasCombLin(row, kAuthors);
    if (containsText(nameWithoutAuthors, u" convar.") || containsText(nameWithoutAuthors, u" cv."))
        return {};
    static const QString open = QStringLiteral("("), close = QStringLiteral(")");
    static const QString openBracket = QStringLiteral("["), closeBracket = QStringLiteral("]");
    // Each call cuts from the first opening delimiter to the first closing one, if the closing one
    // comes later. So at most two parenthesised and three bracketed groups go.
    sOteDelimite(open, close, a);
    sOteDelimite(open, close, a);
    for (int i = 0; i < 3; ++i)
        sOteDelimite(openBracket, closeBracket, a);
    // For "(DC.) Hook. ex Benth. in Gray", the parentheses go, " ex " keeps "Benth. in Gray", and
    // " in " cuts that to "Benth.".
    if (const qsizetype ex = findText(a, u" ex. "); ex >= 0)
        a = trimSpaces(QStringView(a).mid(ex + 5)).toString();
    if (const qsizetype ex = findText(a, u" ex "); ex >= 0)
        a = trimSpaces(QStringView(a).mid(ex + 4)).toString();
    if (const qsizetype in = findText(a, u" in "); in >= 0)
        a = trimSpaces(QStringView(a).left(in)).toString();
    a += u' ';
    // A quoted cultivar name at the head is no author.
    if (const qsizetype q = closingQuote(a); q > 0)
        a = a.mid(q + 1);
    return sNormEspaces(a, false);
}

QString vDerAuteurCombi(const CombinationTable &vasCombLin)
{
    QString a = trimSpaces(vasCombLin(deepestMarkedRow(vasCombLin), kAuthors)).toString();
    if (const qsizetype q = closingQuote(a); q > 0)
        a = a.mid(q); // drops the quoted name and its closing quote
    return sNormEspaces(a, false);
}

QString sNomSsAutCombi(const CombinationTable &vasCombLin)
{
    Joiner j;
    j.addRow(vasCombLin, 0, 2);
    const int row = deepestMarkedRow(vasCombLin);
    if (row > 0)
        j.addRow(vasCombLin, row, 2);
    QString name = j.normalised();
    // When no level is marked, row is 0, so the species authors are searched for a quoted name.
    // For "'Alba' Hort.", left(7) appends "'Alba' " with its space, which the caller's
    // normalisation trims.
    const QString &authors = vasCombLin(row, kAuthors);
    if (const qsizetype q = closingQuote(authors); q > 0) {
        name += u' ';
        name += authors.left(q + 1);
    }
    return name;
}

QString sNomDerAutCombi(const CombinationTable &vasCombLin)
{
    Joiner j;
    j.addRow(vasCombLin, 0, 2);
    // With a marked level, the species authors are left out and only that level's authors appear.
    if (const int row = deepestMarkedRow(vasCombLin); row > 0)
        j.addRow(vasCombLin, row, 3);
    else
        j.add(vasCombLin(0, kAuthors));
    return j.normalised();
}

QString sNomCompletCombi(const CombinationTable &vasCombLin, QString &&reuse)
{
    Joiner j(std::move(reuse));
    for (int row = 0; row <= 3; ++row)
        if (row == 0 || !vasCombLin(row, 1).isEmpty() || !vasCombLin(row, 2).isEmpty() ||
            !vasCombLin(row, 3).isEmpty()) // an empty row adds spaces only
            j.addRow(vasCombLin, row, 3);
    return j.normalised();
}

QString sNomCompletCombi(const CombinationTable &vasCombLin)
{
    return sNomCompletCombi(vasCombLin, QString());
}

QString sNomSsAutTousRangs(const CombinationTable &vasCombLin)
{
    Joiner j;
    for (int row = 0; row <= 3; ++row)
        j.addRow(vasCombLin, row, 2);
    return j.normalised();
}

QString sNomCompletDerRang(const CombinationTable &vasCombLin)
{
    Joiner j;
    j.addRow(vasCombLin, 0, 3);
    // Only row 3, the lowest level, is added; subspecies and variety rows are left out even when
    // filled.
    if (!isBlank(vasCombLin(3, 1)))
        j.addRow(vasCombLin, 3, 3);
    return j.normalised();
}

QString sNomSsAutDerAut(const CombinationTable &vasCombLin)
{
    Joiner j;
    for (int row = 0; row <= 3; ++row)
        j.addRow(vasCombLin, row, 2);
    const QString &authors = vasCombLin(deepestMarkedRow(vasCombLin), kAuthors);
    if (!authors.isEmpty())
        j.add(authors);
    return j.normalised();
}

QString sGenreCombi(const CombinationTable &vasCombLin)
{
    return trimSpaces(vasCombLin(0, 1)).toString();
}

QString sEspeceCombi(const CombinationTable &vasCombLin)
{
    return trimSpaces(vasCombLin(0, 2)).toString();
}

} // namespace latin
