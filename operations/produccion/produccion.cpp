#include "operations/produccion/produccion.h"

#include "articles/busquedasarticulos.h"
#include "articles/insumos/explosioninsumos.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "operations/produccion/dialogosproduccion.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracion.h"

#include <QVector>

namespace {

const QStringList kTablas { QStringLiteral("Produccion"), QStringLiteral("ProduccionArticulos"),
    QStringLiteral("ProduccionArticulosInsumos"),
    QStringLiteral("ProduccionArticulosCostosIndirectos"), QStringLiteral("ProduccionTareas") };

const QString kErrorEspacio = QStringLiteral("No se pudo actualizar la producción");

using TVinculos = std::function<void(platform::Query &)>;

// One change of the workspace; a server error is shown and gives false.
bool espacio(const QStringList &sql, const TVinculos &vincular = {})
{
    return EjecutarDtMod(
        sql, vincular ? vincular : [](platform::Query &) {}, kErrorEspacio);
}

qint64 escalar(const QStringList &sql, const TVinculos &vincular = {})
{
    auto q = ConsultaDtMod(sql);
    if (vincular)
        vincular(*q);
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

void id(platform::Query &q, const char *nombre, qint64 valor)
{
    q.paramByName(QLatin1String(nombre)).setAsInteger(valor);
}

TImporte cantidadProduccion(const TImporte &cantidad)
{
    return cantidad.Redondear(2, TModoRedondeo::Truncar);
}

QString codigoArticulo(qint64 idArticulo)
{
    QString codigo;
    GetCodigoArticulo(idArticulo, codigo);
    return codigo.trimmed();
}

} // namespace

// ---- Workspace ------------------------------------------------------------------------------

void AbrirEspacioProduccion(qint64 idProduccion)
{
    for (const QString &t : kTablas) {
        EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1TMP;").arg(t) });
        EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE %1TMP SELECT * FROM %1").arg(t),
            idProduccion == 0 ? QStringLiteral("LIMIT 0;")
                              : QStringLiteral("WHERE(Id_Produccion = %1);").arg(idProduccion) });
    }
    if (idProduccion != 0)
        return;
    EjecutarEnUnidad({ QStringLiteral("INSERT INTO ProduccionTMP (Id_Produccion, Id_Entidad, "
                                      "Id_Sucursal, Id_Comprobante, FechaHoraAlta, TipoFinalidad, "
                                      "Id_CompPedido, Id_DepositoStock, Id_EmpResponsable, "
                                      "Id_Usuario, Estado)"),
                         QStringLiteral("VALUES (0, :entidad, :sucursal, 0, NOW(), :finalidad, "
                                        "0, 0, 0, :usuario, :estado);") },
        [](platform::Query &q) {
            id(q, "entidad", GetIdEntidad());
            id(q, "sucursal", GetIdSucursal());
            id(q, "finalidad", produccion::kParaStock);
            id(q, "usuario", UsuarioActual.IdUsuario);
            id(q, "estado", Estados::Pendiente);
        });
}

void CerrarEspacioProduccion()
{
    for (const QString &t : kTablas)
        EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1TMP;").arg(t) },
            [](platform::Query &) {});
}

QString MotivoArticuloNoProducible(qint64 idArticulo, bool &esError)
{
    esError = false;
    const QString prefijo
        = QStringLiteral("El Artículo (") + codigoArticulo(idArticulo) + QStringLiteral(")");
    if (escalar({ QStringLiteral("SELECT COUNT(*)AS Result FROM ProduccionArticulosTMP"),
                    QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22);") },
            [&](platform::Query &q) { id(q, "art", idArticulo); })
        > 0) {
        esError = true;
        return prefijo + QStringLiteral(" ya se encuentra asignado.");
    }
    if (!GetManejaStockArticulo(idArticulo))
        return prefijo + QStringLiteral(" no maneja Stock, imposible producir.");
    int insumos = 0;
    if (!ContarInsumosArticulo(idArticulo, insumos))
        return prefijo + QStringLiteral(" no posee Insumos, imposible producir.");
    return {};
}

bool AgregarArticuloProduccion(qint64 idArticulo, const TImporte &cantidad, int idUnidad)
{
    try {
        const qint64 orden
            = escalar({ QStringLiteral("SELECT IFNULL(MAX(Orden), 0) FROM ProduccionArticulosTMP"),
                QStringLiteral("WHERE NOT(Estado = 22);") });
        if (!espacio({ QStringLiteral("INSERT INTO ProduccionArticulosTMP(Id_ProduccionArts, "
                                      "Id_Produccion, FechaHoraAlta, Id_Articulo, Cantidad, "
                                      "Id_Unidad, Id_Usuario, Orden, Estado)VALUES"),
                         QStringLiteral("(0, 0, NOW(), :art, :cant, :unidad, :usuario, :orden, "
                                        ":estado);") },
                [&](platform::Query &q) {
                    id(q, "art", idArticulo);
                    ImporteParam(
                        q.paramByName(QStringLiteral("cant")), cantidadProduccion(cantidad));
                    id(q, "unidad", idUnidad);
                    id(q, "usuario", UsuarioActual.IdUsuario);
                    id(q, "orden", orden + 1);
                    id(q, "estado", Estados::Pendiente);
                }))
            return false;
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
    return CargarInsumosProduccion(idArticulo, cantidad);
}

bool CargarInsumosProduccion(qint64 idArticulo, const TImporte &cantidad)
{
    try {
        TImporte total;
        TARInsumos insumos;
        if (!CalcularCostoXInsumos(idArticulo, total, insumos, cantidadProduccion(cantidad)))
            return true;
        for (const TRInsumo &i : insumos) {
            if (i.Nivel == 0 || i.IdArtInsumo == 0)
                continue;
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO ProduccionArticulosInsumosTMP(Id_ProduccionArtsIns, "
                                 "Id_Produccion, Id_Articulo, Id_ArtInsumo, Nivel, "
                                 "CantidadOriIns, Cantidad, Id_Unidad, CostoUnit, "
                                 "CostoXCantidad, TieneInsumos, Orden, Estado)VALUES"),
                    QStringLiteral("(0, 0, :art, :insumo, :nivel, :cant, :cant, :unidad, :costo, "
                                   ":costoxcant, :tiene, :orden, 20);") },
                [&](platform::Query &q) {
                    id(q, "art", idArticulo);
                    id(q, "insumo", i.IdArtInsumo);
                    id(q, "nivel", i.Nivel);
                    ImporteParam(q.paramByName(QStringLiteral("cant")), i.Cantidad);
                    id(q, "unidad", GetUnidadArticulo(i.IdArtInsumo));
                    ImporteParam(q.paramByName(QStringLiteral("costo")), i.CostoUnit);
                    ImporteParam(q.paramByName(QStringLiteral("costoxcant")), i.CostoXCantidad);
                    q.paramByName(QStringLiteral("tiene")).setAsBoolean(i.TieneInsumos);
                    TextoParam(q.paramByName(QStringLiteral("orden")), i.Orden, 80);
                });
        }
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
}

namespace {

bool borrarInsumos(qint64 idArticulo)
{
    return espacio({ QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22"),
                       QStringLiteral("WHERE (Id_Articulo = :art);") },
        [&](platform::Query &q) { id(q, "art", idArticulo); });
}

TImporte cantidadEnEspacio(qint64 idArticulo)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Cantidad FROM ProduccionArticulosTMP"),
        QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22);") });
    id(*q, "art", idArticulo);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Cantidad");
}

} // namespace

bool CambiarCantidadProduccion(qint64 idArticulo, const TImporte &cantidad)
{
    if (!espacio({ QStringLiteral("UPDATE ProduccionArticulosTMP SET Cantidad:= :cant"),
                     QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22);") },
            [&](platform::Query &q) {
                ImporteParam(q.paramByName(QStringLiteral("cant")), cantidadProduccion(cantidad));
                id(q, "art", idArticulo);
            }))
        return false;
    return borrarInsumos(idArticulo) && CargarInsumosProduccion(idArticulo, cantidad);
}

bool EliminarArticuloProduccion(qint64 idArticulo)
{
    return espacio({ QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado:= 22"),
                       QStringLiteral("WHERE (Id_Articulo = :art);") },
               [&](platform::Query &q) { id(q, "art", idArticulo); })
        && borrarInsumos(idArticulo);
}

bool RefrescarInsumosProduccion(qint64 idArticulo)
{
    try {
        const TImporte cantidad = cantidadEnEspacio(idArticulo);
        return borrarInsumos(idArticulo) && CargarInsumosProduccion(idArticulo, cantidad);
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
}

bool MoverArticuloProduccion(qint64 idArticulo, bool arriba)
{
    try {
        // The neighbour in the list's order, whatever gaps deleted rows left.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_ProduccionArts, Id_Articulo, Orden"),
            QStringLiteral("FROM ProduccionArticulosTMP WHERE NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Orden, Id_ProduccionArts;") });
        q->open();
        struct TFila
        {
            qint64 articulo;
            qint64 orden;
        };
        QVector<TFila> filas;
        int actual = -1;
        for (q->first(); !q->eof(); q->next()) {
            if (EnteroCampo(*q, "Id_Articulo") == idArticulo)
                actual = int(filas.size());
            filas.append({ EnteroCampo(*q, "Id_Articulo"), EnteroCampo(*q, "Orden") });
        }
        const int vecino = arriba ? actual - 1 : actual + 1;
        if (actual < 0 || vecino < 0 || vecino >= filas.size())
            return false;
        // Places stay distinct even when two rows shared one.
        qint64 ordenActual = filas[vecino].orden;
        qint64 ordenVecino = filas[actual].orden;
        if (ordenActual == ordenVecino) {
            ordenActual = arriba ? ordenVecino - 1 : ordenVecino + 1;
        }
        const auto fijar = [](qint64 articulo, qint64 orden) {
            return espacio({ QStringLiteral("UPDATE ProduccionArticulosTMP SET Orden:= :orden"),
                               QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22);") },
                [&](platform::Query &p) {
                    id(p, "orden", orden);
                    id(p, "art", articulo);
                });
        };
        return fijar(filas[actual].articulo, ordenActual)
            && fijar(filas[vecino].articulo, ordenVecino);
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
}

bool FijarCabeceraProduccion(const QString &columna, qint64 valor)
{
    static const QStringList permitidas { QStringLiteral("Id_DepositoStock"),
        QStringLiteral("Id_EmpResponsable"), QStringLiteral("TipoFinalidad"),
        QStringLiteral("Id_CompPedido") };
    if (!permitidas.contains(columna))
        return false;
    return espacio({ QStringLiteral("UPDATE ProduccionTMP SET %1:= :valor;").arg(columna) },
        [&](platform::Query &q) { id(q, "valor", valor); });
}

int ContarProduccionesPedido(qint64 idPedido)
{
    return int(
        escalar({ QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Produccion"),
                    QStringLiteral("WHERE (Id_CompPedido = :pedido)AND NOT(Estado IN(3,22));") },
            [&](platform::Query &q) { id(q, "pedido", idPedido); }));
}

QString MensajePedidoAsignado(qint64 idPedido)
{
    return QStringLiteral("El Pedido ") + GetNroLegalComprobante(qint32(idPedido))
        + QStringLiteral(", ya se encuentra asignado a otra Producion");
}

bool CargarPedidoProduccion(qint64 idPedido)
{
    try {
        struct TLinea
        {
            qint64 articulo;
            TImporte cantidad;
        };
        QVector<TLinea> lineas;
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Articulo, SUM(Cantidad)AS Cantidad"),
            QStringLiteral("FROM Ventas"),
            QStringLiteral("WHERE (Id_Comprobante = :pedido)AND NOT(Estado IN(3,22))"),
            QStringLiteral("AND ArticuloManejaStock(Id_Articulo)"),
            QStringLiteral("AND ArticuloPoseeInsumos(Id_Articulo)"),
            QStringLiteral("GROUP BY Id_Articulo"), QStringLiteral("ORDER BY MIN(Id_Venta);") });
        id(*q, "pedido", idPedido);
        q->open();
        for (q->first(); !q->eof(); q->next())
            lineas.append({ EnteroCampo(*q, "Id_Articulo"), ImporteCampo(*q, "Cantidad") });
        if (lineas.isEmpty()) {
            MsjError(QStringLiteral("El comprobante : ") + GetNroLegalComprobante(qint32(idPedido))
                + QStringLiteral("\r")
                + QStringLiteral("no posee Artículos aptos para la producción,")
                + QStringLiteral(
                    " como pueden ser Artículos con no manejen Stock o Artículos que no "
                    "posean Insumos."));
            return false;
        }
        EjecutarEnUnidad({ QStringLiteral("UPDATE ProduccionArticulosTMP SET Estado:= 22;") });
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE ProduccionArticulosInsumosTMP SET Estado:= 22;") });
        int orden = 0;
        for (const TLinea &l : lineas)
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO ProduccionArticulosTMP(Id_ProduccionArts, "
                                 "Id_Produccion, FechaHoraAlta, Id_Articulo, Cantidad, Id_Unidad, "
                                 "Id_Usuario, Orden, Estado)VALUES"),
                    QStringLiteral("(0, 0, NOW(), :art, :cant, :unidad, :usuario, :orden, 5);") },
                [&](platform::Query &p) {
                    id(p, "art", l.articulo);
                    ImporteParam(p.paramByName(QStringLiteral("cant")), l.cantidad);
                    id(p, "unidad", GetUnidadArticulo(l.articulo));
                    id(p, "usuario", UsuarioActual.IdUsuario);
                    id(p, "orden", ++orden);
                });
        EjecutarEnUnidad({ QStringLiteral("UPDATE ProduccionTMP SET Id_CompPedido:= :pedido;") },
            [&](platform::Query &p) { id(p, "pedido", idPedido); });
        for (const TLinea &l : lineas)
            if (!CargarInsumosProduccion(l.articulo, l.cantidad))
                return false;
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
}

// ---- Saves ----------------------------------------------------------------------------------

namespace {

// The stored tables a new order writes besides the voucher's, for a save under table locks.
const QString kTablasProduccion
    = QStringLiteral("Ventas WRITE, Produccion WRITE, ProduccionArticulos WRITE, "
                     "ProduccionArticulosInsumos WRITE, ProduccionArticulosCostosIndirectos WRITE, "
                     "ProduccionTareas WRITE");

struct TArticuloOrden
{
    qint64 articulo = 0;
    TImporte cantidad;
    int unidad = 0;
    QString codigo;
    QString descripcion;
};

QVector<TArticuloOrden> articulosEspacio()
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Articulo, Cantidad, Id_Unidad,"),
        QStringLiteral("GetCodArticulo(Id_Articulo)AS CodArt,"),
        QStringLiteral("GetDescripcionArticulo(Id_Articulo)AS CodDesc"),
        QStringLiteral("FROM ProduccionArticulosTMP WHERE NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Orden, Id_ProduccionArts;") });
    q->open();
    QVector<TArticuloOrden> r;
    for (q->first(); !q->eof(); q->next())
        r.append({ EnteroCampo(*q, "Id_Articulo"), ImporteCampo(*q, "Cantidad"),
            int(EnteroCampo(*q, "Id_Unidad")), TextoCampo(*q, "CodArt").trimmed(),
            TextoCampo(*q, "CodDesc").trimmed() });
    return r;
}

void insertarHijos(qint64 idProduccion, qint32 idComprobante)
{
    const auto ids = [&](platform::Query &q) {
        id(q, "prod", idProduccion);
        id(q, "comp", idComprobante);
    };
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Comprobante, "
                         "FechaHoraAlta, Id_Articulo, Orden, Cantidad, Id_Unidad, "
                         "PrecioUnitXInsumos, PrecioResultado, PrecioResultadoUnit, Observacion, "
                         "Id_Usuario, Estado)"),
            QStringLiteral("SELECT :prod, :comp, IFNULL(FechaHoraAlta, NOW()), Id_Articulo, Orden, "
                           "Cantidad, Id_Unidad, PrecioUnitXInsumos, PrecioResultado, "
                           "PrecioResultadoUnit, Observacion, Id_Usuario, Estado"),
            QStringLiteral("FROM ProduccionArticulosTMP WHERE NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Orden, Id_ProduccionArts;") },
        ids);
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ProduccionArticulosInsumos (Id_Produccion, Id_Articulo, "
                         "Id_ArtInsumo, Nivel, CantidadOriIns, Cantidad, Id_Unidad, CostoUnit, "
                         "CostoXCantidad, TieneInsumos, Orden, Estado)"),
            QStringLiteral("SELECT :prod, Id_Articulo, Id_ArtInsumo, Nivel, CantidadOriIns, "
                           "Cantidad, Id_Unidad, CostoUnit, CostoXCantidad, TieneInsumos, Orden, "
                           "Estado"),
            QStringLiteral("FROM ProduccionArticulosInsumosTMP WHERE NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Orden, Id_ProduccionArtsIns;") },
        [&](platform::Query &q) { id(q, "prod", idProduccion); });
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ProduccionArticulosCostosIndirectos (Id_Produccion, "
                         "Id_ProduccionArts, Descripcion, TipoAplicacionCostoCIF, "
                         "Id_CompOrdenTabajo, CostoCIF, Estado)"),
            QStringLiteral("SELECT :prod, Id_ProduccionArts, Descripcion, TipoAplicacionCostoCIF, "
                           "Id_CompOrdenTabajo, CostoCIF, Estado"),
            QStringLiteral("FROM ProduccionArticulosCostosIndirectosTMP WHERE NOT(Estado = 22);") },
        [&](platform::Query &q) { id(q, "prod", idProduccion); });
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ProduccionTareas (Id_Produccion, FechaHoraAlta, "
                         "FechaHoraFinalizada, Descripcion, Imprime, EsObligatoria, Estado)"),
            QStringLiteral("SELECT :prod, FechaHoraAlta, FechaHoraFinalizada, Descripcion, "
                           "Imprime, EsObligatoria, Estado"),
            QStringLiteral("FROM ProduccionTareasTMP WHERE NOT(Estado = 22);") },
        [&](platform::Query &q) { id(q, "prod", idProduccion); });
}

} // namespace

bool GuardarProduccionNueva(qint64 &idProduccion, qint32 &idComprobante, QString &descripcion)
{
    idProduccion = 0;
    idComprobante = 0;
    descripcion.clear();
    QVector<TArticuloOrden> articulos;
    quint8 finalidad = produccion::kParaStock;
    qint64 idPedido = 0;
    QString textoPedido;
    try {
        auto cab = ConsultaDtMod(
            { QStringLiteral("SELECT TipoFinalidad, Id_CompPedido FROM ProduccionTMP LIMIT 1;") });
        cab->open();
        if (cab->isEmpty()) {
            MsjError(QStringLiteral("No se encuentra la producción a grabar."));
            return false;
        }
        finalidad = quint8(EnteroCampo(*cab, "TipoFinalidad"));
        idPedido = EnteroCampo(*cab, "Id_CompPedido");
        articulos = articulosEspacio();
        if (idPedido != 0) {
            TRComprobante pedido;
            CargarComprobante(qint32(idPedido), pedido);
            textoPedido = GetNroLegalComprobante(qint32(idPedido)) + QStringLiteral(" de ")
                + GetCodigoNombreEmpresa(pedido.IdEmpresa).trimmed();
        }
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("No se pudo grabar la producción: no se guardó nada.\n") + e.message());
        return false;
    }
    if (articulos.isEmpty()) {
        MsjError(QStringLiteral("Agregue al menos un Artículo a producir."));
        return false;
    }

    TREmpresa sinEmpresa;
    LimpiarRegistroEmpresa(sinEmpresa);
    TRComprobante comp;
    PrepararComprobanteNuevo(sinEmpresa, TipoCmp::Produccion, comp);
    comp.Estado = Estados::Activo;
    QVector<TRCompDetalle> lineas;
    for (const TArticuloOrden &a : articulos) {
        TRCompDetalle r;
        InicializarRenglon(comp, r, comp.Hora);
        r.NroDeRenglon = quint16(lineas.size() + 1);
        r.IdArticulo = qint32(a.articulo);
        r.CodigoArticulo = a.codigo.left(20);
        r.DescripcionArticulo = a.descripcion.left(120);
        r.Cantidad = a.cantidad;
        r.IdUnidadMedida = quint8(a.unidad);
        r.Estado = Estados::Pendiente;
        lineas.append(r);
    }

    qint64 nuevo = 0;
    const auto hijos = [&](const TRComprobante &c) {
        if (idPedido != 0) {
            // Two workstations making an order for one customer order wait for each other here.
            EjecutarEnUnidad({ QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
                                 QStringLiteral("WHERE (Id_Comprobante = :pedido) FOR UPDATE;") },
                [&](platform::Query &q) { id(q, "pedido", idPedido); });
            if (ContarProduccionesPedido(idPedido) > 0)
                throw EKzError(MensajePedidoAsignado(idPedido));
        }
        QVector<TRCompDetalle> renglones = lineas;
        for (TRCompDetalle &r : renglones) {
            r.IdComprobante = c.IdComprobante;
            r.NroComprobante = c.NroComprobante;
        }
        if (!InsertarRenglonesComprobanteNuevo(
                std::span<TRCompDetalle>(renglones.data(), size_t(renglones.size()))))
            return false;
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO Produccion (Id_Entidad, Id_Sucursal, Id_Comprobante, "
                             "FechaHoraAlta, FechaMaxEntrega, FechaFinalizacion, Descripcion, "
                             "TipoFinalidad, Id_CompPedido, Id_DepositoStock, Id_EmpResponsable, "
                             "Observacion, Id_Usuario, Estado)"),
                QStringLiteral("SELECT Id_Entidad, Id_Sucursal, :comp, FechaHoraAlta, "
                               "FechaMaxEntrega, FechaFinalizacion, Descripcion, TipoFinalidad, "
                               "Id_CompPedido, Id_DepositoStock, Id_EmpResponsable, Observacion, "
                               "Id_Usuario, Estado"),
                QStringLiteral("FROM ProduccionTMP LIMIT 1;") },
            [&](platform::Query &q) { id(q, "comp", c.IdComprobante); });
        auto ultimo = ConsultaDtMod({ QStringLiteral("SELECT LAST_INSERT_ID();") });
        ultimo->open();
        nuevo = ultimo->field(0).asInteger();
        insertarHijos(nuevo, c.IdComprobante);
        return true;
    };
    TCierreGrabacion cierre;
    cierre.trasNumero = [&](const TRComprobante &c) {
        descripcion = FormatearNroLegal(c.NroPtoVta, c.NroComprobante)
            + (finalidad == produccion::kAPedido && idPedido != 0
                    ? QStringLiteral(" por pedido ") + textoPedido
                    : QStringLiteral(" para Stock"));
        descripcion = descripcion.left(80);
        EjecutarEnUnidad({ QStringLiteral("UPDATE Produccion SET Descripcion:= :descripcion"),
                             QStringLiteral("WHERE (Id_Produccion = :prod);") },
            [&](platform::Query &q) {
                TextoParam(q.paramByName(QStringLiteral("descripcion")), descripcion, 80);
                id(q, "prod", nuevo);
            });
        return true;
    };
    try {
        if (!InsertarComprobanteNumerado(comp, hijos, kTablasProduccion, {}, &cierre))
            return false;
    } catch (const EKzError &e) {
        MsjError(e.mensaje());
        return false;
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("No se pudo grabar la producción: no se guardó nada.\n") + e.message());
        return false;
    }
    idProduccion = nuevo;
    idComprobante = comp.IdComprobante;
    return true;
}

bool GrabarDescripcionProduccion(qint64 idProduccion, const QString &descripcion)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Produccion SET Descripcion:= :descripcion"),
            QStringLiteral("WHERE (Id_Produccion = :prod);") },
        [&](platform::Query &q) {
            TextoParam(q.paramByName(QStringLiteral("descripcion")), descripcion, 80);
            id(q, "prod", idProduccion);
        },
        QStringLiteral("No se pudo grabar la descripción de la producción"));
}

bool GuardarProduccionExistente(qint64 idProduccion)
{
    return EjecutarEnUnidadLeida(
        [&] {
            const auto prod = [&](platform::Query &q) { id(q, "prod", idProduccion); };
            EjecutarEnUnidad({ QStringLiteral("UPDATE Produccion AS P, ProduccionTMP AS TMP"),
                                 QStringLiteral("SET P.FechaMaxEntrega:= TMP.FechaMaxEntrega, "
                                                "P.FechaFinalizacion:= TMP.FechaFinalizacion, "
                                                "P.Descripcion:= TMP.Descripcion, "
                                                "P.Id_DepositoStock:= TMP.Id_DepositoStock, "
                                                "P.Id_EmpResponsable:= TMP.Id_EmpResponsable, "
                                                "P.Observacion:= TMP.Observacion"),
                                 QStringLiteral("WHERE (P.Id_Produccion = TMP.Id_Produccion)"),
                                 QStringLiteral("AND (P.Id_Produccion = :prod);") },
                prod);
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE ProduccionArticulos AS P, ProduccionArticulosTMP AS TMP"),
                    QStringLiteral("SET P.Cantidad:= TMP.Cantidad, P.Id_Unidad:= TMP.Id_Unidad, "
                                   "P.PrecioUnitXInsumos:= TMP.PrecioUnitXInsumos, "
                                   "P.PrecioResultado:= TMP.PrecioResultado, "
                                   "P.PrecioResultadoUnit:= TMP.PrecioResultadoUnit, "
                                   "P.Observacion:= TMP.Observacion, P.Orden:= TMP.Orden"),
                    QStringLiteral("WHERE (P.Id_ProduccionArts = TMP.Id_ProduccionArts)"),
                    QStringLiteral("AND (P.Id_Produccion = :prod);") },
                prod);
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Comprobante, "
                                 "FechaHoraAlta, Id_Articulo, Orden, Cantidad, Id_Unidad, "
                                 "PrecioUnitXInsumos, PrecioResultado, PrecioResultadoUnit, "
                                 "Observacion, Id_Usuario, Estado)"),
                    QStringLiteral("SELECT :prod, P.Id_Comprobante, IFNULL(T.FechaHoraAlta, "
                                   "NOW()), T.Id_Articulo, T.Orden, T.Cantidad, T.Id_Unidad, "
                                   "T.PrecioUnitXInsumos, T.PrecioResultado, "
                                   "T.PrecioResultadoUnit, T.Observacion, T.Id_Usuario, T.Estado"),
                    QStringLiteral("FROM ProduccionArticulosTMP AS T, Produccion AS P"),
                    QStringLiteral("WHERE (T.Id_ProduccionArts = 0)AND NOT(T.Estado = 22)"),
                    QStringLiteral("AND (P.Id_Produccion = :prod);") },
                prod);
        },
        QStringLiteral("No se pudo grabar la producción: no se guardó nada."));
}

bool EliminarProduccion(qint64 idProduccion)
{
    return EjecutarEnUnidadLeida(
        [&] {
            for (const QString &t : kTablas)
                EjecutarEnUnidad({ QStringLiteral("UPDATE %1 SET Estado:= 22").arg(t),
                                     QStringLiteral("WHERE (Id_Produccion = :prod);") },
                    [&](platform::Query &q) { id(q, "prod", idProduccion); });
        },
        QStringLiteral("No se pudo eliminar la producción."));
}

// ---- Confirmation ---------------------------------------------------------------------------

QList<TInsumoDirecto> InsumosDirectosProduccion(qint64 idProduccion, qint64 idArticulo)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_ArtInsumo, Cantidad"),
        QStringLiteral("FROM ProduccionArticulosInsumos"),
        QStringLiteral("WHERE (Id_Produccion = :prod)AND(Id_Articulo = :art)AND(Nivel = 1)"),
        QStringLiteral("AND NOT(Estado = 22)"), QStringLiteral("ORDER BY Id_ProduccionArtsIns;") });
    id(*q, "prod", idProduccion);
    id(*q, "art", idArticulo);
    q->open();
    QList<TInsumoDirecto> r;
    for (q->first(); !q->eof(); q->next())
        r.append({ EnteroCampo(*q, "Id_ArtInsumo"), ImporteCampo(*q, "Cantidad") });
    return r;
}

QString FaltantesProduccion(qint64 idProduccion, qint64 idArticulo, qint64 idDeposito)
{
    const QString mascara = GetMascaraImporte();
    QString texto;
    for (const TInsumoDirecto &i : InsumosDirectosProduccion(idProduccion, idArticulo)) {
        const TDecimalTxt disponible
            = idDeposito != 0 ? GetStockDeposito(i.idInsumo, idDeposito) : GetStockGral(i.idInsumo);
        if (!(TImporte::DesdeTexto(disponible) < i.cantidad))
            continue;
        QString nombre;
        GetCodYDescripcionArticulo(i.idInsumo, nombre);
        texto += QStringLiteral("No hay Stock suficiente de ") + nombre.trimmed()
            + QStringLiteral(", para Realizar la operación.") + QStringLiteral("\r")
            + QStringLiteral(" • Stock requerido : ")
            + platform::formatDecimalText(i.cantidad.toString(), mascara) + QStringLiteral("\r")
            + QStringLiteral(" • Stock disponible : ")
            + platform::formatDecimalText(disponible, mascara) + QStringLiteral("\r");
    }
    return texto;
}

TResultadoConfirmacion ConfirmarArticuloProduccionEn(platform::Connection *c, qint64 idProduccion,
    qint64 idArticulo, const std::function<bool()> &puedeConfirmar)
{
    // The whole confirmation is one call on the server: the inputs' balance rows, which every
    // confirmation consuming them waits for, are held only for the server's own work, and the
    // next confirmation waiting for them finds the processor free of the round trips a unit of
    // ours would add.
    const bool confirmar = puedeConfirmar && puedeConfirmar();
    platform::Query q(c);
    q.setSql({ QStringLiteral("CALL ConfirmarArticuloProduccion(:prod, :art, :confirmar)") });
    id(q, "prod", idProduccion);
    id(q, "art", idArticulo);
    q.paramByName(QStringLiteral("confirmar")).setAsBoolean(confirmar);
    q.open();
    const qint64 resultado = q.isEmpty() ? -1 : q.field(0).asInteger();
    if (resultado == 2)
        throw EKzError(QStringLiteral(
            "No se encuentra el comprobante de la producción: no se movió el Stock."));
    if (resultado != 0 && resultado != 1)
        throw EKzError(QStringLiteral("La confirmación de la producción no dio resultado: no se "
                                      "movió el Stock."));
    return resultado == 0 ? TResultadoConfirmacion::Confirmado
                          : TResultadoConfirmacion::NoPendiente;
}

TResultadoConfirmacion ConfirmarArticuloProduccion(qint64 idProduccion, qint64 idArticulo)
{
    const QString alFallar
        = QStringLiteral("No se pudo confirmar la producción del Artículo: no se movió el Stock.");
    // Outside a unit the routine's own transaction is the unit (the server runs it again after a
    // lost deadlock, and rolls it back on any failure): one round trip.
    if (DtModConectado() && platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0) {
        try {
            return ConfirmarArticuloProduccionEn(DtMod->MyConnection, idProduccion, idArticulo);
        } catch (const platform::DatabaseError &e) {
            MsjError(alFallar + QLatin1Char('\n') + e.message());
        } catch (const EKzError &e) {
            MsjError(e.mensaje());
        }
        return TResultadoConfirmacion::Fallo;
    }
    TResultadoConfirmacion r = TResultadoConfirmacion::Fallo;
    const bool ok = EjecutarEnUnidadLeida(
        [&](const std::function<bool()> &puedeConfirmar) {
            r = ConfirmarArticuloProduccionEn(
                DtMod->MyConnection, idProduccion, idArticulo, puedeConfirmar);
        },
        alFallar);
    return ok ? r : TResultadoConfirmacion::Fallo;
}

namespace {

// The workspace's articles take the states the stored rows have now.
void sincronizarEstados()
{
    espacio({ QStringLiteral("UPDATE ProduccionArticulosTMP AS T, ProduccionArticulos AS P"),
        QStringLiteral("SET T.Estado:= P.Estado"),
        QStringLiteral("WHERE (T.Id_ProduccionArts = P.Id_ProduccionArts)"),
        QStringLiteral("AND NOT(T.Id_ProduccionArts = 0);") });
}

} // namespace

bool ConfirmarProduccionArticulo(qint64 idArticulo)
{
    qint64 idProduccion = 0;
    qint64 deposito = 0;
    qint64 comprobante = 0;
    QString faltantes;
    try {
        auto cab = ConsultaDtMod({ QStringLiteral("SELECT Id_Produccion, Id_DepositoStock, "
                                                  "Id_Comprobante FROM ProduccionTMP LIMIT 1;") });
        cab->open();
        if (cab->isEmpty())
            return false;
        idProduccion = EnteroCampo(*cab, "Id_Produccion");
        deposito = EnteroCampo(*cab, "Id_DepositoStock");
        comprobante = EnteroCampo(*cab, "Id_Comprobante");
        TRComprobante comp;
        if (idProduccion == 0 || !CargarComprobante(qint32(comprobante), comp))
            return false;
        faltantes = FaltantesProduccion(idProduccion, idArticulo, deposito);
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorEspacio + QLatin1Char('\n') + e.message());
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Confirma la Producción del Artículo ")
            + codigoArticulo(idArticulo) + QStringLiteral(",") + QStringLiteral("\r")
            + QStringLiteral("esta acción afectará el Stock de sus Insumos primarios. Continua ?")))
        return false;
    const TResultadoConfirmacion r = ConfirmarArticuloProduccion(idProduccion, idArticulo);
    sincronizarEstados();
    if (r == TResultadoConfirmacion::NoPendiente)
        MsjInformacion(QStringLiteral("La Producción del Artículo (") + codigoArticulo(idArticulo)
            + QStringLiteral(") ya no está pendiente: no se movió el Stock."));
    if (r != TResultadoConfirmacion::Confirmado)
        return false;
    if (!faltantes.isEmpty())
        DialogosProduccion().MostrarNota(QStringLiteral("Advertencia "), faltantes);
    return true;
}

bool FinalizarProduccion(qint64 idProduccion)
{
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            const auto prod = [&](platform::Query &q) { id(q, "prod", idProduccion); };
            EjecutarEnUnidad({ QStringLiteral("SELECT Estado FROM Produccion"),
                                 QStringLiteral("WHERE (Id_Produccion = :prod) FOR UPDATE;") },
                prod);
            if (escalar({ QStringLiteral("SELECT COUNT(*)AS Result FROM ProduccionArticulos"),
                            QStringLiteral("WHERE (Id_Produccion = :prod)AND(Estado = 5);") },
                    prod)
                > 0)
                throw EKzError(
                    QStringLiteral("La producción aun contiene Productos en Estado Pendiente."));
            EjecutarEnUnidad({ QStringLiteral("UPDATE Produccion SET Estado:= 42"),
                                 QStringLiteral("WHERE (Id_Produccion = :prod);") },
                prod);
        },
        QStringLiteral("No se pudo finalizar la producción."));
    if (ok)
        espacio({ QStringLiteral("UPDATE ProduccionTMP SET Estado:= 42;") });
    return ok;
}
