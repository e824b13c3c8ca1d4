#pragma once
// "Módulo de Lotes y Series" in entry mode: new lots and serial numbers of an article kept in a
// working copy of their own (state 98) until "&Guardar" stores them (state 36).

#include "articles/articulos.h"
#include "articles/lotesseriestrabajo.h"
#include "foundation/mensajes.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

class TFrmArticulosLotesSeriesABM : public QDialog
{
    Q_OBJECT
public:
    TFrmArticulosLotesSeriesABM(qint64 idArticulo, qint64 idEmpProv, int unidades, QWidget *owner = nullptr);

    TRArticulo A;
    int Resultado = QMessageBox::Cancel;
    QLineEdit *EdLote, *EdPrefijo, *EdNumero;
    QDateEdit *EdVence;
    QSpinBox *EdUnidades, *EdNroInicial, *EdNroFinal;
    QRadioButton *RbRango, *RbIndividual;
    QWidget *GrpLote, *GrpSerie;
    QTableWidget *GrdLotes, *GrdSeries;
    QPushButton *BtnAgregarLote, *BtnGenerarSeries, *BtnEliminaLote, *BtnEliminaSerie, *BtnGuardar,
        *BtnSalir;

    void Refrescar();
    const TTrabajoLotesSeries &Trabajo() const { return m_trabajo; }

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;

private:
    qint64 IdLoteActual() const;
    void AgregarLote();
    void GenerarSeries();
    void CargarSeries();
    TTrabajoLotesSeries m_trabajo;
};

// Entry mode for the article; 0 when it uses neither lots nor series. 1 when closed saving, 2
// otherwise.
int AltaLotesSeries(qint64 idArticulo, qint64 idEmpProv, double unidades);
