#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

// The symbol table: characters 33 to 255 of a font (their Windows-1252 meaning) in a grid of
// labels; the character under the mouse is shown enlarged, a double click on it collects it, and
// the collected text is inserted into the note in that font or copied to the clipboard.
class SymbolDialog : public QDialog {
    Q_OBJECT
public:
    explicit SymbolDialog(QWidget *owner);

    // Fills the grid from the character `startnumber` + 33 to 255.
    void FillSymbols(std::int16_t startnumber);
    std::int16_t symbolsPerRow() const { return m_symbolsPerRow; }
    std::int16_t hiddenRows() const { return m_hiddenRows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void VScroll1_Change(int value);
    void cboFonts_DropDown();
    void cboFonts_Click();
    void lblsymbols_MouseMove(int index);
    void lblBigDisplay_DblClick();
    void cmdInsert_Click();
    void cmdCopy_Click();
    void unloadSymbols();

    QString m_currentFont;      // CurrentFont
    bool m_fontsListed = false; // FontsListed
    std::int16_t m_symbolsPerRow = 0;
    std::int16_t m_hiddenRows = 0;
    bool m_inSetup = false;
    std::int16_t m_rowStart = 0;
    std::int16_t m_selectedSymbol = 0;

    QLabel *m_template = nullptr; // lblsymbols(0)
    QList<QLabel *> m_symbols;    // lblsymbols(1) on
    QLabel *m_bigDisplay = nullptr;
    QWidget *m_holder = nullptr;
    QScrollBar *m_scroll = nullptr;
    QComboBox *m_fonts = nullptr;
    QLineEdit *m_insert = nullptr;
    QLabel *m_status = nullptr;
};

// Opens the symbol table modally over the editor window.
void showSymbolDialog(QWidget *owner);
