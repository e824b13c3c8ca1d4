#pragma once
// "Módulo de Lotes y Series": in entry mode new lots and serial numbers of an article kept in a
// working copy of their own (state 98) until "&Guardar" stores them (state 36); in picking mode
// the article's lots and serial numbers in given states, several of which are chosen.

#include "articles/articulos.h"
#include "articles/stock/lotesseriestrabajo.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmArticulosLotesSeriesABM : public QDialog
{
    Q_OBJECT
public:
    // Entry mode by default; picking lists the rows in `estados` (empty: every state but deleted).
    TFrmArticulosLotesSeriesABM(qint64 idArticulo, qint64 idEmpProv, int unidades,
        QWidget *owner = nullptr, bool modoAlta = true, const QList<int> &estados = {},
        bool permiteABM = false);

    TRArticulo A;
    const bool ModoAlta;
    const bool PermiteABM;
    int Unidades;
    int Resultado = QMessageBox::Cancel;
    // Picking: the ids of the rows selected when accepted, joined by commas.
    QString IdsLotes, IdsSeries;
    QCheckBox *ChkSeleccionarTodos;
    QPushButton *BtnAceptar, *BtnCancelar, *BtnABM;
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
    void Aceptar();
    void ControlarSeleccion();
    void AgregarLote();
    void GenerarSeries();
    void CargarSeries();
    TTrabajoLotesSeries m_trabajo;
};

// Entry mode for the article; 0 when it uses neither lots nor series. 1 when closed saving, 2
// otherwise.
int AltaLotesSeries(qint64 idArticulo, qint64 idEmpProv, double unidades);
// Picking mode: the article's lots and serials in the states (empty: all but deleted); "&ABM" opens
// the entry mode when permiteABM. 0 (nothing shown) when the article uses neither; 0 with "El
// artículo no posee lotes ni series." when nothing is listed and entry is not allowed. On 1 each
// list receives the ids selected in its grid (appended after a comma when it held some already);
// a grid without selection leaves its list as it was. 2 when cancelled.
int MostrarLotesSeries(qint64 idArticulo, qint64 idEmpProv, const QList<int> &estados, int unidades,
    bool permiteABM, QString &idsLotes, QString &idsSeries);
