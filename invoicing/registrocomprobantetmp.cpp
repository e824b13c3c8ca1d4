#include "invoicing/registrocomprobantetmp.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculototales.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/latidocomprobantetmp.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/columnascomprobante.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDateTime>
#include <QHash>
#include <QTime>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace {

// Other-tax ids the header keeps a total of.
constexpr int TributoImpInternos = 1;
constexpr int TributoPercIngBrutos = 2;
constexpr int TributoPercIVA = 3;
constexpr int TributoPercGanancias = 4;

// The lines' read (detail::TRenglonesLeidos) answers the shared column readers as a dataset does.
QString TextoCampo(const detail::TRenglonesLeidos &d, const char *nombre)
{
    return d.fieldByName(QString::fromLatin1(nombre)).asString();
}

qint64 EnteroCampo(const detail::TRenglonesLeidos &d, const char *nombre)
{
    return d.fieldByName(QString::fromLatin1(nombre)).asInteger();
}

TImporte ImporteCampo(const detail::TRenglonesLeidos &d, const char *nombre)
{
    return ::ImporteCampo(d.fieldByName(QString::fromLatin1(nombre)));
}

// The first letter of a currency column; NUL when empty.
template <typename Lectura> char letra(const Lectura &q, const char *nombre)
{
    const QString t = TextoCampo(q, nombre).trimmed();
    return t.isEmpty() ? char(0) : t.at(0).toLatin1();
}

bool esModoNotaCredito(TFacturador modo)
{
    return modo == TFacturador::TFNCreArticulos || modo == TFacturador::TFNCreConcepto
        || modo == TFacturador::TFNCreCompraArticulos || modo == TFacturador::TFNCreCompraConcepto;
}

bool esNotaCredito(quint8 tipo)
{
    return TiposNotasCredito.contiene(tipo) || TiposNotasCreditoCompra.contiene(tipo);
}

TImporte negativo(const TImporte &v)
{
    return v.EsNegativo() ? v : -v;
}

// The draft's heartbeat paused while the numerator is locked, resumed whatever happens.
class TPausaLatido
{
public:
    explicit TPausaLatido(TLatidoComprobanteTmp *latido)
        : m_latido(latido && latido->Activo() ? latido : nullptr)
    {
        if (m_latido)
            m_latido->Detener();
    }
    ~TPausaLatido()
    {
        if (m_latido)
            m_latido->Iniciar();
    }
    TPausaLatido(const TPausaLatido &) = delete;
    TPausaLatido &operator=(const TPausaLatido &) = delete;

private:
    TLatidoComprobanteTmp *m_latido;
};

TEdicionComprobante *pantalla(TEdicionComprobante &ed)
{
    return detail::EdicionConBorrador(ed);
}

// A column of the draft's header that the voucher takes as it stands, with the Facturas column
// whose entry (field, form, width) reads it: the draft is read as the voucher store reads.
struct TColumnaBorrador
{
    const char *borrador;
    const char *comprobante;
};

// Read before the number is prepared, which starts from them.
constexpr TColumnaBorrador kColumnasAntesDelNumero[] = {
    { "Id_Entidad", "Id_Entidad" },
    { "Id_Sucursal", "Id_Sucursal" },
    { "Id_PtoVta", "Id_PtoVta" },
    { "NroPtoVta", "NroPtoVta" },
    { "Numero", "NroComprobante" },
    { "Fecha_y_Hora", "Fecha" }, // with its time
    { "VENCE", "Vence" },
    { "FechaLibroIVA", "FechaLibroIVA" },
};

// Read after it: what the draft says wins over what the preparation took from the company.
constexpr TColumnaBorrador kColumnasDespuesDelNumero[] = {
    { "DivisaComprobante", "Divisa" },
    { "CotizacionDivisaComprobante", "CotizacionDivisa" },
    { "CUIT", "NroCUIT" },
    { "CodCondIVA", "CodCondIva" },
    { "EmpresaNombre", "NombreEmpresa" },
    { "DIRECCION", "DireccionEmpresa" },
    { "LOCALIDAD", "LocalidadEmpresa" },
    { "CodPROV", "CodigoProvincia" },
    { "TipoDocEmpresa", "TipoDocumento" },
    { "Id_CondicionPago", "Id_CondicionPago" },
    { "PROVINCIA", "ProvinciaEmpresa" },
    { "Id_Vendedor", "Id_Vendedor" },
    { "CodigoVendedor", "CodigoVendedor" },
    { "PorcComisionVendedor", "PorcComisionVendedor" },
    { "ImporteComisionVendedor", "ImporteComisionVendedor" },
    { "Id_Garante", "Id_Garante" },
    { "CodigoGarante", "CodigoGarante" },
    { "CONCEPTO", "Concepto" },
    { "TotalSinIVAIncluidoFinal", "SubTotal" },
    { "NetoGravadoFinal", "NetoGravado" },
    { "NetoNoGravadoFinal", "NetoNoGravado" },
    { "PorcDescuento", "Descuentos" },
    { "ImporteIVAFinal", "IVA" },
    { "TotalFinal", "Total" },
    { "CAIE", "CAIE" },
    { "CAIEVto", "CAIEVto" },
};

void leerColumnasBorrador(
    std::span<const TColumnaBorrador> columnas, const platform::Query &h, TRComprobante &comp)
{
    for (const TColumnaBorrador &c : columnas)
        detail::LeerColumna(detail::ColumnaComprobante(c.comprobante), Campo(h, c.borrador), comp);
}

// The draft's other taxes summed by tax, in one read.
QHash<int, TImporte> otrosTributosTmp(const TEdicionComprobante &f)
{
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT Id_Tributo, SUM(Importe) AS Result FROM TMP_CompOtrosTributos"),
            QStringLiteral("WHERE (Id_TmpComp = :id) GROUP BY Id_Tributo") });
    q->paramByName(QStringLiteral("id")).setAsInteger(f.IdCompTmp());
    q->open();
    QHash<int, TImporte> sumas;
    for (q->first(); !q->eof(); q->next())
        if (!q->fieldByName(QStringLiteral("Id_Tributo")).isNull())
            sumas.insert(int(q->fieldByName(QStringLiteral("Id_Tributo")).asInteger()),
                ImporteCampo(*q, "Result"));
    return sumas;
}

} // namespace

namespace detail {

TEdicionComprobante *EdicionConBorrador(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = &ed;
    return (f && f->Borrador() && f->MyQCompTMP() && f->MyQCompTMP()->isActive()) ? f : nullptr;
}

namespace {

// The database's special list that switches accounting on (UsaContabilidad).
constexpr int kListaContabilidad = 3605;

struct TLecturaRetenida
{
    int abiertas = 0;
    qint64 idCompTmp = 0;
    std::shared_ptr<platform::Query> cabecera;
    std::shared_ptr<TRenglonesLeidos> renglones;
    // A write that goes with the header's read (EscribirAntesDeLeer).
    std::optional<TEscrituraBorrador> antes;
    // Read from the edit's memory: the draft's rows on the server were never written.
    bool enMemoria = false;
    // Some line of the draft carries an article, as the lines were read with the header.
    bool tieneArticulos = false;
};

TLecturaRetenida &retenida()
{
    static TLecturaRetenida r;
    return r;
}

void postearBorrador(const TEdicionComprobante &f)
{
    for (platform::Query *q : { f.MyQCompTMP(), f.MyQCompDetTMP() })
        if (q && q->isEditing())
            q->post();
}

std::shared_ptr<platform::Query> leer(const TEdicionComprobante &f, const QStringList &sql,
    const std::optional<TEscrituraBorrador> &antes = std::nullopt)
{
    postearBorrador(f);
    if (!antes) {
        std::shared_ptr<platform::Query> q(ConsultaDtMod(sql).release());
        q->paramByName(QStringLiteral("id")).setAsInteger(f.IdCompTmp());
        q->open();
        return q;
    }
    // The write and the read in one round trip; outside a unit a deadlock victim runs both again,
    // as the write alone would.
    constexpr int kAbrazoMortal = 1213;
    const bool propia = platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0;
    QStringList texto = antes->sql;
    texto.last() += u';';
    texto += sql;
    for (int intento = 1;; ++intento) {
        try {
            std::shared_ptr<platform::Query> q(ConsultaDtMod(texto).release());
            if (antes->valores)
                antes->valores(*q);
            q->paramByName(QStringLiteral("id")).setAsInteger(f.IdCompTmp());
            q->open();
            return q;
        } catch (const platform::DatabaseError &e) {
            if (!propia || intento >= 3 || e.nativeCode() != kAbrazoMortal)
                throw;
        }
    }
}

// The columns of the draft read with a prefix ("T." or "D."): each read converts only what the
// save uses, where the whole row is some 190 columns of the header or 100 of a line.
QString columnasCon(const char *prefijo, std::initializer_list<const char *> columnas)
{
    QStringList r;
    for (const char *c : columnas)
        r << QString::fromLatin1(prefijo) + QString::fromLatin1(c);
    return r.join(QStringLiteral(", "));
}

// What the save reads of a draft line.
const QString kColumnasRenglon = columnasCon("D.",
    { "Id_TmpCompDet", "NroRenglon", "Estado", "Id_Articulo", "CodigoArticulo",
        "CodigoExtensoArticulo", "Cantidad", "CantTotal", "Concepto", "Descripcion",
        "ImporteComisionVendedor", "PorcDescuento", "Rubro", "DivisaArticulo", "CotizacionDivisa",
        "Id_Despacho", "DESPACHO", "ORIGEN", "ADUANA", "Piezas", "Id_Proveedor", "RecargoPublico",
        "TotalSinImpuestoIncluido", "ImportePantallaunitario", "CostoNeto", "CostoNoGravado",
        "ImporteNetoGravadoBase", "ImporteNetoNoGravadoBase", "Id_TasaIva", "PorcAlicuotaIVA",
        "ImporteIVABase", "ImporteImpInternoFijoBase", "PorcImpuestoInterno",
        "ImporteImpInternoPorcBase", "ImporteNetoComputableBase", "ImporteNetoNoComputableBase",
        "Peso", "AfectaStock", "Id_Deposito" });

// What the save reads of the draft's header (its VAT slots apart).
const QString kColumnasCabecera = columnasCon("T.",
    { "Id_TmpComp", "Tipo", "Id_Empresa", "Id_Entidad", "Id_Sucursal", "Id_PtoVta", "NroPtoVta",
        "Numero", "Fecha_y_Hora", "VENCE", "FechaLibroIVA", "DivisaComprobante",
        "CotizacionDivisaComprobante", "CUIT", "CodCondIVA", "EmpresaNombre", "DIRECCION",
        "LOCALIDAD", "CodPROV", "PROVINCIA", "Id_Pais", "TipoDocEmpresa", "Id_CondicionPago",
        "Id_Vendedor", "CodigoVendedor", "PorcComisionVendedor", "ImporteComisionVendedor",
        "Id_Garante", "CodigoGarante", "CONCEPTO", "TotalSinIVAIncluidoFinal", "NetoGravadoFinal",
        "NetoNoGravadoFinal", "PorcDescuento", "ImporteIVAFinal", "IVARNIPantalla", "TotalFinal",
        "CAIE", "CAIEVto", "AfectoStock" });

QString columnasSlotsIVA()
{
    QStringList r;
    for (int n = 1; n <= CantidadSlotsIVA; ++n)
        for (const char *c : { "PorcIVA", "BaseImpIVA", "NoGrabadoIVA", "ImporteIVA" })
            r << QStringLiteral("T.%1%2").arg(QString::fromLatin1(c)).arg(n);
    return r.join(QStringLiteral(", "));
}

// The lines with their article's base article, after what selects them (lines as D).
const QString kRenglonesYArticulo
    = kColumnasRenglon + QStringLiteral(", A.Id_ArtBase AS IdArtBaseArticulo");
const QString kArticuloDelRenglon
    = QStringLiteral("LEFT JOIN Articulos AS A ON (A.Id_Articulo = D.Id_Articulo)");
const QString kOrdenRenglones = QStringLiteral("ORDER BY D.NroRenglon, D.Id_TmpCompDet");

// The lines with their article's base article, in line order.
const QStringList kSqlRenglones { QStringLiteral("SELECT ") + kRenglonesYArticulo,
    QStringLiteral("FROM TMP_ComprobanteDetalle AS D"), kArticuloDelRenglon,
    QStringLiteral("WHERE (D.Id_TmpComp = :id)"), kOrdenRenglones };

// A draft edited in memory is read from there: its rows on the server are not written yet.
bool borradorEnMemoria(const TEdicionComprobante &f)
{
    return f.Borrador() && f.Borrador()->Diferido();
}

// Where the draft's header (as T) or lines (as D) are read from.
QString origenCabecera(const TEdicionComprobante &f)
{
    if (!borradorEnMemoria(f))
        return QStringLiteral("TMP_Comprobante AS T");
    const QString fila = f.Borrador()->SqlCabeceraEnMemoria();
    return fila.isEmpty() ? QStringLiteral("TMP_Comprobante AS T")
                          : QStringLiteral("(") + fila + QStringLiteral(") AS T");
}

// Lines in memory whose values were computed here: the server gives only their shape (the
// table's columns, no row of it) and each line's base article; the values go into the rows read.
std::shared_ptr<platform::Query> leerRenglonesCalculados(
    const TEdicionComprobante &f, const QList<TComprobanteTmp::TFilaEnMemoria> &valores)
{
    const platform::Query &d = *f.MyQCompDetTMP();
    const platform::Field &articulo = d.fieldByName(QStringLiteral("Id_Articulo"));
    QStringList filas;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        QVariant art;
        for (const auto &[nombre, valor] : valores[i])
            if (nombre.compare(articulo.name(), Qt::CaseInsensitive) == 0)
                art = valor;
        filas << QStringLiteral("SELECT %1 AS Orden, %2 AS Art")
                     .arg(i)
                     .arg(
                         art.isNull() ? QStringLiteral("NULL") : QString::number(art.toLongLong()));
    }
    auto q = leer(f,
        { QStringLiteral("SELECT D.*, A.Id_ArtBase AS IdArtBaseArticulo"),
            QStringLiteral("FROM (") + filas.join(QStringLiteral(" UNION ALL "))
                + QStringLiteral(") AS U"),
            // A key never null: the server knows at once that no row joins (a constant false
            // would have it read the whole table).
            QStringLiteral("LEFT JOIN TMP_ComprobanteDetalle AS D ON (D.Id_TmpCompDet IS NULL)"),
            QStringLiteral("LEFT JOIN Articulos AS A ON (A.Id_Articulo = U.Art)"),
            QStringLiteral("WHERE (%1 = :id)").arg(f.IdCompTmp()),
            QStringLiteral("ORDER BY U.Orden") });
    if (q->recordCount() != valores.size())
        return nullptr;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        q->setRecNo(int(i) + 1);
        if (!q->takeStoredValues(valores[i]))
            return nullptr;
    }
    q->first();
    return q;
}

std::shared_ptr<TRenglonesLeidos> leerRenglones(const TEdicionComprobante &f)
{
    if (!borradorEnMemoria(f))
        return std::make_shared<TRenglonesLeidos>(leer(f, kSqlRenglones));
    if (const auto valores = f.Borrador()->ValoresRenglonesEnMemoria();
        valores && !valores->isEmpty())
        if (auto q = leerRenglonesCalculados(f, *valores))
            return std::make_shared<TRenglonesLeidos>(std::move(q));
    const QString filas = f.Borrador()->SqlRenglonesEnMemoria();
    // Without lines in memory there are none to read. The lines in memory are copied into the
    // calculation tables from this read: every column.
    return std::make_shared<TRenglonesLeidos>(leer(f,
        { QStringLiteral("SELECT D.*, A.Id_ArtBase AS IdArtBaseArticulo"),
            filas.isEmpty() ? QStringLiteral("FROM TMP_ComprobanteDetalle AS D")
                            : QStringLiteral("FROM (") + filas + QStringLiteral(") AS D"),
            kArticuloDelRenglon,
            QStringLiteral("WHERE (D.Id_TmpComp = :id)")
                + (filas.isEmpty() ? QStringLiteral(" AND FALSE") : QString()),
            kOrdenRenglones }));
}

// Some line in memory carries an article, as the read of the draft asks it.
bool renglonConArticuloEnMemoria(const TEdicionComprobante &f)
{
    const platform::Query &d = *f.MyQCompDetTMP();
    const platform::Field *articulo = d.findField(QStringLiteral("Id_Articulo"));
    if (!d.isActive() || !articulo)
        return false;
    for (int fila = 0; fila < d.recordCount(); ++fila) {
        const QVariant v = d.valueAt(fila, articulo->index());
        if (!v.isNull() && v.toLongLong() != 0)
            return true;
    }
    return false;
}

// Some line read carries an article (a null article is none); the lines are left at the first.
bool renglonConArticulo(TRenglonesLeidos &renglones)
{
    bool hay = false;
    for (renglones.first(); !hay && !renglones.eof(); renglones.next())
        hay = renglones.fieldByName(QStringLiteral("Id_Articulo")).asInteger() != 0;
    renglones.first();
    return hay;
}

// Inside the save: the header with what the save would ask one value at a time, then the lines
// apart (a join would repeat the header's columns on every line, for the server to send and the
// client to convert).
void leerBorradorEntero(const TEdicionComprobante &f)
{
    TLecturaRetenida &r = retenida();
    if (r.idCompTmp != f.IdCompTmp())
        r = { r.abiertas, f.IdCompTmp(), {}, {}, {}, false };
    if (r.cabecera)
        return;
    r.enMemoria = borradorEnMemoria(f);
    // A header in memory goes inline, its key columns as the integers it holds: a derived table
    // of its values would be materialized on the server for every read.
    if (r.enMemoria)
        postearBorrador(f);
    // Its values computed here when they surely come out as the server converts them: the
    // server then gives the row's shape alone (the table's columns, no row of it).
    std::optional<TComprobanteTmp::TFilaEnMemoria> valores;
    if (r.enMemoria)
        valores = f.Borrador()->ValoresCabeceraEnMemoria();
    QString enMemoria = r.enMemoria && !valores ? f.Borrador()->SqlCabeceraEnMemoria() : QString();
    const bool enLinea = valores || !enMemoria.isEmpty();
    const auto t = [&](const char *columna) {
        const QString nombre = QString::fromLatin1(columna);
        if (!enLinea)
            return QStringLiteral("T.") + nombre;
        const platform::Field &c = f.MyQCompTMP()->fieldByName(nombre);
        return c.isNull() ? QStringLiteral("NULL") : QString::number(c.asInteger());
    };
    const auto filas = [&](const char *tabla) {
        return QStringLiteral("(SELECT COUNT(*) FROM %1 AS X WHERE (X.Id_TmpComp = %2))")
            .arg(QString::fromLatin1(tabla), t("Id_TmpComp"));
    };
    static const QString columnas = kColumnasCabecera + QStringLiteral(", ") + columnasSlotsIVA();
    // What the save asks of tables keyed by a column of the draft, joined on that key (each
    // joins one row at most) instead of a subquery or a routine call per value. The companies'
    // table may be a temporary one for a while (a copy with the same key): named each time.
    const QString uniones
        = QStringLiteral(" LEFT JOIN PuntosDeVentas AS PVL ON (PVL.Id_PtoVta = %1)"
                         " LEFT JOIN %2 AS EL ON (EL.Id_Empresa = %3)"
                         " LEFT JOIN kztables.Afip_Paises AS PAL ON (PAL.Codigo = %4)"
                         " LEFT JOIN TiposComprobantes AS TCL ON (TCL.Tipo = %5)")
              .arg(t("Id_PtoVta"), TablaEmpresas(), t("Id_Empresa"), t("Id_Pais"), t("Tipo"));
    // The other taxes' rows and their sums by tax in one pass over the draft's rows (an
    // aggregate gives its one row also without any).
    QString otrosTributos = QStringLiteral(" LEFT JOIN (SELECT COUNT(*) AS Filas");
    for (int n = 1; n <= 4; ++n)
        otrosTributos
            += QStringLiteral(", SUM(IF(Id_Tributo = %1, Importe, NULL)) AS Tributo%1").arg(n);
    otrosTributos
        += QStringLiteral(" FROM TMP_CompOtrosTributos WHERE (Id_TmpComp = %1)) AS OTL ON TRUE")
               .arg(f.IdCompTmp());
    // The company's currency, 'P' when it has none: its current-account movement's.
    const QString divisaEmpresa = QStringLiteral("IFNULL(NULLIF(LEFT(EL.Divisa, 1), ''), 'P')");
    // A draft in memory is copied into the calculation tables from this read: every column.
    QStringList sql { QStringLiteral("SELECT "),
        QStringLiteral("  SYSDATE() AS HoraServidorLeida,"),
        QStringLiteral("  (SELECT Valor FROM Divisas WHERE (Codigo = 'P')AND(Estado <> 22) LIMIT 1)"
                       " AS CotizacionLocalLeida,"),
        QStringLiteral("  PAL.Pais AS PaisLeido,"),
        QStringLiteral("  PVL.MismoNroFactNDebNCre AS MismoNroFactNDebNCreLeido,"),
        QStringLiteral("  OTL.Filas AS OtrosTributosLeidos,"),
        filas("TMP_CompDetalleLotes") + QStringLiteral(" AS LotesLeidos,"),
        filas("TMP_CompDetalleLotesSeries") + QStringLiteral(" AS SeriesLeidas,"),
        filas("TMP_CompDetalleVehiculos") + QStringLiteral(" AS VehiculosLeidos,"),
        filas("TMP_CompExpImp") + QStringLiteral(" AS ExpImpLeidos,"),
        // The company's account and the database's accounting, which the steps around the
        // save ask.
        QStringLiteral("  EL.CuentaCC AS CuentaCCLeida,"),
        // What the voucher's current-account movement takes: the company's currency, its value
        // and the type's short name. A currency code may have several rows: the first, asked.
        divisaEmpresa + QStringLiteral(" AS DivisaCtaCteLeida,"),
        QStringLiteral("  (SELECT Valor FROM Divisas WHERE Codigo = %1 LIMIT 1) AS "
                       "ValorDivisaCtaCteLeido,")
            .arg(divisaEmpresa),
        QStringLiteral("  TCL.NombreAbreviado AS AbreviadoCtaCteLeido,"),
        QStringLiteral("  EXISTS(SELECT 1 FROM UsuariosAlistsEspeciales WHERE (Id_AListEsp = %1)"
                       " AND NOT(Estado = 22)) AS UsaContabilidadLeida")
            .arg(kListaContabilidad) };
    for (int n = 1; n <= 4; ++n)
        sql << QStringLiteral(", OTL.Tributo%1 AS Tributo%1Leido").arg(n);
    // The row's own columns first, then what the save asks with them.
    const auto conFila = [&](const QString &fila, const QString &desde) {
        QStringList texto = sql;
        texto.first() = fila + QStringLiteral(",");
        return texto << desde;
    };
    const QString donde
        = uniones + otrosTributos + QStringLiteral(" WHERE (%1 = :id)").arg(t("Id_TmpComp"));
    // A row given inline joins the lookups to a one-row table.
    const QString sinTabla = QStringLiteral("FROM (SELECT 1 AS Uno) AS U");
    const std::optional<TEscrituraBorrador> antes = std::exchange(r.antes, std::nullopt);
    if (!enLinea) {
        r.cabecera = leer(f,
            conFila(QStringLiteral("SELECT ") + (r.enMemoria ? QStringLiteral("T.*") : columnas),
                QStringLiteral("FROM ") + origenCabecera(f) + donde),
            antes);
    } else if (valores) {
        r.cabecera = leer(f,
            conFila(QStringLiteral("SELECT T.*"),
                // No row joins on a key never null, which the server knows without reading.
                sinTabla
                    + QStringLiteral(" LEFT JOIN TMP_Comprobante AS T ON (T.Id_TmpComp IS NULL)")
                    + donde),
            antes);
        // A value the row does not take is asked of the server after all (the write that went
        // with the read is done).
        if (!r.cabecera->isEmpty() && !r.cabecera->takeStoredValues(*valores))
            r.cabecera = leer(f, conFila(f.Borrador()->SqlCabeceraEnMemoria(), sinTabla + donde));
    } else {
        r.cabecera = leer(f, conFila(enMemoria, sinTabla + donde), antes);
    }
    r.renglones = leerRenglones(f);
    // Whether a line carries an article: from the lines just read, in the same state as the
    // header (the write that went with its read included).
    r.tieneArticulos
        = r.enMemoria ? renglonConArticuloEnMemoria(f) : renglonConArticulo(*r.renglones);
}

} // namespace

TRenglonesLeidos::TRenglonesLeidos(std::shared_ptr<platform::Query> q)
    : m_q(std::move(q))
    , m_filas(m_q->recordCount())
{ }

void TRenglonesLeidos::first()
{
    m_q->first();
}

void TRenglonesLeidos::next()
{
    m_q->next();
}

bool TRenglonesLeidos::eof() const
{
    return m_filas == 0 || m_q->eof();
}

const platform::Field &TRenglonesLeidos::fieldByName(const QString &nombre) const
{
    if (platform::Field *c = m_q->findField(nombre))
        return *c;
    throw platform::DatabaseError(
        QStringLiteral("No se encontró el campo '%1' en los renglones.").arg(nombre));
}

std::shared_ptr<platform::Query> LeerCabeceraTmp(const TEdicionComprobante &f)
{
    if (retenida().abiertas == 0)
        return leer(f,
            { QStringLiteral("SELECT T.* FROM ") + origenCabecera(f),
                QStringLiteral("WHERE (T.Id_TmpComp = :id) LIMIT 1") });
    leerBorradorEntero(f);
    return retenida().cabecera;
}

std::shared_ptr<TRenglonesLeidos> LeerRenglonesTmp(const TEdicionComprobante &f)
{
    TLecturaRetenida &r = retenida();
    if (r.abiertas == 0)
        return leerRenglones(f);
    leerBorradorEntero(f);
    if (!r.renglones)
        r.renglones = leerRenglones(f);
    return r.renglones;
}

TEscrituraBorrador UnirEscrituras(TEscrituraBorrador primera, TEscrituraBorrador segunda)
{
    TEscrituraBorrador r;
    r.sql = std::move(primera.sql);
    if (!r.sql.isEmpty())
        r.sql.last() += u';';
    r.sql += segunda.sql;
    r.valores
        = [a = std::move(primera.valores), b = std::move(segunda.valores)](platform::Query &q) {
              if (a)
                  a(q);
              if (b)
                  b(q);
          };
    return r;
}

bool EscribirAntesDeLeer(qint64 idCompTmp, TEscrituraBorrador escritura)
{
    TLecturaRetenida &r = retenida();
    if (r.abiertas == 0 || r.antes || (r.cabecera && r.idCompTmp == idCompTmp))
        return false;
    if (r.idCompTmp != idCompTmp)
        r = { r.abiertas, idCompTmp, {}, {}, {}, false };
    r.antes = std::move(escritura);
    return true;
}

void RenglonesTmpCambiados()
{
    TLecturaRetenida &r = retenida();
    if (r.abiertas > 0)
        r.renglones.reset();
}

TLecturaUnicaBorrador::TLecturaUnicaBorrador()
{
    ++retenida().abiertas;
}

TLecturaUnicaBorrador::~TLecturaUnicaBorrador()
{
    if (--retenida().abiertas > 0)
        return;
    // A write left for a read that never came still goes to the server.
    const std::optional<TEscrituraBorrador> antes = std::exchange(retenida().antes, std::nullopt);
    retenida() = {};
    if (!antes || !DtModConectado())
        return;
    try {
        EjecutarEnUnidad(antes->sql, antes->valores);
    } catch (const platform::DatabaseError &) {
        // The save that left it has already failed and told why.
    }
}

bool TLecturaUnicaBorrador::Abierta()
{
    return retenida().abiertas > 0;
}

bool TLecturaUnicaBorrador::DeMemoria(qint64 idCompTmp)
{
    return Cabecera(idCompTmp) && retenida().enMemoria;
}

TRenglonesLeidos *TLecturaUnicaBorrador::Renglones(qint64 idCompTmp)
{
    const TLecturaRetenida &r = retenida();
    return Cabecera(idCompTmp) ? r.renglones.get() : nullptr;
}

const platform::Query *TLecturaUnicaBorrador::Cabecera(qint64 idCompTmp)
{
    const TLecturaRetenida &r = retenida();
    return r.abiertas > 0 && r.idCompTmp == idCompTmp && r.cabecera && !r.cabecera->isEmpty()
        ? r.cabecera.get()
        : nullptr;
}

} // namespace detail

TImporte SignoNotaCredito(const TImporte &importe, const TRComprobante &comp)
{
    return esNotaCredito(comp.TipoComprobante) ? negativo(importe) : importe;
}

TImporte GetImporteOtroTributoTmp(TEdicionComprobante &ed, int idTributo)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return {};
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT SUM(Importe) AS Result FROM TMP_CompOtrosTributos"),
            QStringLiteral("WHERE (Id_TmpComp = :id) AND (Id_Tributo = :tributo)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(f->IdCompTmp());
    q->paramByName(QStringLiteral("tributo")).setAsInteger(idTributo);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Result");
}

bool TmpTieneArticulos(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return false;
    if (f->MyQCompDetTMP() && f->MyQCompDetTMP()->isEditing())
        f->MyQCompDetTMP()->post();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM TMP_ComprobanteDetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :id) AND (Id_Articulo <> 0) LIMIT 1") });
    q->paramByName(QStringLiteral("id")).setAsInteger(f->IdCompTmp());
    q->open();
    return !q->isEmpty();
}

bool ArmarComprobanteDesdeTmp(TEdicionComprobante &ed, TRComprobante &comp, bool numerar)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return false;
    const auto cab = detail::LeerCabeceraTmp(*f);
    // Inside the save the read row brings what would be asked one value at a time.
    const bool leida = detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp()) != nullptr;
    if (!leida)
        f->MyQCompTMP()->refresh();
    if (cab->isEmpty())
        return false;
    const platform::Query &h = *cab;

    if (!f->EsEdit)
        LimpiarRegistroComprobante(comp);
    leerColumnasBorrador(kColumnasAntesDelNumero, h, comp);
    if (f->EsConcepto)
        comp.Vence = comp.Fecha;
    comp.EsFE = f->EsWS || f->ESWSFex;

    bool resultado = true;
    if (!f->EsEdit) {
        const quint8 tipo = quint8(EnteroCampo(h, "Tipo"));
        if (numerar) {
            TPausaLatido pausa(f->Latido());
            resultado = ObtenerProximoNumero(f->Emp, tipo, comp);
        } else {
            if (leida)
                PrepararComprobanteNuevo(f->Emp, tipo, comp,
                    { FechaCampo(h, "HoraServidorLeida"),
                        Campo(h, "CotizacionLocalLeida").isNull()
                            ? TImporte()
                            : ImporteCampo(h, "CotizacionLocalLeida") });
            else
                PrepararComprobanteNuevo(f->Emp, tipo, comp);
        }
    }

    if (esNotaCredito(comp.TipoComprobante))
        comp.FechaPago = comp.Fecha;
    leerColumnasBorrador(kColumnasDespuesDelNumero, h, comp);

    // A one-off customer: the later steps of the save read the company from the screen.
    if (f->Emp.IdEmpresa == 0) {
        f->Emp.Nombre = TextoCampo(h, "EmpresaNombre").left(120);
        f->Emp.Direccion = TextoCampo(h, "DIRECCION").left(60);
        f->Emp.Localidad = TextoCampo(h, "LOCALIDAD").left(60);
        f->Emp.CUIT = TextoCampo(h, "CUIT").left(20);
        f->Emp.CodCondIVA = comp.CodCondIva;
        f->Emp.Divisa = comp.Divisa ? QChar::fromLatin1(comp.Divisa) : QChar();
    }

    comp.PaisEmpresa
        = (leida ? (EnteroCampo(h, "Id_Pais") == 0 ? QString() : TextoCampo(h, "PaisLeido"))
                 : GetNombrePais(int(EnteroCampo(h, "Id_Pais"))))
              .left(20);

    if (f->EsCompra) {
        comp.CodigoEmisor = comp.CodigoEmpresa.left(10);
        comp.IdEmisor = comp.IdEmpresa;
    }

    QHash<int, TImporte> tributos;
    if (leida) {
        for (int t = TributoImpInternos; t <= TributoPercGanancias; ++t)
            tributos.insert(
                t, ImporteCampo(h.fieldByName(QStringLiteral("Tributo%1Leido").arg(t))));
    } else {
        tributos = otrosTributosTmp(*f);
    }
    comp.ImpRetPercImpInternos = tributos.value(TributoImpInternos);
    comp.ImpRetPercIngBrutos = tributos.value(TributoPercIngBrutos);
    comp.ImpRetPercIVA = tributos.value(TributoPercIVA);
    comp.ImpRetPercGanancias = tributos.value(TributoPercGanancias);
    comp.Saldo = comp.Total;

    comp.AfectoStock = Campo(h, "AfectoStock").asBoolean()
        && (leida ? detail::retenida().tieneArticulos : TmpTieneArticulos(ed));

    if ((TiposVentas.contiene(comp.TipoComprobante) || TiposCompras.contiene(comp.TipoComprobante))
        && comp.Total.EsCero() && comp.Saldo.EsCero())
        comp.Estado = Estados::Pago;

    // The same rule as the VAT and other-tax rows of the voucher: a credit note's amounts are
    // negative magnitudes, so that a negative amount in the draft never turns positive.
    if (esNotaCredito(comp.TipoComprobante)) {
        for (TImporte *v :
            { &comp.ImporteComisionVendedor, &comp.SubTotal, &comp.NetoGravado, &comp.NetoNoGravado,
                &comp.ImpRetPercImpInternos, &comp.ImpRetPercUnitaria, &comp.ImpRetPercIngBrutos,
                &comp.ImpRetPercGanancias, &comp.ImpRetPercIVA, &comp.IVA, &comp.Total })
            *v = negativo(*v);
        comp.Saldo = comp.Total;
    }
    return resultado;
}

QList<std::pair<QString, QVariant>> DatosNumeroTmp(const TRComprobante &comp)
{
    const auto fechaHora
        = [](TDateTime f) { return EsFechaVacia(f) ? QVariant() : QVariant(FechaAQDateTime(f)); };
    const auto dia
        = [](TDateTime f) { return EsFechaVacia(f) ? QVariant() : QVariant(FechaAQDate(f)); };
    QList<std::pair<QString, QVariant>> datos { { QStringLiteral("NroPtoVta"),
                                                    comp.NroPtoVta.left(4) },
        { QStringLiteral("Numero"), comp.NroComprobante.left(20) },
        { QStringLiteral("Fecha_y_Hora"), fechaHora(comp.Fecha) },
        { QStringLiteral("VENCE"), dia(comp.Vence) } };
    if (!comp.Responsable.trimmed().isEmpty())
        datos.append({ QStringLiteral("Responsable"), comp.Responsable.left(40) });
    return datos;
}

void ActualizarNumeroTmp(TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    platform::Query &cab = *f->MyQCompTMP();
    if (cab.isEditing())
        cab.post(); // the screen's own pending edits first
    // One statement, then the screen's row read again.
    const auto datos = DatosNumeroTmp(comp);
    QStringList asignaciones;
    for (const auto &[columna, valor] : datos)
        asignaciones << columna + QStringLiteral(" = :") + columna;
    auto q = ConsultaDtMod(
        { QStringLiteral("UPDATE TMP_Comprobante SET ") + asignaciones.join(QStringLiteral(", ")),
            QStringLiteral("WHERE (Id_TmpComp = :id)") });
    for (const auto &[columna, valor] : datos)
        q->paramByName(columna).setValue(valor);
    q->paramByName(QStringLiteral("id")).setAsInteger(f->IdCompTmp());
    q->execSql();
    cab.refresh();
}

void ReleerNumeroTmp(TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    platform::Query &cab = *f->MyQCompTMP();
    if (cab.isEditing())
        cab.post();
    // Inside the save's single read the row is known without reading it again: as read (after
    // the save marked whether it moves stock), with what the unit wrote since.
    const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp());
    if (leida && !leida->isEmpty()) {
        QList<std::pair<QString, QVariant>> datos {
            { QStringLiteral("AfectoStock"), Campo(*leida, "AfectoStock").value() },
            { QStringLiteral("Id_CompGuardado"), comp.IdComprobante },
        };
        for (auto dato : DatosNumeroTmp(comp)) {
            // The column keeps whole seconds.
            if (dato.second.typeId() == QMetaType::QDateTime) {
                QDateTime t = dato.second.toDateTime();
                t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
                dato.second = t;
            }
            datos << dato;
        }
        if (cab.takeStoredValues(datos))
            return;
    }
    cab.refresh();
}

QVector<TRCompDetalle> ArmarRenglonesDesdeTmp(TEdicionComprobante &ed, const TRComprobante &comp)
{
    QVector<TRCompDetalle> renglones;
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return renglones;
    const auto cab = detail::LeerCabeceraTmp(*f);
    if (cab->isEmpty())
        return renglones;
    const platform::Query &h = *cab;

    const auto q = detail::LeerRenglonesTmp(*f);
    if (q->isEmpty())
        return renglones;

    // What every line takes from the header.
    const qint32 idVendedor = qint32(EnteroCampo(h, "Id_Vendedor"));
    const QString codigoVendedor = TextoCampo(h, "CodigoVendedor").left(10);
    const char divisa = letra(h, "DivisaComprobante");
    const TImporte cotizacion = ImporteCampo(h, "CotizacionDivisaComprobante");
    const TImporte totalFinal = ImporteCampo(h, "TotalFinal");
    const TImporte ivaRNI = ImporteCampo(h, "IVARNIPantalla");
    // The screen refuses a general discount that is no chain of percentages; none otherwise.
    const importes::TDescuentoEnCadena descuentos
        = importes::TDescuentoEnCadena::Leer(TextoCampo(h, "PorcDescuento"))
              .value_or(importes::TDescuentoEnCadena());
    const TImporte descuentoTotal = (TImporte(1) - descuentos.Aplicar(TImporte(1))) * 100;
    const bool notaCredito = esModoNotaCredito(f->TipoFacturador);
    // The voucher's fields, once: every line shares them (and the server's time).
    TRCompDetalle base;
    if (detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp()))
        InicializarRenglon(comp, base, FechaCampo(h, "HoraServidorLeida"));
    else
        InicializarRenglon(comp, base);

    renglones.reserve(q->recordCount());
    for (q->first(); !q->eof(); q->next()) {
        const detail::TRenglonesLeidos &d = *q;
        TRCompDetalle r = base;
        r.NroDeRenglon = quint16(EnteroCampo(d, "NroRenglon"));
        r.IdArticulo = qint32(EnteroCampo(d, "Id_Articulo"));
        r.CodigoArticulo = TextoCampo(d, "CodigoArticulo").left(20);
        r.CodigoArticuloExtenso = TextoCampo(d, "CodigoExtensoArticulo").left(20);
        r.IdArtBase = r.IdArticulo != 0 ? qint32(EnteroCampo(d, "IdArtBaseArticulo")) : 0;
        r.Cantidad = ImporteCampo(d, "Cantidad");
        r.DescripcionArticulo = f->EsConcepto ? TextoCampo(d, "Concepto").left(120)
                                              : TextoCampo(d, "Descripcion").left(120);
        r.Fecha = comp.Fecha;
        r.IdVendedor = idVendedor;
        r.CodigoVendedor = codigoVendedor;
        r.ComisionVendedor = descuentos.Aplicar(importes::RestarPorcentaje(
            ImporteCampo(d, "ImporteComisionVendedor"), ImporteCampo(d, "PorcDescuento")));
        r.Rubro = quint16(EnteroCampo(d, "Rubro"));
        r.Divisa = divisa;
        r.DivisaArticulo = letra(d, "DivisaArticulo");
        r.CotizacionDivisa = cotizacion;
        r.IdDespacho = qint32(EnteroCampo(d, "Id_Despacho"));
        r.Despacho = TextoCampo(d, "DESPACHO").left(20);
        r.Origen = TextoCampo(d, "ORIGEN").left(20);
        r.Aduana = TextoCampo(d, "ADUANA").left(10);
        r.Descuento = ImporteCampo(d, "PorcDescuento");
        r.Piezas = ImporteCampo(d, "Piezas");
        r.IdProveedor = qint32(EnteroCampo(d, "Id_Proveedor"));
        r.RecargoPublico = ImporteCampo(d, "RecargoPublico");
        r.Precio = ImporteCampo(d, "TotalSinImpuestoIncluido");
        const TImporte costo = ImporteCampo(d, "CostoNeto");
        if (r.Divisa == r.DivisaArticulo) {
            r.PrecioCosto = costo;
        } else {
            const QChar letraArticulo
                = r.DivisaArticulo ? QChar::fromLatin1(r.DivisaArticulo) : QChar();
            r.PrecioCosto = costo.Por(
                ServiciosFacturador().GetValorDivisa(letraArticulo), importes::ModoCalculo);
        }
        r.NetoGravado = ImporteCampo(d, "ImporteNetoGravadoBase");
        r.NetoNoGravado = ImporteCampo(d, "ImporteNetoNoGravadoBase");
        r.PrecioBruto = totalFinal;
        r.DescuentoTotal = descuentoTotal;
        r.CostoNoGravado = ImporteCampo(d, "CostoNoGravado");
        r.IdTasaIva = quint8(EnteroCampo(d, "Id_TasaIva"));
        r.PorcIVA = ImporteCampo(d, "PorcAlicuotaIVA");
        r.ImporteIVA = ImporteCampo(d, "ImporteIVABase") + ivaRNI;
        r.ImpInternoFijoImporte = ImporteCampo(d, "ImporteImpInternoFijoBase");
        r.ImpInternoPorc = ImporteCampo(d, "PorcImpuestoInterno");
        r.ImpInternoPorcImporte = ImporteCampo(d, "ImporteImpInternoPorcBase");
        r.NetoComputable = ImporteCampo(d, "ImporteNetoComputableBase");
        r.NetoNoComputable = ImporteCampo(d, "ImporteNetoNoComputableBase");
        r.Peso = ImporteCampo(d, "Peso");
        r.AfectoStock = d.fieldByName(QStringLiteral("AfectaStock")).asBoolean();
        r.IdDeposito = quint16(EnteroCampo(d, "Id_Deposito"));
        if (notaCredito) {
            r.Cantidad = negativo(r.Cantidad);
            r.Piezas = negativo(r.Piezas);
            r.PrecioBruto = negativo(r.PrecioBruto);
        }
        renglones.append(r);
    }
    return renglones;
}
