#pragma once
// "Consulta General de Asientos": the entries of the active fiscal year with their debit and
// credit totals, filtered by dates, numbers and the beginning of the concept; opens an entry,
// prints the "Reporte General de Asientos" and picks one entry or several.

#include "accounting/pantalla/rangoejercicio.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

class QLineEdit;
class QSpinBox;
class QLabel;

namespace platform {
class DataGrid;
class Query;
namespace report {
class Report;
}
} // namespace platform

class TFrmContabAsientosMuestra : public TFrmDlgBase, public TRangoEjercicio
{
    Q_OBJECT
public:
    explicit TFrmContabAsientosMuestra(bool multiple, QWidget *owner = nullptr);

    platform::Query *MyQAsientos;
    platform::DataGrid *Grilla;
    QSpinBox *SpnNroDesde, *SpnNroHasta;
    QLineEdit *EdtConcepto;
    QPushButton *BtnConsultar, *BtnVerAsiento, *BtnImprimir;
    QLabel *LblEstado;

    void Consultar();
    void VerAsiento();
    void Imprimir();
    qint64 IdActual() const;
    QString IdsSeleccionados() const;
    // The report as it prints (for the preview and for tests).
    void ArmarReporte(platform::report::Report &r);

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void Habilitar();
};

// One entry; Ok with its id (0 on an empty list), the id 0 otherwise.
TModalResult MostrarAsientos(qint64 &idAsiento);
// Several entries; on Ok the selected ids "12,15" (empty when none was selected).
TModalResult SeleccionarAsientos(const QString &titulo, QString &ids);
