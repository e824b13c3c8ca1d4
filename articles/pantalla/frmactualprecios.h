#pragma once
// "Actualización de Precios General": prepares a general price update (price, percentage,
// filters, preview with a tick per article) and saves it as a log; or shows a saved one.

#include "articles/precios/actualizacionprecios.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmActualPrecios : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmActualPrecios(bool modoInsert, qint64 idAct, QWidget *owner = nullptr);

    bool ModoInsert;
    qint64 IdAct;
    qint64 IdMarca = 0;
    qint64 IdProveedor = 0;
    int CantidadArticulos = 0;

    QWidget *PnlFiltros;
    QLineEdit *EdtPorcentaje;
    QComboBox *CmbTipoPrecio;
    QLineEdit *EdtRubros;
    QPushButton *BtnRubros;
    QCheckBox *ChkTodas;
    QComboBox *CmbDivisa;
    QRadioButton *RbNoFiltrar, *RbPorCodigo, *RbPorDescripcion;
    QWidget *PnlRango;
    QLineEdit *EdtCodigoDesde, *EdtDescripcionDesde, *EdtCodigoHasta, *EdtDescripcionHasta;
    QPushButton *BtnDesde, *BtnHasta;
    QLineEdit *EdtProveedor;
    QLabel *LblProveedor;
    QPushButton *BtnProveedorBorra;
    QLabel *LblMarca;
    QPushButton *BtnMarca, *BtnMarcaBorra;
    QLineEdit *EdtPalabra1, *EdtPalabra2;
    QPushButton *BtnPrevisualizar;
    QGroupBox *GrpPreview;
    QTableWidget *GrdPreview;
    QLabel *LblEstado1, *LblEstado2;

    // The filter as the controls stand.
    TFiltroActualPrecios FiltroActual() const;
    void Previsualizar();

protected:
    bool Validar() override;

private:
    void armarFiltros(QWidget *panel);
    void cargarGuardada();
    void llenarGrilla(const QStringList &sql);
    void descartar();
    void salirProveedor();
    void elegirExtremo(bool desde);
    void celdaCambiada(QTableWidgetItem *item);
    // The type and percentage the preview was computed with: a change of either drops it.
    std::optional<TFiltroActualPrecios> m_previa;
    bool m_llenando = false;
};

// The editor, modal: in insert mode `idAct` returns the saved update's number (unchanged when
// nothing was saved); otherwise it shows update `idAct`.
TModalResult EditarActualizacionPrecios(bool modoInsert, qint64 &idAct);
