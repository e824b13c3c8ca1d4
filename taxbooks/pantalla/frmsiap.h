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

// VAT, social security and income tax suffered in a date range.
class TFrmSiapRegimenSufrido : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmSiapRegimenSufrido(QWidget *owner, TRegimenSufrido regimen, QDate desde, QDate hasta);

    TRegimenSufrido Regimen;
    platform::Query *MyQRegimen;
    platform::DataGrid *DBGrid;
    QLabel *LblTotComprobantes;
    QPushButton *JvXPBtnExportar;
    QPushButton *JvXPBtnReporte;
    TImporte TotComprobantes;

    // "&Generar Archivo": asks the file (an existing one is refused) and writes it.
    bool GenerarArchivo();
    void Reporte();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// Income tax and VAT withheld in payments, with the SICORE file.
class TFrmSiapGanRetEnPagos : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmSiapGanRetEnPagos(QWidget *owner, const QString &periodo, QDate desde, QDate hasta);

    QString Periodo;
    platform::Query *MyQRetenciones;
    platform::DataGrid *DBGrid;
    QLabel *LblTotComprobantes;
    QPushButton *JvXPBtnExportar;
    QPushButton *JvXPBtnReporte;

    // "&Exportar a Sicore": asks the file (the dialog asks before replacing one) and writes it.
    bool ExportarSicoreArchivo();
    void Reporte();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// CITI sales or purchases of a date range.
class TFrmSiapCiti : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmSiapCiti(QWidget *owner, TCiti citi, QDate desde, QDate hasta);

    TCiti Citi;
    QDate Fdesde, FHasta;
    platform::Query *MyQCiti;
    platform::DataGrid *DBGrid;
    QLabel *LblTotalIVA;
    QPushButton *JvXPBtnExportar;
    QPushButton *JvXPBtnReporte;

    bool GenerarArchivo();
    void Reporte();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// The regimes' screens: gross income at once; suffered and CITI after asking the date range;
// withheld in payments after asking the period.
void MostrarSiapIB(TRegimenIB regimen);
void MostrarSiapSufrido(TRegimenSufrido regimen);
void MostrarSiapGanRetEnPagos();
void MostrarSiapCiti(TCiti citi);
