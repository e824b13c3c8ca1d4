#pragma once
// "Condiciones De Facturación": the invoicing options of the current branch (currencies, the
// common customer, printing, editing while invoicing, stock, the usual payment term) and the
// M-letter invoices of the current entity. The values are stored in the main data module's rows
// only when the form is accepted.

#include "foundation/enlacecampos.h"
#include "foundation/frmdlgbase.h"

#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

class TFrmDatosCondicionesDeFacturacion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosCondicionesDeFacturacion(QWidget *owner = nullptr);
    ~TFrmDatosCondicionesDeFacturacion() override;

    // The orders of the printed lines, in the order shown.
    static const QStringList &OrdenesImpresion();

    platform::Query *MyQTipPrecios;
    platform::Query *MyQDivisas;
    platform::Query *MyQCondPago;

    QComboBox *CmbMoneda;
    QComboBox *CmbMonedaEq;
    QLineEdit *EdCuitFactCliente;
    QComboBox *CmbPrecioFactCliente;
    QComboBox *CmbOrdenImpresion;
    QGroupBox *GrpBxStock;
    QCheckBox *DBChkBxProdAuto;
    QComboBox *CmbCondicionPago;
    QPushButton *BtnCondicionesPago;

    // The check box of a branch or entity column (null when the form has none).
    QCheckBox *Casilla(const QString &columna) const;

    // Grants, the supervisor's box, the lists and the values of the current rows.
    void Preparar();
    // Stores the branch row and then the entity row, each when it changed, and reads them again.
    void Grabar();
    void Descartar();

    void BtnCondicionesPagoClick();

protected:
    bool Validar() override;

private:
    QCheckBox *casilla(
        QWidget *padre, const QString &columna, const QString &leyenda, bool deLaEntidad = false);
    // The branch's check boxes one under another, from pairs of column and caption.
    void casillas(
        QWidget *padre, std::initializer_list<std::pair<const char *, const char *>> filas);
    void LlenarListas();
    void LlenarCondicionesPago();

    TEnlaceCampos m_enlace;
};

// Opens the form on the current branch and entity.
void MostrarCondicionesFacturacion();
