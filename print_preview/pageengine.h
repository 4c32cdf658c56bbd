#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "printing/boxpageformatter.h"
#include "printing/formatrange.h"

namespace ctl {
class Printer;
class RichTextBox;
} // namespace ctl
class PreviewPicture;
struct docParam;

// Cuts the document of a rich text box into the pages of the current printer, with the
// margins of a page record, for the preview. Pages are laid out against the printer and drawn
// into the picture, so they break where they break on paper.
//
// The page starts a count finds are kept until the document, the margins or the printer's page
// change, so that showing page n afterwards formats and draws page n alone. They always come
// from one layout: a change made while messages run between two pages starts the walk again. The
// engine holds the box's page layout likewise: the document is laid out once for counting, showing
// any page and printing it, and again only when it, the margins or the printer's page change.
class PageEngine {
public:
    // Asked after each time pending messages ran: false stops the work (the window closed).
    using GoOn = std::function<bool()>;

    PageEngine();
    ~PageEngine();
    PageEngine(const PageEngine &) = delete;
    PageEngine &operator=(const PageEngine &) = delete;

    // The number of pages (at least 1). Nothing is drawn; the picture is cleared at the end.
    // Error 6 past 32,767 pages; error 13 for a margin that is not a number.
    std::int16_t countPages(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
                            ctl::Printer &printer, const GoOn &goOn);
    // Leaves page `page` (the last one when the document is shorter) drawn in the picture.
    void showPage(ctl::RichTextBox &box, PreviewPicture &picture, std::int16_t page,
                  const docParam &dp, ctl::Printer &printer, const GoOn &goOn);

    // The request the last count or page used.
    const ctl::FormatRange &request() const { return m_range; }

private:
    // What the kept page starts were found for.
    struct Key {
        const ctl::RichTextBox *box = nullptr;
        const QObject *document = nullptr;
        ctl::TwipsRect region;
        ctl::TwipsRect page;
        int dpi = 0;
        QString settings; // the document's own, besides its text (PageLayout::settingsOf)
        bool operator==(const Key &) const = default;
    };
    // How a walk through the pages ended.
    enum class Walked { AtTheEnd, Stopped, Changed };
    // The pages a walk found, and whether they come from a layout that messages could change.
    struct Walk {
        Walked end = Walked::AtTheEnd;
        std::vector<std::int32_t> starts;
        bool pumped = true;
    };

    static Key keyOf(ctl::RichTextBox &box, const docParam &dp, ctl::Printer &printer);
    // Fills the request for the box, margins and printer, forgetting the page starts kept for
    // another request.
    void prepare(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
                 ctl::Printer &printer);
    void forget();
    // Formats page after page from the first, at most `last` pages, noting where each starts;
    // pending messages run after every page when `pump` is set. A change of the document or of
    // the page it is cut into made by them ends the walk, since the starts found so far belong
    // to the layout before it.
    Walk walk(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
              ctl::Printer &printer, std::size_t last, bool pump, const GoOn &goOn);
    // A walk started again after each change, a few times at most; then once more without
    // letting messages run, so that nothing can change the layout under it.
    Walk settledWalk(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
                     ctl::Printer &printer, std::size_t last, const GoOn &goOn);

    ctl::FormatRange m_range;
    Key m_key;
    std::vector<std::int32_t> m_starts; // of every page, once counted
    QPointer<QObject> m_document;
    QMetaObject::Connection m_changed;
    std::uint64_t m_edits = 0; // changes of the document seen
    ctl::BoxPageFormatter::Hold m_hold;
};

// Prints the whole document of the box on the printer as one job: on every page the header
// line, the body and the footer line (a line whose text is empty is left out). `dp` gives
// margins, lines, file name and font, and keeps the page counter (the number of pages printed
// plus 1 afterwards) and the footer font when its name was shorter than 4 characters. A job
// that cannot be opened or written shows "Impression impossible : " and the reason, writes
// nothing and returns false; a header or footer line that fails is left out. Pending messages
// run once before the first page.
bool printDocument(ctl::RichTextBox &box, docParam &dp, ctl::Printer &printer);
