#pragma once
// "Listas De Precios Datos": one price-list format, new or existing.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

#include <array>

namespace platform {
class Query;
}

class TFrmListasDePreciosDatos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmListasDePreciosDatos(QWidget *owner = nullptr);

    platform::Query *MyQListaPrecio;
    platform::Query *MyQTiposPrecio;
    platform::Query *MyQConjuntos;
    platform::Query *MyQMarcas;
    platform::Query *MyQDivisas;

    QLineEdit *DBEdtTitulo;
    QComboBox *DBCboDivisa;
    QComboBox *DBCboFuente;
    QCheckBox *DBChkIncluyeTitulos;
    std::array<QComboBox *, 4> DBCboPrecio {};
    std::array<QCheckBox *, 4> DBChkActiva {};
    std::array<QLineEdit *, 4> DBEdtTituloCol {};
    QCheckBox *DBChkPrecioCero;
    QLineEdit *DBEdtRecargo;
    QSpinBox *DBSpnDigitos;
    QCheckBox *DBChkConIva;
    QCheckBox *DBChkConImpuestos;
    QCheckBox *DBChkCodigoExtenso;
    QCheckBox *DBChkEncuadra;
    QLineEdit *DBEdtMensaje1;
    QLineEdit *DBEdtMensaje2;
    QCheckBox *DBChkSoloOfertas;
    QCheckBox *DBChkEnfatiza;
    QComboBox *DBCboConjunto;
    QLineEdit *DBEdtRubros;
    QCheckBox *DBChkAgrupaConj;
    QCheckBox *DBChkAgrupaMarca;
    QGroupBox *GrpMarca;
    QComboBox *DBCboMarca;
    QPushButton *BtnLimpiaMarca;
    QCheckBox *DBChkImprimeMarcas;

    // Opens a new format or the one of that id; false when it does not exist.
    bool Preparar(bool nuevo, qint32 id);
    qint32 IdListaPrecio() const;

protected:
    bool Validar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void CargarListas();
    void MostrarRegistro();
    void ConjuntoElegido(int fila);
    void PrecioElegido(int columna, int fila);
    void AplicarAgrupamientos();
    void LimpiarMarca();
    bool LeerControles(QString &error);
    bool m_cargando = false;
};

// Shows the data form; on OK the format is stored and `id` holds its id.
TModalResult EditarListaPrecios(bool nuevo, qint32 &id);
