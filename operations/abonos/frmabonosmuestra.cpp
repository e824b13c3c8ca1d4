/*
 * Fills a list dialog with the subscriptions and runs new, edit and delete from it. An action that
 * goes through ends in Abrir, which reads the rows afresh and goes back to the id it is given.
 * MostrarAbonos wraps the dialog as a modal picker.
 */
#include "operations/abonos/frmabonosmuestra.h"

#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/abonos/abonos.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/skinentidad.h"
#include "platform/db/query.h"
#include "session/permisos.h"

// MyQAbonos is another name for the base's Consulta, so closing or reopening it acts on the base's
// own query.
TFrmAbonosMuestra::TFrmAbonosMuestra(QWidget *padre)
    : TFrmListaOperacion(padre, "MyQAbonos", QStringLiteral("&Nuevo Abono"),
        QStringLiteral("&Salir"), true, QStringLiteral("Id_Abono"),
        QStringLiteral("Abonos mostrados : "))
    , MyQAbonos(Consulta)
{
    setObjectName(QStringLiteral("FrmAbonosMuestra"));
    resize(640, 420);
}

void TFrmAbonosMuestra::Abrir(qint32 idAbono)
{
    MyQAbonos->close();
    // The filter has to give a complete condition, since the WHERE has no other term.
    MyQAbonos->setSql({ QStringLiteral("SELECT A.Id_Abono, A.Nombre,"),
        QStringLiteral("       A.Frecuencia,"), QStringLiteral("       TipoFacturacion,"),
        QStringLiteral("       GetNombreEstado(A.Estado)AS EstadoSTR"),
        QStringLiteral("FROM Abonos AS A"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QStringLiteral("A")),
        QStringLiteral("ORDER BY Nombre;") });
    MyQAbonos->open();
    MostrarFilas({ { QStringLiteral("Nombre"), QStringLiteral("Abono") },
                     { QStringLiteral("Frecuencia"), QStringLiteral("Frecuencia") },
                     { QStringLiteral("TipoFacturacion"), QStringLiteral("Facturacion") },
                     { QStringLiteral("EstadoSTR"), QStringLiteral("Estado") } },
        QStringLiteral("Nombre"), idAbono);
}

qint32 TFrmAbonosMuestra::IdAbonoActual() const
{
    return qint32(IdFila());
}

void TFrmAbonosMuestra::Nuevo()
{
    // Whatever the variable holds after the editor picks the row; if it is still 0, Abrir runs as
    // with its default.
    qint32 id = 0;
    DialogosAbonos().EditarAbono(QStringLiteral("Alta de Abono"), id);
    Abrir(id);
}

void TFrmAbonosMuestra::Editar()
{
    qint32 id = IdAbonoActual();
    if (id == 0)
        return;
    DialogosAbonos().EditarAbono(
        QStringLiteral("Editar Abono - ") + TextoCampo(*MyQAbonos, "Nombre"), id);
    Abrir(id);
}

void TFrmAbonosMuestra::Eliminar()
{
    const qint32 id = IdAbonoActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Abono ")
            + TextoCampo(*MyQAbonos, "Nombre") + QStringLiteral("?")))
        return;
    EliminarAbono(id);
    // No id is passed: the row just deleted cannot be returned to.
    Abrir();
}

int MostrarAbonos(const QString &titulo, qint32 &idAbono)
{
    auto *f = new TFrmAbonosMuestra(PropietarioDialogo());
    AplicarSkinEntidad(f);
    f->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Abonos disponibles") : titulo);
    f->Abrir(idAbono);
    const int r = f->exec();
    // Read while the dialog still exists; on cancel the caller's id stays as it was.
    if (r == QDialog::Accepted)
        idAbono = f->IdAbonoActual();
    delete f;
    return r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}
