#pragma once

#include <QObject>
#include <QVariant>

#include "api1.h"

// Test only: one instance of the editor's service class published to scripts under the class
// name "VelmarTest.Api1", with its common-dialog members, its byte conversion and a few helpers
// that start and watch processes.
class Api1Script : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 APIReturn READ APIReturn)
    Q_PROPERTY(qint32 ExtendedError READ ExtendedError)
    Q_PROPERTY(qint32 COULEUR READ COULEUR)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString FILTER READ FILTER WRITE setFILTER)
    Q_PROPERTY(QString DialogTitle READ DialogTitle WRITE setDialogTitle)
    Q_PROPERTY(QString Folder READ Folder)
    Q_PROPERTY(QString Path READ Path WRITE setPath)
public:
    explicit Api1Script(QObject *parent = nullptr);

    Q_INVOKABLE QVariant DialogHook(qint32 hDlg, qint32 msg, qint32 wParam, qint32 lParam);
    qint32 APIReturn() const { return m_api.APIReturn; }
    qint32 ExtendedError() const { return m_api.ExtendedError; }
    Q_INVOKABLE bool VBGetOpenFileName(QString &FileName, QString &FileTitle, bool FileMustExist,
                                       bool MultiSelect, bool &ReadOnly, bool HideReadOnly,
                                       QString &Filter, qint32 &FilterIndex,
                                       const QString &DefaultExt, qint32 Owner, qint32 &Flags);
    Q_INVOKABLE QString StrZToStr(const QString &text) const { return m_api.StrZToStr(text); }
    Q_INVOKABLE bool VBGetSaveFileName(QString &FileName, QString &FileTitle, bool OverWritePrompt,
                                       QString &Filter, qint32 &FilterIndex, const QString &InitDir,
                                       const QString &DefaultExt, qint32 Owner, qint32 &Flags);
    Q_INVOKABLE QString FilterLookup(const QString &filter, qint32 index) const
    {
        return m_api.FilterLookup(filter, index);
    }
    Q_INVOKABLE QString VBGetFileTitle(const QString &path) const
    {
        return m_api.VBGetFileTitle(path);
    }
    Q_INVOKABLE bool VBChooseColor(qint32 &Color, bool AnyColor, bool FullOpen,
                                   bool PreventFullOpen, qint32 Owner);
    qint32 COULEUR() const { return m_api.COULEUR(); }
    Q_INVOKABLE qint32 CustomColor(short index) { return m_api.CustomColor(index); }
    Q_INVOKABLE void let_CustomColor(short index, qint32 color)
    {
        m_api.setCustomColor(index, color);
    }
    Q_INVOKABLE bool VBPrintDlg(qint32 &hDC, qint32 &PrintRange, bool DisablePageNumbers,
                                qint32 &FromPage, qint32 &ToPage, bool DisableSelection,
                                short &Copies, bool ShowPrintToFile, bool DisablePrintToFile,
                                bool &PrintToFile, bool &Collate, bool PreventWarning, qint32 Owner,
                                QObject *printer);
    // A script's array of numbers (or an array object) as bytes.
    Q_INVOKABLE QString BytesToStr(const QVariant &bytes) const;
    Q_INVOKABLE bool IsArrayEmpty(const QVariant &value) const { return m_api.IsArrayEmpty(value); }
    QString FileName() const { return m_api.FileName(); }
    void setFileName(const QString &v) { m_api.setFileName(v); }
    QString FILTER() const { return m_api.FILTER(); }
    void setFILTER(const QString &v) { m_api.setFILTER(v); }
    QString DialogTitle() const { return m_api.DialogTitle(); }
    void setDialogTitle(const QString &v) { m_api.setDialogTitle(v); }
    Q_INVOKABLE QVariant About() { return m_api.About(); }
    QString Folder() const { return m_api.Folder(); }
    QString Path() const { return m_api.Path(); }
    void setPath(const QString &v) { m_api.setPath(v); }
    Q_INVOKABLE void GetFolDER(qint32 Owner) { m_api.GetFolDER(Owner); }
    Q_INVOKABLE bool ZKill(const QString &caption, QString &message)
    {
        return m_api.ZKill(caption, message);
    }

    // The settings the last print dialog recorded, as a list: device, copies, orientation,
    // paper, quality, collate.
    Q_INVOKABLE QVariantList LastDevMode() const;
    // The current printer, and the printers' device names.
    Q_INVOKABLE QObject *CurrentPrinter() const;
    Q_INVOKABLE QStringList PrinterNames() const;
    // The private conversion of a text into an array (empty: made to fit), by reference.
    Q_INVOKABLE void StrToBytes(QVariant &bytes, const QString &text) const;
    // A child of the run time under a title, and one started outside it (its process number).
    Q_INVOKABLE double StartChild(const QString &program, const QStringList &arguments,
                                  const QString &title);
    Q_INVOKABLE bool ChildRunning(double child) const;
    Q_INVOKABLE void EndChild(double child);
    Q_INVOKABLE double StartOutside(const QString &program, const QStringList &arguments);
    Q_INVOKABLE bool OutsideRunning(double pid) const;
    Q_INVOKABLE void EndOutside(double pid);

private:
    Api1 m_api;
};
