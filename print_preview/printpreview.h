#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/automationerror.h"
#include "docparam.h"
#include "pageengine.h"

class Api1;
class PreviewPicture;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;
namespace ctl {
class RichTextBox;
}

// The print preview: the editor's document page by page as it will print, at five zoom
// levels, with its header and footer lines, printer and page setup, and printing. The editor
// hands it its page record (SetdocParam), itself (zRTB) and its document box (Rtb), then shows
// it modally; it works on its own copy of the record. Closing the window unloads it (hides
// it); the same object can be shown again, and loads again.
//
// After loading, the window, its viewport PicZ and the pictures inside measure in screen
// pixels; the strips at the top keep twips for the controls they hold.
class PrintPreview : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool RePreview READ RePreview WRITE setRePreview)
    Q_PROPERTY(QObject *Rtb READ Rtb WRITE setRtb)
    Q_PROPERTY(QObject *zRTB READ zRTB WRITE setzRTB)
public:
    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    // Set by the page-setup button just before the window closes: show a rebuilt preview.
    bool RePreview() const { return m_rePreview; }
    void setRePreview(bool on) { m_rePreview = on; }
    // The editor's document box: what is counted, shown and printed.
    QObject *Rtb() const;
    void setRtb(QObject *box);
    // The editor control, whose Paste the header menu calls.
    QObject *zRTB() const { return m_editor; }
    void setzRTB(QObject *editor) { m_editor = editor; }

    // Copies the whole record: later changes on either side do not reach the other.
    void SetdocParam(const docParam &docPara);
    // The body's line width on the current printer with the window's margins, twips.
    Q_INVOKABLE qint32 DocWYSIWYG();
    // Leaves page InPage (the last one when the document is shorter) drawn in the picture.
    void PrintPreviewPage(PreviewPicture *inControl, std::int16_t InPage);
    // The number of pages; the picture is cleared.
    std::int16_t PageCtnProc(PreviewPicture *inControl);
    // Fits scroll bars, viewport, pictures, line boxes and buttons to the window's size.
    Q_INVOKABLE void ResizePrintPreview();
    // What a change of the vertical and horizontal bars does.
    Q_INVOKABLE void vScroll();
    Q_INVOKABLE void hScroll();
    // Prints the document of `rtb` with the record `dp` on the current printer.
    void PrintRTB(ctl::RichTextBox *rtb, docParam &dp);

    // Loads the window, then shows it: modally (1, returning once it closes) or not (0).
    Q_INVOKABLE void Show(short modal = 0);

    // The window's copy of the page record.
    const docParam &pageRecord() const { return m_doc; }
    // The zoom level shown, 1 (100 %) to 5 (25 %); 0 before the zoom list is filled.
    std::int16_t zoomIndex() const { return m_zoomIndex; }
    std::int16_t pageCount() const { return m_pageCount; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildChildren();
    void load();
    // Runs a handler; a failure ends it with a message, or, while loading, ends the loading.
    void guarded(const std::function<void()> &handler);
    // Selects an item of a list from code, which runs its handling as a user's choice does.
    void choose(QComboBox *list, int index);
    void setBusy(bool busy);
    Api1 &api();
    bool goOn() const { return !m_closed; }

    // Page navigation and lines.
    void pageListChosen();
    void UpdatePageButtons();
    void previousPage();
    void nextPage();
    void headerMenu();
    void footerMenu();
    QPoint menuPosition(QPushButton *button, QWidget *strip) const;
    void printerSetupClicked();
    void pageSetupClicked();
    void printClicked();

    // Zoom pictures and scrolling.
    void setUpPictures();
    bool BuildZoomPicture(int n);
    // Renders the chosen page into PicX and rebuilds the zoom pictures; false when a picture
    // could not be built or the window closed.
    bool renderAndBuild(std::int16_t page);
    void ShowZoomPicture();
    void SetScrollRanges(PreviewPicture *pic);
    PreviewPicture *zoomPicture(int level) const;
    void zoomListChosen();
    void zoomIn();
    void zoomOut();
    void setZoomButtons();

    // Children, named as the window's design names them.
    QWidget *picToolbar = nullptr;
    QFrame *fraBoutons = nullptr;
    QPushButton *cmdPrevPage = nullptr;
    QPushButton *cmdNextPage = nullptr;
    QPushButton *cmdPrint = nullptr;
    QLabel *lblZoom = nullptr;
    QComboBox *cboScale = nullptr;
    QLabel *lblSeite = nullptr;
    QComboBox *cboPageNo = nullptr;
    QPushButton *cmdZoomOut = nullptr;
    QPushButton *cmdZoomIn = nullptr;
    QPushButton *cmdClose = nullptr;
    QWidget *picHeader = nullptr;
    QPushButton *cmdPageHeader = nullptr;
    ctl::RichTextBox *txtPageHeader = nullptr;
    QPushButton *cmdFmtPage = nullptr;
    QWidget *picFooter = nullptr;
    QPushButton *cmdPageFooter = nullptr;
    ctl::RichTextBox *txtPageFooter = nullptr;
    QPushButton *CmdCfgImp = nullptr;
    QLabel *lblPercent = nullptr;
    QLabel *lblTotalPages = nullptr;
    QWidget *PicZ = nullptr;
    std::array<PreviewPicture *, 5> Pic{};
    PreviewPicture *PicX = nullptr;
    QWidget *picP = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QStatusBar *StBar = nullptr;

    bool m_rePreview = false;
    QPointer<ctl::RichTextBox> m_rtb;
    QPointer<QObject> m_editor;
    docParam m_doc;
    std::int16_t m_zoomIndex = 0;
    std::int16_t m_pageCount = 1;
    std::unique_ptr<Api1> m_api;
    PageEngine m_engine;
    bool m_busy = false;
    bool m_closed = false;
    bool m_loading = false;
    std::optional<ctl::AutomationError> m_failure;
};
