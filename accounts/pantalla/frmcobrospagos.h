#pragma once
// The dialogs of a collection or payment: the amount to apply to a company, the unpaid vouchers
// it settles, and the composition form, each a view over its model (TImputacionImpagos,
// TConformacionCobro) that holds every value.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TConformacionCobro;
class TEditImporte;
class TImputacionImpagos;
struct TREmpresa;

class TFrmEmpresaImporteAImputar : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEmpresaImporteAImputar(QWidget *owner, const TREmpresa &empresa, const TImporte &importe);

    QLineEdit *EditCod;
    QLineEdit *EditNom;
    QLabel *LblSaldoCtaCte;
    QLabel *LblImpAImputar;
    TEditImporte *JvCalcEdtImporte;
    QPushButton *BtnVolver;
    QPushButton *BtnCtaCte;

    // 1 accepted, 2 cancelled, 3 back.
    int Resultado = 2;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void ActualizarAceptar();
    const TREmpresa &m_empresa;
};

class TFrmCobrosPagosImputarComprobrobantesImpagos : public QDialog
{
    Q_OBJECT
public:
    TFrmCobrosPagosImputarComprobrobantesImpagos(QWidget *owner, TImputacionImpagos &modelo);

    QLineEdit *JvEditNom;
    QLabel *JvEditSaldo;
    TEditImporte *cxCurrEditTotalAImputar;
    QLabel *cxCurrEditImputado;
    QLabel *cxCurrEditResta;
    QTableWidget *cxGridCompImpagos;
    QLabel *LblImputarA;
    TEditImporte *JvCalcEdtTotAImputarComprobante;
    QPushButton *BtnImputar;
    QPushButton *BtnAutomatico;
    QPushButton *BtnRestablecer;
    QPushButton *BtnRestablecerTodo;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QPushButton *BtnVolver;

    int Resultado = 2;

    void Imputar();
    void Automatico();
    void Aceptar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Mostrar();
    void FilaActual();
    TImputacionImpagos &m;
};

class TFrmCobrosPagosConformacion : public QDialog
{
    Q_OBJECT
public:
    TFrmCobrosPagosConformacion(QWidget *owner, TConformacionCobro &modelo);

    QDateEdit *DTPckFImputacion;
    QLineEdit *JvEditCpto;
    QLabel *LblImpAImputar;
    TEditImporte *JvCalcEdtImporteDivisaCja;
    TEditImporte *JvCalcEdtImporteDivisaExtranjeraCja;
    TEditImporte *JvCalcEdtSaldoCtaCte;
    QLabel *LblTotalPantalla;
    QLabel *LblRestan;
    QLabel *LblImputacionActual;
    QLabel *LblSaldoNuevo;
    QLabel *StMsj;
    QPushButton *BtnTerminar;
    QPushButton *BtnNota;
    QPushButton *BtnCancelar;
    QPushButton *BtnVolver;

    int Resultado = 2;

    // Reads the controls into the model and recomputes.
    void Recalcular();
    void Terminar();
    void Cancelar();
    void SetStMsj(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    TConformacionCobro &m;
};

// The real dialogs behind DialogosCobros().
int MostrarEmpresaImporteAImputar(const TREmpresa &empresa, TImporte &importe);
int MostrarDialogoImputacion(TImputacionImpagos &modelo);
int MostrarFormularioConformacion(TConformacionCobro &modelo);
