#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <memory>

#include "controlrt_export.h"
#include "devicemetrics.h"
#include "printerdevice.h"
#include "richtext/fontobject.h"

namespace ctl {

class PrinterPage;

// One printer of the collection and, as the current printer, the object every later print
// goes to. Lengths are in the scale mode (twips unless set otherwise), except Width and Height,
// which are always twips. The print job opens on the first output (Print, NewPage, or drawing
// through hDC) and is sent by EndDoc. Failures of the job raise error 482.
class CONTROLRT_EXPORT Printer : public QObject {
    Q_OBJECT
    Q_PROPERTY(short ScaleMode READ ScaleMode WRITE setScaleMode)
    Q_PROPERTY(qint32 hDC READ hDC)
    Q_PROPERTY(qint32 Width READ Width)
    Q_PROPERTY(qint32 Height READ Height)
    Q_PROPERTY(float ScaleWidth READ ScaleWidth)
    Q_PROPERTY(float ScaleHeight READ ScaleHeight)
    Q_PROPERTY(ctl::FontObject *Font READ Font)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(float CurrentX READ CurrentX WRITE setCurrentX)
    Q_PROPERTY(float CurrentY READ CurrentY WRITE setCurrentY)
    Q_PROPERTY(QString DeviceName READ DeviceName)
    Q_PROPERTY(QString DriverName READ DriverName)
    Q_PROPERTY(QString Port READ Port)
    Q_PROPERTY(short Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(short PaperSize READ PaperSize WRITE setPaperSize)
    Q_PROPERTY(short Copies READ Copies WRITE setCopies)
    Q_PROPERTY(short PaperBin READ PaperBin WRITE setPaperBin)
    Q_PROPERTY(short ColorMode READ ColorMode WRITE setColorMode)
    Q_PROPERTY(short Duplex READ Duplex WRITE setDuplex)
    Q_PROPERTY(short PrintQuality READ PrintQuality WRITE setPrintQuality)

public:
    // Scale modes: units of the lengths a printer takes and gives.
    enum Scale : short {
        Twips = 1,
        Points = 2,
        Pixels = 3, // the printer's own dots
        Characters = 4,
        Inches = 5,
        Millimeters = 6,
        Centimeters = 7,
        Himetric = 8, // hundredths of a millimetre; only a ScaleX/ScaleY unit
    };

    explicit Printer(std::unique_ptr<PrinterDevice> device, QObject *parent = nullptr);
    ~Printer() override;

    short ScaleMode() const { return m_scaleMode; }
    void setScaleMode(short mode); // 1 to 7; error 380 otherwise

    // Device context of the current page; a new one after each NewPage and EndDoc.
    qint32 hDC();
    // The paper, in twips.
    qint32 Width() const;
    qint32 Height() const;
    // The printable area.
    float ScaleWidth() const;
    float ScaleHeight() const;
    // Converts a length between two scale modes (pixels are the printer's); error 5 for a mode
    // that is none.
    Q_INVOKABLE float ScaleX(float value, short fromScale, short toScale) const;
    Q_INVOKABLE float ScaleY(float value, short fromScale, short toScale) const;

    // Font of the next Print and of TextWidth, shared by reference: setting the Size of the
    // object Font gives is setting FontSize.
    FontObject *Font() const { return m_font; }
    float FontSize() const { return float(m_font->Size()); }
    void setFontSize(float points);
    QString FontName() const { return m_font->Name(); }
    void setFontName(const QString &name) { m_font->setName(name); }

    // Where the next Print starts (the top left corner of its text).
    float CurrentX() const;
    void setCurrentX(float x);
    float CurrentY() const;
    void setCurrentY(float y);
    // Width of the text at the current font.
    Q_INVOKABLE float TextWidth(const QString &text) const;
    // Prints the text at the current position and goes to the start of the next line.
    Q_INVOKABLE void Print(const QString &text = {});
    // Ends the page; the next one takes the page settings as they are now.
    Q_INVOKABLE void NewPage();
    // Ends the job and sends it; nothing happens when no job is open.
    Q_INVOKABLE void EndDoc();
    // Drops the job: nothing of it is sent or written.
    Q_INVOKABLE void KillDoc();

    QString DeviceName() const;
    QString DriverName() const;
    QString Port() const;

    // Page settings, as the print and page-setup dialogs exchange them; error 380 for a value
    // the printer cannot take. Orientation 1 portrait, 2 landscape; PaperSize a paper code;
    // PaperBin a bin code; ColorMode 1 monochrome, 2 colour; Duplex 1 none, 2 long edge, 3 short
    // edge; PrintQuality dots per inch, or -1 draft to -4 high.
    short Orientation() const { return setting(PrinterSetting::Orientation); }
    void setOrientation(short v) { setSetting(PrinterSetting::Orientation, v); }
    short PaperSize() const { return setting(PrinterSetting::PaperSize); }
    void setPaperSize(short v) { setSetting(PrinterSetting::PaperSize, v); }
    short Copies() const { return setting(PrinterSetting::Copies); }
    void setCopies(short v) { setSetting(PrinterSetting::Copies, v); }
    short PaperBin() const { return setting(PrinterSetting::PaperBin); }
    void setPaperBin(short v) { setSetting(PrinterSetting::PaperBin, v); }
    short ColorMode() const { return setting(PrinterSetting::ColorMode); }
    void setColorMode(short v) { setSetting(PrinterSetting::ColorMode, v); }
    short Duplex() const { return setting(PrinterSetting::Duplex); }
    void setDuplex(short v) { setSetting(PrinterSetting::Duplex, v); }
    short PrintQuality() const { return setting(PrinterSetting::PrintQuality); }
    void setPrintQuality(short v) { setSetting(PrinterSetting::PrintQuality, v); }
    // A paper of the user's own size (paper code 256), in tenths of a millimetre; error 380
    // for a length or width that is not positive. Once set, PaperSize may be 256 again.
    void setUserPaper(short length, short width);
    short paperLength() const { return setting(PrinterSetting::PaperLength); }
    short paperWidth() const { return setting(PrinterSetting::PaperWidth); }
    // Every page setting at once, as the dialogs exchange them.
    const PrinterSettings &settings() const { return m_settings; }

    // The device metrics of the current page (of the next one when no job is open).
    DeviceMetrics metrics() const;
    // Whether a job is open.
    bool printing() const { return m_painter != nullptr; }

private:
    friend class PrinterPage;

    short setting(PrinterSetting which) const { return m_settings[std::size_t(which)]; }
    void setSetting(PrinterSetting which, short value);
    // The painter of the open job, opening it first; error 482 when it cannot open.
    QPainter *jobPainter();
    double twipsPerUnit(short scale, bool horizontal) const;
    void dropPage();
    // Leaves the open job, if any, before it is ended or dropped; false when none is open.
    bool leaveJob();

    // The paper and resolution of a page.
    struct Page {
        QPageLayout layout;
        int dpi = 0;
    };
    // The page being printed, or the next one when no job is open.
    Page page() const;
    Page pageOfSettings() const;

    std::unique_ptr<PrinterDevice> m_device;
    PrinterSettings m_settings;
    short m_scaleMode = Twips;
    FontObject *m_font; // a child of the printer
    double m_currentXTwips = 0;
    double m_currentYTwips = 0;
    QPainter *m_painter = nullptr; // the open job's, owned by the device
    Page m_jobPage;                // the page being printed
    std::unique_ptr<PrinterPage> m_page;
};

} // namespace ctl
