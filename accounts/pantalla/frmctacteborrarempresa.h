#pragma once
// "Eliminar Cuenta Corriente de Empresa": a company's movements up to a date are purged into one
// consolidated balance, company after company until the user stops.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;

class TFrmCtaCteBorrarDeEmpresa : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteBorrarDeEmpresa(QWidget *owner = nullptr);

    TREmpresa E;
    TDateTime FHasta = 0;
    TImporte SaldoCtaFHasta, SaldoCtaTot;

    QLineEdit *EdtCodigo, *EdtNombre;
    QDateTimeEdit *DtTmPckFHasta;
    QLabel *LblSaldoAl, *LblDivisa, *LblSaldoTotal, *StatusBar;
    QLineEdit *JvCalcEdtSaldoAlFHasta, *EdtConcepto, *EdtSaldoTotal;
    QPushButton *BtnVerCtaCte;

    // Fills the form for E: the date and time of the server, the concept, the balances.
    void Cargar();
    // The balances at the date of the field.
    void Refrescar();
    // The amount as typed.
    TImporte ImporteTipeado() const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// Asks company after company and purges the one accepted.
void BorrarCtaCteEmpresa();
