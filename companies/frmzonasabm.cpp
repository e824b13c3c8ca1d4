/*
 * Shows the zones as a list and moves the current row between an editable query and two edits. The
 * overrides are the steps the base form works with: MostrarFila fills the edits from the row,
 * LeerControles writes them back, and ValidarAlta and PreguntaEliminar can turn down a new zone or
 * a deletion. They all meet in MyQZonas, the query that is also the base form's list. MostrarZonas
 * runs the form as a dialog, for upkeep or for picking one zone.
 */
#include "companies/frmzonasabm.h"

#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QLineEdit>

TFrmZonasABM::TFrmZonasABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Zonas"),
        { QStringLiteral("Id_Zona"),
            { { QStringLiteral("Codigo"), QStringLiteral("Código") },
                { QStringLiteral("Descripcion"), QStringLiteral("Descripción") } } })
{
    setObjectName(QStringLiteral("FrmZonasABM"));
    MyQZonas = CrearConsultaEditable(this, "MyQZonas", QStringLiteral("Zonas"),
        { QStringLiteral("SELECT *"), QStringLiteral("FROM Zonas") });
    // Filtered before it becomes Lista, so the base form receives a list that is already limited.
    // CodigoZonaExistente uses the same 0x61; change both together, or the duplicate check and the
    // list will cover different zones.
    AplicarFiltroSistema(0x61, {}, MyQZonas);
    Lista = MyQZonas;
    DBEditCodZona = CrearEdit(Panel, "DBEditCodZona", 10);
    DBEditDescZona = CrearEdit(Panel, "DBEditDescZona", 40);
    DisponerFilas(Panel, { { "Código :", DBEditCodZona }, { "Descripción :", DBEditDescZona } });
    resize(420, 420);
}

QWidget *TFrmZonasABM::CampoFoco() const
{
    return DBEditCodZona;
}

void TFrmZonasABM::MostrarFila()
{
    DBEditCodZona->setText(TextoFilaActual(MyQZonas, "Codigo").trimmed());
    DBEditDescZona->setText(TextoFilaActual(MyQZonas, "Descripcion"));
}

void TFrmZonasABM::LeerControles()
{
    FijarTextoONulo(MyQZonas, "Codigo", DBEditCodZona->text().trimmed());
    // Trimmed before the capital is set, so that " norte" is stored as "Norte" and the blank is
    // not taken for the first letter.
    FijarTextoONulo(
        MyQZonas, "Descripcion", PrimeraLetraMayuscula(DBEditDescZona->text().trimmed()));
}

bool TFrmZonasABM::CodigoZonaExistente() const
{
    // Asks the table and not the loaded list, so a zone stored since the list was opened is found
    // too.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Codigo"), QStringLiteral("FROM Zonas"),
        QStringLiteral("WHERE (Codigo = :codigo)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x61) });
    TextoParam(q->paramByName(QStringLiteral("codigo")), DBEditCodZona->text(), 10);
    q->open();
    return !q->isEmpty();
}

bool TFrmZonasABM::ValidarAlta()
{
    if (!CodigoZonaExistente())
        return true;
    MsjInformacion(QStringLiteral("Código \"") + DBEditCodZona->text().trimmed()
        + QStringLiteral("\" Existente."));
    return false;
}

QString TFrmZonasABM::PreguntaEliminar()
{
    const QString codigo = MyQZonas->fieldByName(QStringLiteral("Codigo")).asString().trimmed();
    // Companies linked to the zone would keep pointing at a zone nobody can see or pick.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM Empresas_Zonas"),
                           QStringLiteral("WHERE (Id_Zona = :zona) AND (Estado = 20)") },
        QStringLiteral("zona"), IdActual());
    // Only links in state 20 count, so a zone whose links are all in other states can still be
    // deleted.
    const qint64 enUso = q->isEmpty() ? 0 : q->field(0).asInteger();
    if (enUso > 0) {
        MsjInformacion(QStringLiteral("La zona ") + codigo
            + QStringLiteral(" está asignada a %1 empresa(s): no se puede eliminar.").arg(enUso));
        // The reason has already been shown, so the empty text stands for "no question to ask".
        return {};
    }
    return QStringLiteral("Seguro de eliminar zona : ") + codigo;
}

TModalResult MostrarZonas(bool modoABM, qint32 &idZona)
{
    TDialogoTemporal<TFrmZonasABM> f(PropietarioDialogo());
    f->Abrir(modoABM);
    if (!modoABM)
        f->setWindowTitle(QStringLiteral("Seleccione la Zona"));
    const TModalResult r = f.Ejecutar();
    // On any other result idZona keeps the caller's value. The dialog pointer is tested again
    // because it may be gone once Ejecutar returns.
    if (r == QMessageBox::Ok && f.get())
        idZona = qint32(f->IdActual());
    return r;
}
