/*
 * Builds the queries, columns and titles of the company reports and runs them from the menu
 * functions at the end. Those functions ask for the parameters through DialogosReportes() and hand
 * them to the builders, which touch no dialog. The plain listing goes straight to the report,
 * while the last operations and the CUIT check first open a grid whose report button prints the
 * same query. The SQL is written line by line, so the order of the steps matters: the WHERE from
 * the system filter, then the AND conditions, then the ORDER BY. The CUIT check runs in C++ over
 * the whole table, and its result returns to SQL as a list of ids.
 */
#include "reports/empresas/empresasrpt.h"

#include "accounts/ctacte.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"
#include "reports/dialogosreportes.h"
#include "reports/empresas/frmempresasrpt.h"
#include "reports/marcoreporte.h"
#include "reports/movimientos/parametrosmovimientos.h"
#include "session/permisos.h"

#include <QLabel>
#include <memory>

namespace {

constexpr TFiltroSistema kFiltroActivas = 131; // active rows of the entity and branch
constexpr TFiltroSistema kFiltroSucursal = 99; // entity and branch, annulled and deleted out
constexpr TFiltroSistema kFiltroEntidad = 97; // entity, annulled and deleted out
constexpr TFiltroSistema kFiltroBorrados = 33; // entity, deleted out

// "AND (<columna> IN (:clase1, ...))" with each letter bound.
void condicionClases(TSqlGrilla &s, const SetOfClasesEmpresas &clases, const QString &columna)
{
    // Holds the placeholder names in the same order as the values are bound, one for each class in
    // the set.
    QStringList marcas;
    // Class letters are handled as character codes. '*' is left out because it marks every class
    // and is not a letter to compare with. A set with codes 67 and 86 on column Clase gives "AND
    // (Clase IN (:clase67,:clase86))", bound to C and V.
    for (int c = 1; c <= 255; ++c)
        if (c != '*' && clases.contiene(c)) {
            const QString nombre = QStringLiteral("clase%1").arg(c);
            marcas << u':' + nombre;
            s.Valor(nombre, QString(QChar(c)));
        }
    // With no letter to compare, no line is written: the listing then covers every class, and an
    // empty IN () would not be valid SQL.
    if (!marcas.isEmpty())
        s.Linea(QStringLiteral("AND (") + columna + QStringLiteral(" IN (") + marcas.join(u',')
            + QStringLiteral("))"));
}

// Starts the WHERE of a query; alias is the column prefix with its dot, such as "E.", or empty.
// When the filter has no text it writes "WHERE TRUE", so callers can append lines beginning with
// AND without checking. It must therefore come before any condition and be used once per query
// level.
void filtro(TSqlGrilla &s, TFiltroSistema flags, const QString &alias)
{
    const QString f = FiltroPtosVtaDenegados(flags, alias);
    s.Linea(QStringLiteral("WHERE ") + (f.trimmed().isEmpty() ? QStringLiteral("TRUE") : f));
}

} // namespace

// Turns the parameters into one grid level. The title and the ORDER BY are kept in variables
// because the seller options below can still change them; the ORDER BY is added only after the
// last condition.
TDescripcionGrilla DescripcionEmpresas(const TParamEmpresas &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmEmpresasRpt"));
    TNivelGrilla n;
    n.Sql.Linea(QStringLiteral("SELECT Id_Empresa, Codigo, Nombre, Direccion, Telefono, Contacto, "
                               "Localidad, Provincia, EMail, FechaCreacion,"));
    n.Sql.Linea(QStringLiteral("GetCodEmpresaXId(Id_Vendedor) AS CodVendedor"));
    n.Sql.Linea(QStringLiteral("FROM Empresas"));
    filtro(n.Sql, kFiltroActivas, QString());
    if (!TodasLasClases(p.Clases))
        condicionClases(n.Sql, p.Clases, QStringLiteral("Clase"));
    if (p.IdCat != 0) {
        n.Sql.Linea(QStringLiteral("AND (GetIdCategoriaEmpresa(Id_Empresa) = :categoria)"));
        n.Sql.Valor(QStringLiteral("categoria"), p.IdCat);
    }
    // The title grows along with the conditions. By name, with every class and category X, it ends
    // as "Empresas Ordenadas por Nombre de Clase (Todas) Cat.: X", and d.Titulo puts "Reporte de "
    // before it.
    QString titulo = p.PorNombre ? QStringLiteral("Empresas Ordenadas por Nombre de Clase (")
                                 : QStringLiteral("Empresas Ordenadas por Código de Clase (");
    titulo += (TodasLasClases(p.Clases) ? QStringLiteral("Todas") : GetNombreClaseEmpresa(p.Clases))
        + QStringLiteral(")");
    QString orden
        = p.PorNombre ? QStringLiteral("ORDER BY Nombre") : QStringLiteral("ORDER BY Codigo");
    bool columnaVendedor = false;
    if (p.PorVendedor) {
        // A nonzero IdCatVen means a category of sellers, so the listing can mix several. It is
        // then sorted by seller code first, whatever PorNombre says, and the seller column takes
        // the place of Contacto.
        if (p.IdCatVen != 0) {
            n.Sql.Linea(QStringLiteral("AND (GetIdCategoriaEmpresa(Id_Vendedor) = :catven)"));
            n.Sql.Valor(QStringLiteral("catven"), p.IdCatVen);
            columnaVendedor = true;
            orden = QStringLiteral("ORDER BY CodVendedor, Nombre");
            titulo += QStringLiteral(" Por Categoria de Vendedores ( ") + p.CatVen
                + QStringLiteral(" ) ");
        } else {
            // With a single seller the code would repeat on each line, so it goes in the title
            // instead, and the order stays by name or by code as PorNombre asked.
            n.Sql.Linea(QStringLiteral("AND (Id_Vendedor = :vendedor)"));
            n.Sql.Valor(QStringLiteral("vendedor"), p.Vend.IdEmpresa);
            titulo += QStringLiteral(" del Vendedor ") + p.Vend.Nombre.trimmed();
        }
    }
    if (p.IdCat != 0)
        titulo += QStringLiteral(" Cat.: ") + p.Cat;
    n.Sql.Linea(orden);
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 16),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 50),
        ColumnaTexto(QStringLiteral("Direccion"), QStringLiteral("Dirección"), 40),
        ColumnaTexto(QStringLiteral("Localidad"), QStringLiteral("Localidad"), 28),
        ColumnaTexto(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 24),
        ColumnaTexto(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 22),
        columnaVendedor
            ? ColumnaTexto(QStringLiteral("CodVendedor"), QStringLiteral("Vendedor"), 24)
            : ColumnaTexto(QStringLiteral("Contacto"), QStringLiteral("Contacto"), 24),
        ColumnaFecha(QStringLiteral("FechaCreacion"), QStringLiteral("F.Alta")),
    };
    if (p.PorVendedor) {
        // The date of each company's last current-account movement, read once per company.
        n.Columnas.push_back(
            ColumnaFecha(QStringLiteral("UltCtaCte"), QStringLiteral("Ult.Cta.Cte")));
        // The cache is held by a shared pointer because the lambda's captures are const when it
        // runs, and so that copies of the description share the dates already read.
        auto fechas = std::make_shared<QHash<qint64, QString>>();
        d.TextoCelda = [fechas](const TTablaGrilla &t, int f,
                           const TColumnaGrilla &c) -> std::optional<QString> {
            // UltCtaCte is not a field of the SELECT: its text is supplied here, and the other
            // columns get nullopt.
            if (c.Campo != QStringLiteral("UltCtaCte"))
                return std::nullopt;
            const qint64 id = t.Entero(f, QStringLiteral("Id_Empresa"));
            auto it = fechas->constFind(id);
            if (it == fechas->cend()) {
                TRCtaCte cc;
                // A failed load and a zero date both give an empty text. That empty text is stored
                // too, so a company without movements is not looked up again.
                const bool hay = CargarUltimaCtaCteEmpresa(id, cc) && cc.Fecha != 0;
                it = fechas->insert(id,
                    hay ? FechaAQDate(cc.Fecha).toString(QStringLiteral("dd/MM/yy")) : QString());
            }
            return *it;
        };
    }
    // The level is copied in here, so its SQL and columns have to be complete by this point.
    d.Niveles = { n };
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Cantidad de Empresas :");
    d.TituloEtiqueta = titulo;
    d.Titulo = QStringLiteral("Reporte de ") + titulo;
    return d;
}

// The subquery U takes the highest voucher id of each company, and the second join on Facturas
// brings that voucher's date. Conditions on vouchers belong inside U: in the outer WHERE they
// would drop the companies without a matching voucher, which the LEFT JOINs keep with null Id and
// Fecha. The alias F is used at both levels, each with its own scope.
TSqlGrilla SqlUltimaOperacion(
    const QString &tipos, const QString &ptosVta, const SetOfClasesEmpresas &clases, qint32 idZona)
{
    TSqlGrilla s;
    // clang-format off
    s.Lineas = {
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.CUIT AS Cuit, E.Telefono, E.Contacto, E.Clase,"),
        QStringLiteral("E.Direccion, E.Localidad, E.Provincia, GetCodEmpresaXId(E.Id_Vendedor) AS Vendedor,"),
        QStringLiteral("U.Id, F.Fecha, CAST(DATEDIFF(CURDATE(), F.Fecha) AS CHAR(10)) AS Dias,"),
        QStringLiteral("GetNombreAbrevYNroLegalComprobante(U.Id) AS TipoYNroComprobanteLegal"),
        QStringLiteral("FROM Empresas AS E"),
        // The latest voucher of each company, grouped once.
        QStringLiteral("LEFT JOIN (SELECT F.Id_Empresa, MAX(F.Id_Comprobante) AS Id FROM Facturas AS F"),
        QStringLiteral("  WHERE (F.TipoComprobante IN (") + ListaIn(tipos) + QStringLiteral("))"),
    };
    // clang-format on
    const QString f = FiltroPtosVtaDenegados(kFiltroEntidad, QStringLiteral("F."));
    // The subquery already has its WHERE with the voucher types, so this filter is added with AND
    // and skipped when empty, instead of going through filtro().
    if (!f.trimmed().isEmpty())
        s.Linea(QStringLiteral("  AND ") + f);
    if (!ptosVta.trimmed().isEmpty())
        s.Linea(
            QStringLiteral("  AND (F.Id_PtoVta IN (") + ListaIn(ptosVta) + QStringLiteral("))"));
    s.Linea(QStringLiteral("  GROUP BY F.Id_Empresa) AS U ON U.Id_Empresa = E.Id_Empresa"));
    s.Linea(QStringLiteral("LEFT JOIN Facturas AS F ON F.Id_Comprobante = U.Id"));
    // From here on the conditions apply to the companies themselves, so they use the E. prefix and
    // stay outside the subquery.
    filtro(s, kFiltroSucursal, QStringLiteral("E."));
    if (!TodasLasClases(clases))
        condicionClases(s, clases, QStringLiteral("E.Clase"));
    if (idZona != 0) {
        s.Linea(QStringLiteral("AND (EmpresaEsDeZona(E.Id_Empresa, :zona))"));
        s.Valor(QStringLiteral("zona"), idZona);
    }
    // "F.Fecha IS NULL" is 0 for companies with a voucher and 1 for those without, which puts the
    // latter at the end. The rest go from the newest date to the oldest, with the name deciding
    // ties.
    s.Linea(QStringLiteral("ORDER BY F.Fecha IS NULL, F.Fecha DESC, E.Nombre"));
    return s;
}

// Takes the finished query instead of the parameters, so that the grid on screen and the printed
// report share the same conditions.
TDescripcionGrilla DescripcionUltimaOperacion(const TSqlGrilla &sql, const QString &titulo)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmEmpresasRptCompraVenta"));
    TNivelGrilla n;
    n.Sql = sql;
    // Dias arrives as text, because the query casts the DATEDIFF to CHAR; it is a text column
    // aligned right so that it reads as a number. A voucher from three days ago shows 3.
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Razón Social"), 46),
        ColumnaTexto(QStringLiteral("Cuit"), QStringLiteral("C.U.I.T."), 22),
        ColumnaTexto(QStringLiteral("Telefono"), QStringLiteral("Teléfono"), 22),
        ColumnaTexto(QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), 14),
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Ult.Operación"), 18),
        AlineadaADerecha(ColumnaTexto(QStringLiteral("Dias"), QStringLiteral("hace Días"), 14)),
    };
    // Direccion, Localidad and Provincia are joined with two spaces after trimming. An empty part
    // still leaves its separators, so a missing locality puts four spaces between the other two.
    n.TrasFila = [](const TTablaGrilla &t, int f) {
        return t.Texto(f, QStringLiteral("Direccion")).trimmed() + QStringLiteral("  ")
            + t.Texto(f, QStringLiteral("Localidad")).trimmed() + QStringLiteral("  ")
            + t.Texto(f, QStringLiteral("Provincia")).trimmed();
    };
    d.Niveles = { n };
    d.Titulo = titulo;
    d.TituloEtiqueta = titulo;
    return d;
}

// ValidarCUIT alone decides whether there is a fault; the steps after it only find the reason. The
// length is tested first because the zero test counts positions in an 11-digit number. For the
// digits 20000000001, mid(2, 8) is "00000000", which gives the zeros message. What passes both
// tests can only be blamed on the check digit.
QString MotivoCUITIncorrecto(const QString &cuit)
{
    if (ValidarCUIT(cuit))
        return {};
    const QString d = SoloNumeros(cuit);
    if (d.size() != 11)
        return QStringLiteral("Longitud incorrecta (%1 dígitos)").arg(d.size());
    if (d.mid(2, 8) == QLatin1String("00000000"))
        return QStringLiteral("Dígitos 3 a 10 en cero");
    return QStringLiteral("Dígito verificador incorrecto");
}

// The check is C++ code, so the id and CUIT of each company that passes the filter are read and
// tested here. Only failures enter the result, so an empty hash means that nothing was found.
QHash<qint64, QString> EmpresasConCUITIncorrecto()
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("SELECT Id_Empresa, CUIT FROM Empresas"));
    filtro(s, kFiltroBorrados, QString());
    const TTablaGrilla t = LeerFilas(s);
    QHash<qint64, QString> r;
    for (size_t f = 0; f < t.Filas.size(); ++f) {
        const QString motivo = MotivoCUITIncorrecto(t.Texto(int(f), QStringLiteral("CUIT")));
        if (!motivo.isEmpty())
            r.insert(t.Entero(int(f), QStringLiteral("Id_Empresa")), motivo);
    }
    return r;
}

TDescripcionGrilla DescripcionCUITIncorrectos(const QHash<qint64, QString> &motivos)
{
    // The hash gives its keys in no fixed order; the ORDER BY of the query settles the order of
    // the lines.
    QStringList ids;
    for (auto it = motivos.cbegin(); it != motivos.cend(); ++it)
        ids << QString::number(it.key());
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmEmpresasVerificaCUIT"));
    TNivelGrilla n;
    n.Sql.Linea(
        QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.CUIT AS Cuit, "
                       "E.Telefono, E.Contacto, E.Localidad, E.Provincia, E.FechaUltimaOper,"));
    // LIMIT 1 keeps the subquery to a single value if several class rows match. MotivoError is
    // selected empty only so that the field exists; TextoCelda supplies its text.
    n.Sql.Linea(
        QStringLiteral("(SELECT C.Nombre FROM Empresas_Clases AS C WHERE C.Tipo = E.Clase "
                       "AND C.Id_Entidad = E.Id_Entidad LIMIT 1) AS Clase, '' AS MotivoError"));
    n.Sql.Linea(QStringLiteral("FROM Empresas AS E"));
    // Without ids the list becomes IN(NULL), which matches no row and keeps the SQL valid where an
    // empty list would not.
    n.Sql.Linea(QStringLiteral("WHERE (E.Id_Empresa IN(")
        + (ids.isEmpty() ? QStringLiteral("NULL") : ids.join(u',')) + QStringLiteral("))"));
    // The WHERE is already written with the ids, so the filter is given its own AND here.
    AgregarFiltroUsuario(n.Sql, kFiltroBorrados, QStringLiteral("E."), QStringLiteral(" AND "));
    n.Sql.Linea(QStringLiteral("ORDER BY E.Codigo"));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Empresa"), 50),
        ColumnaTexto(QStringLiteral("Telefono"), QStringLiteral("Telefóno"), 24),
        ColumnaTexto(QStringLiteral("Contacto"), QStringLiteral("Contacto"), 30),
        ColumnaTexto(QStringLiteral("Cuit"), QStringLiteral("C.U.I.T."), 24),
        ColumnaTexto(QStringLiteral("MotivoError"), QStringLiteral("Motivo Error"), 50),
    };
    // The reasons are captured by value, so the description can outlive the caller's hash. An id
    // that is not in it gives an empty text.
    d.TextoCelda = [motivos](const TTablaGrilla &t, int f,
                       const TColumnaGrilla &c) -> std::optional<QString> {
        if (c.Campo != QStringLiteral("MotivoError"))
            return std::nullopt;
        return motivos.value(t.Entero(f, QStringLiteral("Id_Empresa")));
    };
    d.Niveles = { n };
    d.Apaisado = true;
    d.Titulo = QStringLiteral("C.U.I.T.  Empresas a Verificar ");
    d.TituloEtiqueta = d.Titulo;
    return d;
}

TSqlGrilla SqlEtiquetasEmpresas(QChar clase, quint16 idCategoria, bool porNombre)
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("SELECT Id_Empresa, Codigo, Nombre"));
    s.Linea(QStringLiteral("FROM Empresas"));
    filtro(s, kFiltroBorrados, QString());
    // "*" adds no condition: comparing Clase with that character would look for it as a class
    // letter.
    if (clase != u'*') {
        s.Linea(QStringLiteral("AND(Clase = :clase)"));
        s.Valor(QStringLiteral("clase"), QString(clase));
    }
    if (idCategoria > 0) {
        s.Linea(QStringLiteral("AND(GetIdCategoriaEmpresa(Id_Empresa) = :categoria)"));
        s.Valor(QStringLiteral("categoria"), idCategoria);
    }
    s.Linea(porNombre ? QStringLiteral("ORDER BY Nombre") : QStringLiteral("ORDER BY Codigo"));
    return s;
}

// The dialogs differ in what cancelling means: giving up on the class or the seller ends the
// report, while giving up on the category lists without one.
void ImprimirEmpresas(bool porNombre, bool porVendedor)
{
    TParamEmpresas p;
    p.PorNombre = porNombre;
    p.PorVendedor = porVendedor;
    p.Clases = ClasesEmpresa(QStringLiteral("*"));
    auto &dlg = DialogosReportes();
    // By seller, the class is not asked, and the "*" set above stays in force.
    if (!porVendedor && !dlg.ClaseEmpresa(p.Clases))
        return;
    // The id is reset because the dialog may have changed it before being cancelled, and any
    // nonzero value would become a condition.
    if (!dlg.CategoriaEmpresa(QStringLiteral("Seleccione una Categoria"), p.IdCat))
        p.IdCat = 0;
    p.Cat = p.IdCat != 0 ? GetNombreCategoriaEmpresa(p.IdCat) : QString();
    // The ini flag is read only when there is a section name; without one, the choice goes
    // directly to a single seller.
    if (porVendedor
        && !ElegirVendedorOCategoria(!IniSeccion.isEmpty()
                && LeerIniFlag(IniSeccion, QStringLiteral("UsaVendedoresPorCategoria")),
            p.Vend, p.IdCatVen, p.CatVen))
        return;
    MostrarReporteGrilla(DescripcionEmpresas(p));
}

// Only cancelling the movements ends this screen. The class and zone dialogs narrow the list, so
// cancelling them restores every class and no zone.
void MostrarEmpresasCompraVenta()
{
    QString tipos, titulo, ptos;
    auto &dlg = DialogosReportes();
    if (!dlg.Movimientos(tipos, titulo, ptos))
        return;
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("*"));
    if (!dlg.ClaseEmpresa(clases))
        clases = ClasesEmpresa(QStringLiteral("*"));
    qint32 idZona = 0;
    // The zone is asked only where zones are enabled; otherwise idZona stays 0 and
    // SqlUltimaOperacion adds no zone condition.
    if (ZonasHabilitadas() && !dlg.Zona(idZona))
        idZona = 0;
    const TSqlGrilla sql = SqlUltimaOperacion(tipos, ptos, clases, idZona);
    const QString caption = QStringLiteral("Ultimas operaciones ") + titulo;
    TDialogoTemporal<TFrmGrillaReporte> f(
        PropietarioDialogo(), caption, QStringLiteral("&Reporte [F7]"));
    f->setObjectName(QStringLiteral("FrmEmpresasRptCompraVenta"));
    // Abrir has to succeed before the report is attached and the dialog runs; when it returns
    // false, the user gets the no-results message and the screen is not shown.
    if (!f->Abrir(sql,
            { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
                { QStringLiteral("Telefono"), QStringLiteral("Telefono") },
                { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
                { QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante") },
                { QStringLiteral("Dias"), QStringLiteral("Dias") } })) {
        MsjConsultaSinResultado(0);
        return;
    }
    // The query and the caption are captured by value, and the description is built each time the
    // report is asked for.
    f->Reporte = [sql, caption] { return DescripcionUltimaOperacion(sql, caption); };
    f.Ejecutar();
}

void VerificarCUITEmpresas()
{
    // The whole check runs once, before the screen exists; the grid and the report both use these
    // reasons.
    const QHash<qint64, QString> motivos = EmpresasConCUITIncorrecto();
    const TDescripcionGrilla d = DescripcionCUITIncorrectos(motivos);
    TDialogoTemporal<TFrmGrillaReporte> f(PropietarioDialogo(),
        QStringLiteral("Números de CUIT incorrectos"), QStringLiteral("&Imprimir [F7]"));
    f->setObjectName(QStringLiteral("FrmEmpresasVerificaCUIT"));
    // With no faults found, the test stops before Abrir, so no query is run just to get an empty
    // grid. A false result from Abrir ends with the same message.
    if (motivos.isEmpty()
        || !f->Abrir(d.Niveles[0].Sql,
            { { QStringLiteral("Codigo"), QStringLiteral("Código") },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
                { QStringLiteral("Cuit"), QStringLiteral("Nro. C.U.I.T.") },
                { QStringLiteral("Contacto"), QStringLiteral("Contacto") },
                { QStringLiteral("Clase"), QStringLiteral("Clase") },
                { QStringLiteral("FechaUltimaOper"), QStringLiteral("F.Ult.OPer") } })) {
        MsjInformacion(QStringLiteral("No se encontraron empresas con el CUIT incorrecto."));
        return;
    }
    // The count comes from the open query, so this must follow a successful Abrir.
    f->LblEstado->setText(QStringLiteral("Empresa con CUIT Incorrecto : ")
        + QString::number(f->MyQuery->recordCount()));
    // The copy of d carries the reasons inside its TextoCelda, so printing does not repeat the
    // check.
    f->Reporte = [d] { return d; };
    f.Ejecutar();
}

void MostrarEtiquetasEmpresas()
{
    TDialogoTemporal<TfrmEtiquetasEmpresas> f(PropietarioDialogo());
    f.Ejecutar();
}
