#pragma once
// The two ARBA screens of the "Impuestos" menu: perceptions made on sales (by fortnight or month,
// with the point-of-sale choice) and withholdings made on payments (by fortnight). Each lists its
// period, previews each row's file line, prints the list and writes the file.

#include "foundation/importe.h"
#include "taxbooks/ingresosbrutos/arba.h"
#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"

class QRadioButton;

class TFrmArbaIBB : public TFrmPeriodoIBB
{
    Q_OBJECT
public:
    TFrmArbaIBB(QWidget *owner, bool percepciones);

    const bool Percepciones;
    platform::Query *const MyQArba;
    QComboBox *CboBxMetodo = nullptr; // perceptions only
    QRadioButton *cxRdBtn1er;
    QRadioButton *cxRdBtn2da;
    QPushButton *BtnConsultar;
    QLabel *LblTotal;
    QPushButton *BtnGenerar;
    QPushButton *BtnReporte;
    TImporte TotalBaseImp;
    TImporte TotalPercVtas; // or the withholdings' total

    // The period the controls give; false with the message when the year is not a number.
    bool Periodo(TPeriodoArba &periodo) const;
    // "Consultar": the period's rows; false when none (with the message) or on a failure.
    bool Consultar();
    // "&Generar Archivo ArbaNet": lot, save dialog, file, and the hash step when asked. True when
    // the text file was written.
    bool GenerarArchivo();
    void Reporte();

private:
    QString linea(const TFilaDatos &f) const;
    void habilitar(bool hay);

    TPeriodoArba m_consultado; // the period of the rows listed
};

class TfrmArbaIBBPer_Practicadas : public TFrmArbaIBB
{
    Q_OBJECT
public:
    explicit TfrmArbaIBBPer_Practicadas(QWidget *owner);
};

class TFrmARBAIBBRet_Practicadas : public TFrmArbaIBB
{
    Q_OBJECT
public:
    explicit TFrmARBAIBBRet_Practicadas(QWidget *owner);
};

void MostrarArbaIBBPerPracticadas();
void MostrarArbaIBBRetPracticadas();
