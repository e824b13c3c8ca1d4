/*
 * Lists the active payment terms and lets the user maintain them or pick one. The two functions at
 * the end run a temporary dialog: Preparar composes the SQL for the wanted kinds and opens the
 * list, and after an OK the current row's id and kind go back through the caller's references. The
 * query's current row is the state everything shares: MostrarFila copies it into the two edit
 * controls and LeerControles writes them back into its fields.
 */
#include "vouchers/pantalla/frmcondicionespagosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QLineEdit>

TFrmCondicionesPagosABM::TFrmCondicionesPagosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Condiciones de Pago"),
        { QStringLiteral("Id_CondicionPago"),
            { { QStringLiteral("Descripcion"), QStringLiteral("Condiciones de Pago") } } })
{
    setObjectName(QStringLiteral("FrmCondicionesPagosABM"));
    // Its SQL depends on the types the caller asks for (Preparar).
    MyQCondicionesPago
        = CrearConsultaEditable(this, "MyQCondicionesPago", QStringLiteral("CondicionesPago"), {});
    Lista = MyQCondicionesPago;
    DBCmbBxTipo = CrearControl<QComboBox>(Panel, "DBCmbBxTipo");
    DBCmbBxTipo->setToolTip(QStringLiteral("Tipificación"));
    // The item data, not the position, is the kind stored in TipoCondicionPago; MostrarFila finds
    // the item by it.
    DBCmbBxTipo->addItem(QStringLiteral("Combinado"), 0);
    DBCmbBxTipo->addItem(QStringLiteral("Contado"), 1);
    DBCmbBxTipo->addItem(QStringLiteral("Cuenta Corriente"), 2);
    DBEdtDescripcion = CrearEdit(Panel, "DBEdtDescripcion", 100);
    DisponerFilas(
        Panel, { { "Tipo :", DBCmbBxTipo }, { "Condición de Pago :", DBEdtDescripcion } });
    resize(460, 460);
}

void TFrmCondicionesPagosABM::Preparar(
    bool mantenimiento, const SetOfByte &tipos, qint64 idCondicion)
{
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM CondicionesPago"),
        QStringLiteral("WHERE (Estado = 20)") };
    // With an empty set the clause is left out, so terms of every kind are listed; an empty IN()
    // would not be valid standard SQL.
    if (!tipos.vacio())
        sql << QStringLiteral("  AND(TipoCondicionPago IN(") + ConjuntoATexto(tipos)
                + QStringLiteral("))");
    sql << QStringLiteral("ORDER BY Descripcion");
    MyQCondicionesPago->setSql(sql);
    // Enter accepts the dialog when picking, but not in maintenance.
    setEnterAcepta(!mantenimiento);
    Abrir(mantenimiento);
    if (!mantenimiento)
        setWindowTitle(QStringLiteral("Seleccione Condición de pago"));
    // Upper-case edits under the branch option, and the entity's skin.
    PrepararFormArticulos(this);
    // Needs the rows that Abrir loaded. An id of 0 means there is no term to stand on.
    if (idCondicion != 0)
        MyQCondicionesPago->locate(QStringLiteral("Id_CondicionPago"), idCondicion);
}

QWidget *TFrmCondicionesPagosABM::CampoFoco() const
{
    return DBCmbBxTipo;
}

quint8 TFrmCondicionesPagosABM::TipoActual() const
{
    return quint8(EnteroFilaActual(MyQCondicionesPago, "TipoCondicionPago"));
}

void TFrmCondicionesPagosABM::MostrarFila()
{
    // An empty list still counts as having a row while editing, so the first term being added
    // shows its fields.
    const bool hay
        = MyQCondicionesPago->isActive() && (!MyQCondicionesPago->isEmpty() || Editando());
    DBEdtDescripcion->setText(hay
            ? MyQCondicionesPago->fieldByName(QStringLiteral("Descripcion")).asString()
            : QString());
    // A null kind, or no row at all, shows as 1 (Contado), the same default LeerControles writes.
    const int tipo
        = hay && !MyQCondicionesPago->fieldByName(QStringLiteral("TipoCondicionPago")).isNull()
        ? int(MyQCondicionesPago->fieldByName(QStringLiteral("TipoCondicionPago")).asInteger())
        : 1;
    // Kind 5 ("Preguntar") is not offered: the list then shows nothing and the kind is kept.
    DBCmbBxTipo->setCurrentIndex(DBCmbBxTipo->findData(tipo));
}

void TFrmCondicionesPagosABM::LeerControles()
{
    // The text is cut to 100 after trimming, so outer blanks do not use up the length. A blank
    // description is stored as null, not as an empty string.
    const QString descripcion = PrimeraLetraMayuscula(DBEdtDescripcion->text().trimmed()).left(100);
    if (descripcion.isEmpty())
        MyQCondicionesPago->fieldByName(QStringLiteral("Descripcion")).setNull();
    else
        MyQCondicionesPago->fieldByName(QStringLiteral("Descripcion")).setAsString(descripcion);
    // Index -1 means the row's kind has no item in the combo. A stored 5 therefore stays 5, and
    // just a null field becomes 1.
    if (DBCmbBxTipo->currentIndex() >= 0)
        MyQCondicionesPago->fieldByName(QStringLiteral("TipoCondicionPago"))
            .setAsInteger(DBCmbBxTipo->currentData().toInt());
    else if (MyQCondicionesPago->fieldByName(QStringLiteral("TipoCondicionPago")).isNull())
        MyQCondicionesPago->fieldByName(QStringLiteral("TipoCondicionPago")).setAsInteger(1);
}

QString TFrmCondicionesPagosABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar la Condición de Pago?");
}

TModalResult MostrarCondicionesPago(
    bool mantenimiento, const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmCondicionesPagosABM> f(PropietarioDialogo());
    f->Preparar(mantenimiento, tipos, idCondicion);
    const TModalResult r = f.Ejecutar();
    // The dialog is read only if it still exists after Ejecutar and stands on a row with an id.
    // Otherwise the caller's values stay as they were, even on OK over an empty list.
    if (r == QMessageBox::Ok && f.get() && f->IdActual() != 0) {
        idCondicion = qint16(f->IdActual());
        tipo = f->TipoActual();
    }
    return r;
}

TModalResult SeleccionarCondicionPago(const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo)
{
    return MostrarCondicionesPago(false, tipos, idCondicion, tipo);
}
