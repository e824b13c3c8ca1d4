/*
 * Maintains the reasons for stock entries and exits, or lets one be picked for a given kind.
 * MostrarTiposMovsStock calls Preparar, which builds the query for the mode and creates initial
 * reasons if it finds none, and then runs the dialog to obtain an id. MostrarFila and
 * LeerControles are the two directions between the current row of MyQTiposMovs and the controls.
 */
#include "articles/pantalla/frmtiposmovsstockabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/stock/movimientosarticulo.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/eleccionid.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QComboBox>
#include <QLineEdit>

TFrmTiposMovsStockABM::TFrmTiposMovsStockABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM Movimientos de Stock"),
        { QStringLiteral("Id_StkTMov"),
            { { QStringLiteral("IncStockSTR"), QStringLiteral("Tipo") },
                { QStringLiteral("Motivo"), QStringLiteral("Motivo") } } })
{
    setObjectName(QStringLiteral("FrmTiposMovsStockABM"));
    MyQTiposMovs = CrearConsultaDtMod(this, "MyQTiposMovs");
    // The query also selects the computed column IncStockSTR, so the table that receives the
    // changes is named explicitly.
    MyQTiposMovs->setUpdatingTable(QStringLiteral("Stock_TipoMovimientos"));
    // The inherited Lista and MyQTiposMovs are the same query, so both always stand on the same
    // row.
    Lista = MyQTiposMovs;
    CboTipo = CrearControl<QComboBox>(Panel, "CboTipo");
    // The order matters: MostrarFila and LeerControles take index 0 as Alta and index 1 as Baja.
    CboTipo->addItems({ QStringLiteral("Alta"), QStringLiteral("Baja") });
    DBEdtMotivo = CrearEdit(Panel, "DBEdtMotivo", 100);
    DBEdtComentario = CrearEdit(Panel, "DBEdtComentario", 255);
    DisponerFilas(Panel,
        { { "Tipo :", CboTipo }, { "Motivo :", DBEdtMotivo },
            { "Comentario :", DBEdtComentario } });
    resize(480, 420);
}

void TFrmTiposMovsStockABM::Preparar(bool modoABM, bool incStock)
{
    QStringList sql { QStringLiteral("SELECT *,"),
        QStringLiteral("       IF(IncStock,'Alta','Baja')AS IncStockSTR"),
        QStringLiteral("FROM Stock_TipoMovimientos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()) };
    // Maintenance lists both kinds, while picking lists only the kind asked for; incStock has no
    // effect on the query in maintenance mode.
    if (!modoABM)
        sql << QStringLiteral("AND ")
                + (incStock ? QStringLiteral(" IncStock") : QStringLiteral("NOT IncStock"));
    sql << QStringLiteral("ORDER BY IncStockSTR");
    MyQTiposMovs->setSql(sql);
    MyQTiposMovs->open();
    // An empty result triggers the creation of the initial reasons. Maintenance passes no kind;
    // picking passes the one it looked for.
    if (MyQTiposMovs->isEmpty()) {
        // Only the kind that is missing: the other kind's reasons are never written twice.
        CrearTiposMovsStockIniciales(
            GetIdEntidad(), modoABM ? std::nullopt : std::optional<bool>(incStock));
        // The result just read predates the new rows, so it is dropped before Abrir.
        MyQTiposMovs->close();
    }
    Abrir(modoABM);
    PrepararFormArticulos(this);
    if (!modoABM)
        setWindowTitle(QStringLiteral("Seleccione tipo Movimiento ")
            + (incStock ? QStringLiteral("Alta") : QStringLiteral("Baja"))
            + QStringLiteral(" de Stock"));
}

QWidget *TFrmTiposMovsStockABM::CampoFoco() const
{
    return DBEdtMotivo;
}

void TFrmTiposMovsStockABM::MostrarFila()
{
    // A row being added to an empty list still has field values to show, hence the test of
    // Editando besides isEmpty.
    const bool hay = MyQTiposMovs->isActive() && (!MyQTiposMovs->isEmpty() || Editando());
    // With no row, or with IncStock still null as in a new one, the combo falls back to Alta.
    const bool alta = !hay || MyQTiposMovs->fieldByName(QStringLiteral("IncStock")).isNull()
        || MyQTiposMovs->fieldByName(QStringLiteral("IncStock")).asBoolean();
    CboTipo->setCurrentIndex(alta ? 0 : 1);
    DBEdtMotivo->setText(
        hay ? MyQTiposMovs->fieldByName(QStringLiteral("Motivo")).asString() : QString());
    DBEdtComentario->setText(
        hay ? MyQTiposMovs->fieldByName(QStringLiteral("Comentario")).asString() : QString());
}

void TFrmTiposMovsStockABM::LeerControles()
{
    MyQTiposMovs->fieldByName(QStringLiteral("IncStock"))
        .setAsBoolean(CboTipo->currentIndex() == 0);
    // Trimmed first, so that a leading blank is not taken for the first letter. The comment below
    // is stored as typed.
    MyQTiposMovs->fieldByName(QStringLiteral("Motivo"))
        .setAsString(PrimeraLetraMayuscula(DBEdtMotivo->text().trimmed()));
    MyQTiposMovs->fieldByName(QStringLiteral("Comentario")).setAsString(DBEdtComentario->text());
}

QString TFrmTiposMovsStockABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar el tipo de movimiento de Stock?");
}

TModalResult MostrarTiposMovsStock(bool modoABM, bool incStock, qint16 &idTipo)
{
    TDialogoTemporal<TFrmTiposMovsStockABM> f(PropietarioDialogo());
    // Has to come before the dialog runs: it reads the list and settles the mode.
    f->Preparar(modoABM, incStock);
    return EjecutarEligiendoId(f, idTipo);
}
