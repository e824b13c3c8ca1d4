#pragma once
// The national agency's regime screens of the "Impuestos" menu: gross income by fortnight (four
// screens, no file), VAT, social security and income tax suffered (four, one file each), income
// tax withheld in payments (the SICORE file) and the CITI sales and purchases files. Each opens
// from one entry routine, lists its period in a grid, previews its listing and writes its file
// through the statutory file writer.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"
#include "taxbooks/siap/citi.h"
#include "taxbooks/siap/regimenessiap.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;

// Gross income by month and fortnight.
class TFrmSiapIB : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmSiapIB(QWidget *owner, TRegimenIB regimen);

    TRegimenIB Regimen;
    platform::Query *MyQIBBTmp;
    platform::DataGrid *cxGrdIBB;
    QComboBox *CmbxMes;
    QComboBox *CmbxAno;
    QCheckBox *cxChkBx1er;
    QCheckBox *cxChkBx2da;
    QPushButton *cxBtnQ;
    QPushButton *cxBtnExcel;
    QPushButton *cxBtnImprimir;

    // "Consultar": the rows of the chosen month and fortnights; false when the year is not a
    // number (with the message) or the period is empty.
    bool Consultar();
    void ExportarExcel();
    void Imprimir();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// A regime's file screen: its rows in a grid over its query, a total under the grid, the button
// that writes the file and "&Reporte" (also F7) for the listing's preview.
class TFrmSiapArchivo : public TFrmDlgBase
{
    Q_OBJECT
public:
    platform::Query *Consulta;
    platform::DataGrid *DBGrid;
    QLabel *LblTotal;
    QPushButton *JvXPBtnExportar;
    QPushButton *JvXPBtnReporte;

    virtual void Reporte() = 0;

protected:
    // The query and the total label take these object names, the buttons these texts.
    TFrmSiapArchivo(QWidget *owner, const QString &titulo, const char *nombreConsulta,
        const char *nombreTotal, const QString &textoExportar, const QString &textoReporte);
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// VAT, social security and income tax suffered in a date range.
class TFrmSiapRegimenSufrido : public TFrmSiapArchivo
{
    Q_OBJECT
public:
    TFrmSiapRegimenSufrido(QWidget *owner, TRegimenSufrido regimen, QDate desde, QDate hasta);

    TRegimenSufrido Regimen;
    TImporte TotComprobantes;

    // "&Generar Archivo": asks the file (an existing one is refused) and writes it.
    bool GenerarArchivo();
    void Reporte() override;
};

// Income tax and VAT withheld in payments, with the SICORE file.
class TFrmSiapGanRetEnPagos : public TFrmSiapArchivo
{
    Q_OBJECT
public:
    TFrmSiapGanRetEnPagos(QWidget *owner, const QString &periodo, QDate desde, QDate hasta);

    QString Periodo;

    // "&Exportar a Sicore": asks the file (the dialog asks before replacing one) and writes it.
    bool ExportarSicoreArchivo();
    void Reporte() override;
};

// CITI sales or purchases of a date range.
class TFrmSiapCiti : public TFrmSiapArchivo
{
    Q_OBJECT
public:
    TFrmSiapCiti(QWidget *owner, TCiti citi, QDate desde, QDate hasta);

    TCiti Citi;
    QDate Fdesde, FHasta;

    bool GenerarArchivo();
    void Reporte() override;
};

// The regimes' screens: gross income at once; suffered and CITI after asking the date range;
// withheld in payments after asking the period.
void MostrarSiapIB(TRegimenIB regimen);
void MostrarSiapSufrido(TRegimenSufrido regimen);
void MostrarSiapGanRetEnPagos();
void MostrarSiapCiti(TCiti citi);
