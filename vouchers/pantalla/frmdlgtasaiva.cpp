/*
 * Shows the current entity's active VAT rates in a grid and returns the id of the row the user
 * accepts. SeleccionarTasaIVA calls Abrir before running the dialog, since Abrir runs the query,
 * sets up the columns and places the cursor. The query's current row is the selection: IdActual
 * reads it once the dialog has closed.
 */
#include "vouchers/pantalla/frmdlgtasaiva.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {
// An Id_TasaIVA, not a percentage; used when the caller passes 0.
constexpr quint8 kTasaPropuesta = 5; // "IVA 21%"
}

TFrmDlgTasaIVA::TFrmDlgTasaIVA(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Seleccione un tasa de IVA"), true)
{
    setObjectName(QStringLiteral("FrmDlgTasaIVA"));
    MyQTasasIVA = CrearConsultaDtMod(this, "MyQTasasIVA");
    auto *grupo = new QGroupBox(QStringLiteral("Tasas de IVA"), this);
    auto *g = new QVBoxLayout(grupo);
    DBGrid = CrearGrillaDatos(grupo, "DBGrid");
    g->addWidget(DBGrid);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(grupo, 1);
    raiz->addLayout(FilaBotones());
    // A double click on a row accepts it just as the OK button does.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    resize(360, 300);
}

bool TFrmDlgTasaIVA::Abrir(quint8 idTasa)
{
    MyQTasasIVA->setSql({ QStringLiteral("SELECT Id_TasaIVA, Descripcion, PorcIVA"),
        QStringLiteral("FROM TasasIVA"), QStringLiteral("WHERE Activo AND (Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY Descripcion") });
    MyQTasasIVA->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    MyQTasasIVA->open();
    // Leaving here keeps the caller from running a dialog with nothing to choose.
    if (MyQTasasIVA->isEmpty()) {
        MsjInformacion(QStringLiteral("No se encuentran tasas de IVA activas."));
        return false;
    }
    MostrarColumnas(DBGrid, MyQTasasIVA,
        { { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("PorcIVA"), QStringLiteral("Porcentaje") } },
        QStringLiteral("Descripcion"));
    // With idTasa 0 the cursor looks for id 5. If the wanted rate is inactive or belongs to
    // another entity it is not in the list, and the first one by description is taken.
    if (!MyQTasasIVA->locate(
            QStringLiteral("Id_TasaIVA"), int(idTasa == 0 ? kTasaPropuesta : idTasa)))
        MyQTasasIVA->first();
    DBGrid->setFocus();
    return true;
}

quint8 TFrmDlgTasaIVA::IdActual() const
{
    return quint8(IdFilaActual(MyQTasasIVA, QStringLiteral("Id_TasaIVA")));
}

bool SeleccionarTasaIVA(const QString &titulo, quint8 &idTasa)
{
    TDialogoTemporal<TFrmDlgTasaIVA> dlg(PropietarioDialogo());
    PrepararFormArticulos(dlg.get());
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    // A false from here looks like a Cancel to the caller: idTasa is unchanged in both cases.
    if (!dlg->Abrir(idTasa))
        return false;
    if (dlg.Ejecutar() != QMessageBox::Ok || !dlg.get())
        return false;
    // The dialog object outlives its run until this function returns, so its query can still be
    // read.
    idTasa = dlg->IdActual();
    return true;
}
