/*
 * Sums the quantities bought and sold per article over a date range and shows them in a read-only
 * grid. MostrarMovCompraVenta runs the loop: it asks dates and categories, has SqlMovCompraVenta
 * write the statement, and passes it to a fresh dialog whose Abrir binds, opens and displays it.
 * The answers live outside the loop, so a new round starts from the previous ones.
 */
#include "reports/movimientos/frmcompraventa.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "vouchers/tiposcomprobantes.h"

#include <QVBoxLayout>

// One pass over Ventas fills both totals: each SUM takes the quantity when the voucher type is in
// its set and 0 otherwise. An article with purchases of 10 and 5 and a sale of 4 gives TotIng 15
// and TotEgr 4.
TSqlGrilla SqlMovCompraVenta(const TParamMovimientos &p)
{
    const QString compras = ConjuntoATexto(TiposCompras);
    const QString ventas = ConjuntoATexto(TiposVentas);
    TSqlGrilla s;
    // clang-format off
    s.Lineas = {
        QStringLiteral("SELECT V.Id_Articulo, V.CodigoArticulo,"),
        QStringLiteral("GetDescripcionArticulo(V.Id_Articulo) AS Descripcion,"),
        QStringLiteral("SUM(IF(V.TipoComprobante IN (") + compras + QStringLiteral("), V.Cantidad, 0)) AS TotIng,"),
        QStringLiteral("SUM(IF(V.TipoComprobante IN (") + ventas + QStringLiteral("), V.Cantidad, 0)) AS TotEgr"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("WHERE (V.Fecha >= :desde)AND(V.Fecha <= :hasta)"),
        QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"),
        QStringLiteral("AND (V.TipoComprobante IN (") + compras + u',' + ventas + QStringLiteral("))"),
    };
    // clang-format on
    ValoresFechas(s, p);
    // The filter is one more AND of the WHERE, so it has to be added before GROUP BY.
    AgregarFiltroUsuario(s, kFiltroMovSucursal, QStringLiteral("V."));
    s.Linea(QStringLiteral("GROUP BY V.Id_Articulo"));
    s.Linea(QStringLiteral("ORDER BY CompletarCodigo(V.CodigoArticulo)"));
    return s;
}

TFrmArticulosMuestraMovCompraVenta::TFrmArticulosMuestraMovCompraVenta(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Totales Ingresos/Egresos de Artículos"), false)
{
    setObjectName(QStringLiteral("FrmArticulosMuestraMovCompraVenta"));
    auto *v = new QVBoxLayout(this);
    MyQMovs = CrearConsultaDtMod(this, "MyQMovs");
    DBGrid = CrearControl<platform::DataGrid>(this, "DBGrid");
    DBGrid->setEditable(false);
    v->addWidget(DBGrid, 1);
    v->addLayout(FilaBotones());
    resize(720, 480);
}

void TFrmArticulosMuestraMovCompraVenta::Abrir(const TSqlGrilla &sql)
{
    // The text goes in first, since the values are bound to the parameters it names, and both must
    // be in place before the query opens.
    MyQMovs->setSql(sql.Lineas);
    LigarSqlGrilla(*MyQMovs, sql);
    MyQMovs->open();
    // The quantities with the decimals they have, as the unit mask writes them.
    for (const char *c : { "TotIng", "TotEgr" })
        MyQMovs->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraUnidades());
    MostrarColumnas(DBGrid, MyQMovs,
        { { QStringLiteral("CodigoArticulo"), QStringLiteral("Código") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("TotIng"), QStringLiteral("Cant.Ingresos") },
            { QStringLiteral("TotEgr"), QStringLiteral("Cant.Egresos") } },
        QStringLiteral("Descripcion"));
    MyQMovs->first();
}

TModalResult MostrarMovCompraVenta()
{
    const TEnterComoTabGuard enter(false);
    TParamMovimientos p;
    TModalResult r = QMessageBox::Cancel;
    // A cancel at the categories returns to step 0, the dates; a cancel at the dates ends the
    // loop. If that happens in the first round, no grid was shown and the result stays Cancel.
    while (PedirPasos(
        { PasoFechas(p, QStringLiteral("Movimientos entre Fechas")), PasoRubros(p, 0) })) {
        TDialogoTemporal<TFrmArticulosMuestraMovCompraVenta> f(PropietarioDialogo());
        f->Abrir(SqlMovCompraVenta(p));
        r = f.Ejecutar();
    }
    return r;
}
