#pragma once
// "Propiedades del Articulo en Deposito": stock limits, place and remarks of one article in one
// deposit. The row is created the first time the pair is opened.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmDepositosArticulos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDepositosArticulos(QWidget *owner = nullptr);

    qint64 IdDeposArts = 0;
    QLabel *LblStockActual;
    QLineEdit *EdtStockMinimo;
    QLineEdit *EdtStockMaximo;
    QLineEdit *EdtUbicacion;
    QLineEdit *EdtObservacion;

    void Cargar(qint64 idDeposito, qint64 idArticulo);

protected:
    bool Validar() override;

private:
    QStringList m_original;
    QStringList valores() const;
};

// 0 at once when either id is 0.
TModalResult MostrarPropiedadesEnDeposito(qint64 idDeposito, qint64 idArticulo);
