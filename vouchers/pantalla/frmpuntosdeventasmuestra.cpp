/*
 * Shows a modal list of points of sale and hands back the id of the row chosen. Both public
 * functions build a WHERE text and pass it to elegir, which loads the dialog with Abrir and runs
 * it only when there are rows. IdActual then reads the id from the query's current row, which the
 * grid shares. An empty result or a rejected list comes back as Cancel without the dialog being
 * run.
 */
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/filaactual.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

TFrmPuntosDeVentasMuestra::TFrmPuntosDeVentasMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Puntos de ventas disponibles"), false)
{
    setObjectName(QStringLiteral("FrmPuntosDeVentasMuestra"));
    auto *v = new QVBoxLayout(this);
    MyQPtosVtas = CrearConsultaDtMod(this, "MyQPtosVtas");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    v->addWidget(DBGrid, 1);
    v->addLayout(FilaBotones());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    resize(480, 360);
}

bool TFrmPuntosDeVentasMuestra::Abrir(const QString &where)
{
    // The WHERE text must bring its own WHERE word and can use the aliases P and C. The LEFT JOIN
    // keeps points of sale whose class has no match; their Metodo is null.
    MyQPtosVtas->setSql({ QStringLiteral("SELECT P.*, C.MetodoEmision AS Metodo"),
        QStringLiteral("FROM PuntosDeVentas AS P"),
        QStringLiteral(
            "LEFT JOIN PuntosDeVentas_Clases AS C ON (C.Id_PtoVtaClase = P.Id_PtoVtaClase)"),
        where, QStringLiteral("ORDER BY NroPtoVta") });
    MyQPtosVtas->open();
    if (MyQPtosVtas->isEmpty()) {
        MsjInformacion(QStringLiteral("No se encuentran puntos de ventas disponibles."));
        return false;
    }
    MostrarColumnas(DBGrid, MyQPtosVtas,
        { { QStringLiteral("NroPtoVta"), QStringLiteral("Número") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("Metodo"), QStringLiteral("Método") } });
    MyQPtosVtas->first();
    return true;
}

qint32 TFrmPuntosDeVentasMuestra::IdActual() const
{
    return qint32(EnteroFilaActual(MyQPtosVtas, "Id_PtoVta"));
}

namespace {

TModalResult elegir(const QString &where, quint16 &idPtoVta)
{
    TDialogoTemporal<TFrmPuntosDeVentasMuestra> f(PropietarioDialogo());
    if (!f->Abrir(where))
        return QMessageBox::Cancel;
    const TModalResult r = f.Ejecutar();
    // Written only after OK, so on any other result the caller keeps the value it passed in.
    if (r == QMessageBox::Ok && f.get())
        idPtoVta = quint16(f->IdActual());
    return r;
}

} // namespace

TModalResult SeleccionarPuntoDeVenta(const SetOfByte &clases, quint16 &idPtoVta, qint64 idEntidad)
{
    // Cleared before the dialog opens, so that Cancel or an empty list leaves 0.
    idPtoVta = 0;
    QString where = QStringLiteral("WHERE (P.Id_Entidad = ") + QString::number(idEntidad)
        + QStringLiteral(") AND ") + FiltroPtosVtaDenegados(40, QStringLiteral("P."));
    // With no classes the condition is left out, because an IN without values is not valid SQL.
    if (!clases.vacio())
        where += QStringLiteral("   AND(P.Id_PtoVtaClase IN(") + ConjuntoATexto(clases)
            + QStringLiteral("))");
    return elegir(where, idPtoVta);
}

TModalResult SeleccionarPuntoDeVentaDeLista(const QString &lista, quint16 &idPtoVta)
{
    if (lista.trimmed().isEmpty())
        return QMessageBox::Cancel;
    // The list goes into the SQL text: only numbers and commas are let through.
    static const QRegularExpression ids(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    // Each comma needs digits on both sides: "3, 7,12" passes, while "3,,7" and "3," are refused
    // before any query is built.
    if (!ids.match(lista).hasMatch()) {
        MsjError(QStringLiteral("Lista de puntos de venta inválida: ") + lista);
        return QMessageBox::Cancel;
    }
    return elegir(
        QStringLiteral("WHERE (P.Id_PtoVta IN(") + lista + QStringLiteral("))"), idPtoVta);
}
