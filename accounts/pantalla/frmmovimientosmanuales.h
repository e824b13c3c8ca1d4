#pragma once
// Current-account movements posted by hand: one debit or credit ("Débito a la Cta.Cte. de"), the
// same once a month for a number of months, and a transfer between two accounts.

#include "accounts/movimientosmanuales.h"
#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The balance panel of one company: balance to today and total balance.
struct TPanelSaldoCtaCte
{
    QLabel *LblSaldoHoy = nullptr;
    QLineEdit *EdtSaldoHoy = nullptr;
    QLineEdit *EdtSaldoTotal = nullptr;
    void Mostrar(const TREmpresa &e, const QString &divisa) const;
};

class TFrmCtaCteDebitoCredito : public TFrmDlgBase
{
    Q_OBJECT
public:
    // multiple: the monthly form ("Cant.Meses", no descriptive option).
    TFrmCtaCteDebitoCredito(QWidget *owner, TMovimientoManual tipo, bool multiple);

    TMovimientoManual Tipo;
    bool Multiple;
    TREmpresa Emp;
    TDateTime Hora = 0; // the server's time the voucher takes

    QLineEdit *EdtConcepto;
    QLabel *LblImporte;
    QLineEdit *EdtImporte;
    QCheckBox *ChkDescriptivo; // single form only
    QSpinBox *SpnMeses; // monthly form only
    QDateEdit *DtpFecha;
    TPanelSaldoCtaCte Saldos;
    QPushButton *BtnVerCtaCte;

    // Caption, panel and date for the company.
    void Preparar(const TREmpresa &e);
    // The movement as typed.
    TRMovimientoManual Movimiento() const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
};

class TFrmCtaCteMovimientoEntreCtas : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteMovimientoEntreCtas(QWidget *owner = nullptr);

    TREmpresa EmpDesde, EmpHacia;
    TImporte VImporteHacia;

    QLineEdit *EdtCodDesde, *EdtNombreDesde, *EdtCodHacia, *EdtNombreHacia;
    TPanelSaldoCtaCte SaldosDesde, SaldosHacia;
    QLabel *LblImporte, *LblImporteHacia;
    QLineEdit *EdtConcepto, *EdtImporte, *EdtImporteHacia;
    QDateEdit *DtpFecha;
    TDateTime Hora = 0;
    QPushButton *BtnElegirDesde, *BtnElegirHacia, *BtnVerCtaCteDesde, *BtnVerCtaCteHacia;

    // Both panels for the companies.
    void Preparar(const TREmpresa &desde, const TREmpresa &hacia);
    // The destination amount for the amount typed.
    void CalcularImporteHacia();

protected:
    bool Validar() override;

private:
    void elegir(bool desde);
};

// "&Débito"/"&Crédito" (and the bank's, with the bank given): one movement per company, asking
// the next company until the user stops.
void MostrarCtaCteDebitoCredito(TMovimientoManual tipo, const TREmpresa &e);
// "Débito Multiple"/"Crédito Multiple".
void MostrarCtaCteDebitoCreditoMulti(TMovimientoManual tipo, const TREmpresa &e);
// "Mo&vimiento": one transfer.
void MostrarCtaCteMovimientoEntreCtas();

// The menu commands of the manual movements.
void RegistrarMovimientosManuales();
