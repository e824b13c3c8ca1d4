#pragma once
// "Precios Especiales": the special price lists of the companies of a class (or of one company),
// each a set of net prices per article. Articles are edited in the connection's working table and
// written back with "Guardar".

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

#include <QStringList>
#include <vector>

namespace platform {
class DataGrid;
class Query;
namespace report {
class Report;
}
} // namespace platform

class TFrmListaDePreciosEspeciales : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmListaDePreciosEspeciales(QWidget *owner = nullptr);

    qint64 IdEmp = 0;
    int DSArticulos = 1; // 1 viewing, 2 editing a list, 3 adding articles
    bool CambioArts = false;

    QWidget *PnlEmpresas;
    QComboBox *CboClase;
    QLineEdit *EdtCodigo;
    QLineEdit *EdtNombre;
    QCheckBox *ChkSoloConPrecios;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdEmpresas;
    QGroupBox *GrpListas;
    platform::DataGrid *cxGrdListas;
    QPushButton *BtnNuevaLista;
    QPushButton *BtnEliminarLista;
    QPushButton *BtnEditarLista;
    QPushButton *BtnImprimir;
    QGroupBox *GrpCabecera;
    QCheckBox *ChkExpira;
    QDateTimeEdit *EdtDesde;
    QDateTimeEdit *EdtHasta;
    QLineEdit *EdtDescripcion;
    QLineEdit *EdtObservacion;
    QPushButton *BtnGuardarCabecera;
    QPushButton *BtnCancelarCabecera;
    QGroupBox *GrpArticulos;
    platform::DataGrid *cxGrdArticulos;
    QWidget *PnlArticulos;
    QPushButton *BtnAgregarArts;
    QPushButton *BtnEliminarArt;
    QPushButton *BtnRecargo;
    QPushButton *BtnGuardarArts;
    QPushButton *BtnCancelarArts;
    QLabel *StatusBar;
    platform::Query *MyQEmps;
    platform::Query *MyQEmpPrecios;
    platform::Query *MyQArts;

    void Inicializar(qint64 idEmpresa);
    // Reloads the companies; porCodigo says which edit triggered.
    void FiltrarEmpresas(bool porCodigo);
    void EmpresaMovida();
    void ListaMovida();
    void NuevaLista();
    void GuardarCabecera();
    void CancelarCabecera();
    void EditarLista();
    void EliminarLista();
    void AgregarArticulos();
    void EliminarArticulo();
    void RecargoDescuento();
    void GuardarArticulos();
    void CancelarArticulos();
    void Imprimir();
    qint64 IdListaActual() const;
    qint64 IdEmpresaActual() const;

private:
    void AbrirArticulos();
    void HabilitarBotonesArticulos();
};

// Opened for one company (or 0 for all): on OK `idLista` holds the current list; 0 otherwise.
TModalResult MostrarPreciosEspeciales(qint64 idEmpresa, qint64 &idLista);

// "&Imprimir": the list's articles (code, description and net price, one text each) under its
// title, with the date on every page and the page number at the foot.
void ArmarReportePreciosEspeciales(
    const QString &titulo, const std::vector<QStringList> &filas, platform::report::Report &r);
