/*
 * Exports clients, their notes, their balances, articles and stock of the current entity as five
 * CSV files in one folder. ExportarTablasZelkor asks for the folder and EscribirArchivosZelkor
 * reads and writes the files one after another. The first three come from archivoCsv, which runs a
 * query and lets a lambda turn each row into fields; articles and stock share one query in
 * articulosYStock. Text passes through LineaCsvZelkor, which does the quoting, and values are read
 * through TFilas.
 */
#include "integrations/zelkor/exportacionzelkor.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/importesreglas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/tablacasos.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/textfile.h"

#include <QDir>
#include <optional>
#include <utility>
#include <vector>

namespace {

using M = TModoRedondeo;

// A query of the current entity's rows, read once.
std::unique_ptr<platform::Query> leer(const QStringList &sql)
{
    // This is the one parameter bound here, so a query passed in must use :entidad and no other.
    auto q = LeerDtMod(sql, QStringLiteral("entidad"), GetIdEntidad());
    return q;
}

// Columns by name over the rows of a query, without moving its cursor. Each name is looked up
// once: the callers name columns with literals, so the literal's address is the key.
class TFilas
{
public:
    // Keeps a reference, so the dataset must outlive this object; the callers declare the query
    // first.
    explicit TFilas(const platform::Dataset &ds)
        : m_ds(ds)
    { }
    int size() const { return m_ds.recordCount(); }
    // Selects the row that the reading methods below use until the next call.
    void fila(int f) { m_fila = f; }
    QString Texto(const char *columna) const { return valor(columna).toString(); }
    TImporte Importe(const char *columna) const
    {
        const QVariant v = valor(columna);
        return v.isNull() ? TImporte() : TImporte::Parse(v.toString()).value_or(TImporte());
    }
    bool Logico(const char *columna) const { return valor(columna).toInt() != 0; }

private:
    QVariant valor(const char *columna) const
    {
        // This compares addresses, not text. Equal literals at two addresses merely add a second
        // entry, but a name built in a reused buffer could return the column of an earlier name.
        for (const auto &[nombre, indice] : m_indices)
            if (nombre == columna)
                return m_ds.valueAt(m_fila, indice);
        const int indice = m_ds.fieldByName(QLatin1String(columna)).index();
        m_indices.emplace_back(columna, indice);
        return m_ds.valueAt(m_fila, indice);
    }
    const platform::Dataset &m_ds;
    int m_fila = 0;
    // Mutable because the lambdas receive a const TFilas and their reads still fill this cache.
    mutable std::vector<std::pair<const char *, int>> m_indices;
};

QString dos(const TImporte &x)
{
    return x.toString(2, M::MitadAlejandoseDeCero);
}

// A file of the query's rows: its header line, then the line of each row that gives one.
template <typename Linea>
QStringList archivoCsv(const QStringList &sql, const QStringList &cabecera, Linea linea)
{
    // The header goes in before any row is read, so a query without rows still gives a file with
    // its column names.
    auto q = leer(sql);
    QStringList l { LineaCsvZelkor(cabecera) };
    TFilas f(*q);
    for (int i = 0; i < f.size(); ++i) {
        f.fila(i);
        // A lambda that returns nullopt leaves its row out of the file.
        if (const std::optional<QStringList> campos = linea(std::as_const(f)))
            l << LineaCsvZelkor(*campos);
    }
    return l;
}

QStringList clientes()
{
    // clang-format off
    return archivoCsv({
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.Direccion, IFNULL(V.Codigo, '') AS CodVendedor,"),
        QStringLiteral("  E.Telefono, E.Localidad, E.CodCondIVA, E.CUIT, E.EMail"),
        QStringLiteral("FROM Empresas AS E LEFT JOIN Empresas AS V ON (V.Id_Empresa = E.Id_Vendedor)"),
        QStringLiteral("WHERE (E.Clase = 'C') AND (E.Estado = 20) AND (E.Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY E.Codigo") },
        // clang-format on
        { "codigo", "razon_social", "direccion", "zona", "vendedor", "telefono", "lista", "orden",
            "ramo", "localidad", "cobraIB", "condIVA", "tablaBonifid", "topeVenta", "margen",
            "percepid", "cuit", "email" },
        [](const TFilas &f) -> std::optional<QStringList> {
            // A client without a seller arrives with an empty code, from the LEFT JOIN and the
            // IFNULL, and so gets both fields empty.
            const auto [zona, vendedor] = ZonaVendedorZelkor(f.Texto("CodVendedor"));
            const QString codigo = f.Texto("Codigo");
            // The 18 values follow the header's order one by one, and nothing checks the two lists
            // against each other: a column added to one must be added to the other at the same
            // place. The client's code appears twice, as codigo and as percepid.
            return QStringList { codigo, LimpiarTextoAlfanumerico(f.Texto("Nombre")),
                LimpiarTextoAlfanumerico(f.Texto("Direccion")), zona, vendedor, f.Texto("Telefono"),
                QStringLiteral("2"), QStringLiteral("1"), QString(), f.Texto("Localidad"),
                QStringLiteral("0"), CondIvaZelkor(f.Texto("CodCondIVA").toInt()), QString(),
                QString(), QString(), codigo, SoloNumeros(f.Texto("CUIT")), f.Texto("EMail") };
        });
}

QStringList observaciones()
{
    // clang-format off
    return archivoCsv({
        QStringLiteral("SELECT M.CodEmpresa, M.Mensaje"),
        QStringLiteral("FROM Empresas_Mensajes AS M INNER JOIN Empresas AS E ON (E.Id_Empresa = M.Id_Empresa)"),
        QStringLiteral("WHERE (E.Clase = 'C') AND (E.Id_Entidad = :entidad) AND (M.Estado = 20) AND M.Activo"),
        QStringLiteral("ORDER BY M.CodEmpresa, M.Id_Empresa_Mensaje") },
        // clang-format on
        { "clienteId", "Observaciones" }, [](const TFilas &f) -> std::optional<QStringList> {
            const QString mensaje = f.Texto("Mensaje");
            // Notes that are blank once trimmed give no line. A client with several notes gets one
            // line for each, in the order of their ids.
            if (mensaje.trimmed().isEmpty())
                return std::nullopt;
            return QStringList { f.Texto("CodEmpresa"), ObservacionZelkor(mensaje) };
        });
}

QStringList saldos()
{
    // clang-format off
    return archivoCsv({
        QStringLiteral("SELECT IFNULL(E.Codigo, '') AS Codigo, S.Saldo"),
        QStringLiteral("FROM CCEmpreInxSaldos AS S LEFT JOIN Empresas AS E ON (E.Id_Empresa = S.Id_Emp)"),
        QStringLiteral("WHERE (S.Clase = 'C') AND (S.Estado = 20) AND (S.Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY E.Codigo") },
        // clang-format on
        { "clienteId", "CCorriente" }, [](const TFilas &f) -> std::optional<QStringList> {
            // A balance of 1234.5 becomes "SALDO Cta.Cte. : $ 1234.50". The LEFT JOIN keeps a
            // balance whose company is not found, with an empty code.
            return QStringList { f.Texto("Codigo"),
                QStringLiteral("SALDO Cta.Cte. : $ ") + dos(f.Importe("Saldo")) };
        });
}

// The articles for sale and their stock, from one reading.
std::pair<QStringList, QStringList> articulosYStock()
{
    // clang-format off
    auto q = leer({
        QStringLiteral("SELECT A.Codigo, A.Descripcion, IFNULL(M.Marca, '') AS Marca,"),
        QStringLiteral("  A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3, A.PrecioVenta4, A.PrecioVenta5,"),
        QStringLiteral("  A.CantidadXPaquete, A.GravadoIVA, A.PorcentajeAlicuotaIVA, A.EsOferta,"),
        QStringLiteral("  A.CostoUltimaCompra, A.CodigoExtenso, A.StockMinimo1,"),
        QStringLiteral("  IFNULL(GetStockGral(:entidad, A.Id_Articulo), 0) AS Stock"),
        QStringLiteral("FROM Articulos AS A LEFT JOIN Articulos_Marcas AS M ON (M.Id_Marca = A.Id_Marca)"),
        QStringLiteral("WHERE A.EsPVenta AND (A.Estado = 20) AND (A.Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY A.Codigo") });
    // clang-format on
    QStringList arts { LineaCsvZelkor({ "codigo", "descripcion", "lista1", "lista2", "lista3",
        "lista4", "lista5", "linea", "rubro", "capacidad", "pack", "impuestoInt", "topeDesc",
        "costo", "codigoIva", "codbarra" }) };
    QStringList stock { LineaCsvZelkor({ "codart", "stockini", "stockmin" }) };
    static const char *const kPrecios[]
        = { "PrecioVenta1", "PrecioVenta2", "PrecioVenta3", "PrecioVenta4", "PrecioVenta5" };
    // Both lists grow in the same pass, so they hold the same articles in the same order and the
    // stock function is not queried a second time.
    TFilas f(*q);
    for (int i = 0; i < f.size(); ++i) {
        f.fila(i);
        const QString codigo = f.Texto("Codigo");
        const QString marca = f.Texto("Marca");
        const TImporte pack = f.Importe("CantidadXPaquete");
        const TImporte gravado = f.Importe("GravadoIVA");
        const TImporte alicuota = f.Importe("PorcentajeAlicuotaIVA");
        QStringList campos { codigo,
            LimpiarTextoAlfanumerico(f.Texto("Descripcion")) + QStringLiteral(" - ") + marca };
        for (const char *precio : kPrecios) {
            // Prices are stored per unit and sent per pack. A price of 10 with a pack of 12 gives
            // 120; with 100% taxed at 21% it adds 25.20 and goes out as 145.20, and with 50% taxed
            // it adds 12.60 and goes out as 132.60. A pack of 0 makes the price 0.00, and a zero
            // in any of the three factors skips the VAT.
            TImporte p = f.Importe(precio).Por(pack, M::MitadAlejandoseDeCero);
            // The pack price with its VAT: price x gravado% x rate%.
            if (!p.EsCero() && !gravado.EsCero() && !alicuota.EsCero())
                p += p.Porcentaje(gravado, importes::ModoCalculo)
                         .Porcentaje(alicuota, importes::ModoCalculo);
            campos << dos(p);
        }
        // These nine values fill the header from linea to codbarra. The brand goes in as linea,
        // rubro and capacidad stay empty, and pack is a fixed 1 beside prices already multiplied
        // by the pack. An offer gets 0 as topeDesc, any other article 8.
        campos << marca << QString() << QString() << QStringLiteral("1") << QStringLiteral("0.00")
               << (f.Logico("EsOferta") ? QStringLiteral("0") : QStringLiteral("8"))
               << dos(f.Importe("CostoUltimaCompra")) << QStringLiteral("1")
               << f.Texto("CodigoExtenso");
        arts << LineaCsvZelkor(campos);
        // Stock is converted to packs: 31 units in packs of 12 are 2.583 and go out as "2.6". The
        // test avoids dividing by a pack of 0, which counts as no stock.
        const TImporte enPacks
            = pack.EsCero() ? TImporte() : f.Importe("Stock").Entre(pack, importes::ModoCalculo);
        stock << LineaCsvZelkor({ codigo, enPacks.toString(1, M::MitadAlejandoseDeCero),
            f.Importe("StockMinimo1").toString(0, M::Truncar) });
    }
    return { arts, stock };
}

} // namespace

// The position in this list is the number EscribirArchivosZelkor uses to pair a name with its
// lines, so reordering it would put contents under the wrong names.
const QStringList ArchivosZelkor { QStringLiteral("Clientes.csv"),
    QStringLiteral("ClientesObs.csv"), QStringLiteral("CCorriente.csv"),
    QStringLiteral("Articulos.csv"), QStringLiteral("Stock.csv") };

QString LineaCsvZelkor(const QStringList &campos)
{
    // An estimate for a single allocation: two quotes and a comma per field. Doubled quotes can
    // exceed it, and the string then simply grows.
    qsizetype largo = 0;
    for (const QString &c : campos)
        largo += c.size() + 3;
    QString linea;
    linea.reserve(largo);
    for (const QString &c : campos) {
        // An empty line identifies the first field. This holds even when that field is empty,
        // because its two quotes are already in the line by the second turn.
        if (!linea.isEmpty())
            linea += u',';
        linea += u'"';
        // Quotes inside a field are doubled: a"b is written "a""b". Commas need nothing more,
        // since each field is quoted.
        if (c.contains(u'"'))
            linea += QString(c).replace(u'"', QStringLiteral("\"\""));
        else
            linea += c;
        linea += u'"';
    }
    return linea;
}

std::pair<QString, QString> ZonaVendedorZelkor(const QString &codigoVendedor)
{
    // The part before the first dot is the seller and the part after it the zone: "12.3" gives
    // zone "3" and seller "12". Further dots are dropped from the zone, so "V12.3.4" gives "34"
    // and "12". Without a dot there is no zone.
    const qsizetype punto = codigoVendedor.indexOf(u'.');
    if (punto < 0)
        return { QString(), SoloNumeros(codigoVendedor) };
    return { codigoVendedor.mid(punto + 1).remove(u'.'), SoloNumeros(codigoVendedor.left(punto)) };
}

QString CondIvaZelkor(int codCondIva)
{
    // Codes 1 and 10 share the value "1"; 6 and 8 are not in the table.
    return TextoSegunTabla(codCondIva,
        { { 1, "1" }, { 10, "1" }, { 2, "4" }, { 3, "6" }, { 4, "2" }, { 5, "7" }, { 7, "5" },
            { 9, "3" } },
        "");
}

QString ObservacionZelkor(const QString &mensaje)
{
    QString una = mensaje;
    // The pair goes first so that a CR LF becomes one blank; replacing the single characters first
    // would leave two.
    una.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Notes typed on another system may break lines with a lone LF or CR.
    una.replace(u'\n', u' ').replace(u'\r', u' ');
    // The cut to 250 characters is made on the joined text, before the cleaning.
    return LimpiarTextoAlfanumerico(una.left(250));
}

bool EscribirArchivosZelkor(const QString &carpeta, QString &error, TProgresoTrabajo *progreso)
{
    TProgresoElegido avance(progreso);
    avance->Iniciar(QStringLiteral("Exportación Zelkor"), ArchivosZelkor.size(), false);
    // Pairs list and file name by n and advances the progress to n + 1. A failed write leaves its
    // reason in error, which the caller shows.
    const auto escribir = [&](int n, const QStringList &lineas) {
        avance->Paso(n + 1, QStringLiteral("Grabando ") + ArchivosZelkor[n]);
        return platform::writeTextFile(QDir(carpeta).filePath(ArchivosZelkor[n]), lineas, &error);
    };
    avance->Paso(0, QStringLiteral("Leyendo clientes..."));
    // The && also delays the reading: the notes are not queried until the clients' file is
    // written. The first failure stops the rest and leaves the earlier files in the folder.
    bool ok = escribir(0, clientes()) && escribir(1, observaciones()) && escribir(2, saldos());
    if (ok) {
        avance->Paso(3, QStringLiteral("Leyendo artículos..."));
        const auto [arts, stock] = articulosYStock();
        ok = escribir(3, arts) && escribir(4, stock);
    }
    // Reached after a failed write as well, so the progress is closed in both cases.
    avance->Terminar();
    return ok;
}

void ExportarTablasZelkor()
{
    const QString carpeta = MsjElegirCarpeta(
        QStringLiteral("Seleccione la carpeta de Exportación"), DirectorioAplicacion());
    // An empty folder means that none was chosen, and the export ends without a message.
    if (carpeta.isEmpty())
        return;
    QString error;
    if (!EscribirArchivosZelkor(carpeta, error))
        MsjError(error);
}
