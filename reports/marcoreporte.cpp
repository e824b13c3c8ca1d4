/*
 * Shared helpers for the report commands: asking dialogs in sequence, binding dates, adding the
 * user's restriction to a query, passing the SQL to a debug dump and showing grid reports. A
 * report is shown by reading its rows, stopping or skipping when there are none, then laying it
 * out and displaying it, in that order. The SQL observer is the only state kept between calls.
 */
#include "reports/marcoreporte.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "invoicing/volcadosql.h"
#include "session/permisos.h"

#include <QAction>
#include <QObject>
#include <utility>

QString FechaTitulo(TDateTime fecha)
{
    return FechaAQDate(fecha).toString(QStringLiteral("dd/MM/yyyy"));
}

void ValoresDesdeHasta(TSqlGrilla &s, TDateTime desde, TDateTime hasta)
{
    s.Valor(QStringLiteral("desde"), FechaAQDate(desde));
    s.Valor(QStringLiteral("hasta"), FechaAQDate(hasta));
}

bool TodasLasClases(const SetOfClasesEmpresas &clases)
{
    return clases.vacio() || clases == ClasesEmpresa(QStringLiteral("*"));
}

// A cancel jumps to the index in AlCancelar. With three steps, a cancel in the last one with 0
// asks again from the first; a negative index ends the loop and gives false. An empty list also
// gives false.
bool PedirPasos(const std::vector<TPasoReporte> &pasos)
{
    int i = 0;
    while (i >= 0 && size_t(i) < pasos.size()) {
        if (pasos[size_t(i)].Pedir())
            ++i;
        else
            i = pasos[size_t(i)].AlCancelar;
    }
    return i >= 0 && !pasos.empty();
}

void AgregarFiltroUsuario(
    TSqlGrilla &sql, TFiltroSistema flags, const QString &alias, const QString &prefijo)
{
    const QString filtro = FiltroPtosVtaDenegados(flags, alias);
    if (!filtro.trimmed().isEmpty())
        sql.Linea(prefijo + filtro);
}

namespace {

std::function<void(const QString &sql)> &observadorSql()
{
    static std::function<void(const QString &sql)> o;
    return o;
}

} // namespace

std::function<void(const QString &sql)> FijarObservadorSqlReportes(
    std::function<void(const QString &sql)> observador)
{
    // Returns the previous observer so that the caller can put it back.
    return std::exchange(observadorSql(), std::move(observador));
}

std::function<void(const QString &sql)> VolcadoSql(const QString &reporte)
{
    return [reporte](const QString &sql) {
        // The observer is looked up when the SQL runs, so one set after the description was built
        // is still called.
        if (observadorSql())
            observadorSql()(sql);
        GuardarSQLDebug(reporte, QStringLiteral("MyQuery"), sql);
    };
}

bool ZonasHabilitadas()
{
    // The action of the companies form, under the user's grants.
    QObject duenio;
    auto *accion = CrearControl<QAction>(&duenio, "ActEmpresasZonasDatos");
    // Permissions have to be applied before the action's state is read.
    AplicarPermisos(&duenio);
    return AccionHabilitada(accion);
}

TColumnaGrilla AlineadaADerecha(TColumnaGrilla c)
{
    c.Alineacion = platform::report::Align::Right;
    return c;
}

bool MostrarReporteAjustado(
    TDescripcionGrilla d, const std::function<void(TReporteGrilla &r)> &ajustar)
{
    TReporteGrilla r(std::move(d));
    if (!r.Leer()) {
        MsjConsultaSinResultado(0);
        return false;
    }
    r.Armar();
    // Runs on the finished layout, before it is displayed.
    ajustar(r);
    r.Mostrar();
    return true;
}

int MostrarPorDivisa(const TSqlGrilla &divisas,
    const std::function<TDescripcionGrilla(const QString &divisa)> &armar, int *cantidadDivisas)
{
    const TTablaGrilla t = LeerFilas(divisas);
    if (cantidadDivisas)
        *cantidadDivisas = int(t.Filas.size());
    if (t.Filas.empty()) {
        MsjConsultaSinResultado(0);
        return 0;
    }
    if (t.Filas.size() > 1)
        MsjInformacion(QStringLiteral("Se encontraron movimientos en diferentes divisas.\n"
                                      "Por esta razón se generará un informe por cada una de "
                                      "estas."));
    // Counts reports shown, which may be fewer than the currencies found: 3 currencies with one
    // lacking rows set cantidadDivisas to 3 and return 2.
    int mostrados = 0;
    const QString campo = t.Campos.value(0);
    for (size_t i = 0; i < t.Filas.size(); ++i) {
        TReporteGrilla r(armar(t.Texto(int(i), campo).trimmed()));
        if (!r.Leer())
            continue;
        r.Armar();
        r.Mostrar();
        ++mostrados;
    }
    return mostrados;
}
