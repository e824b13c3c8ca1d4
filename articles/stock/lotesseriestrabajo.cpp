/*
 * Edits the lots and serial numbers of one article in two temporary tables and writes the result
 * back in one go. Cargar copies the stored rows and has to run before the methods that query the
 * copy; adding and deleting then touch only the copy, and Guardar walks it, lots before series,
 * and reloads it. Id_LoteTMP ties the two tables together: for a stored lot it equals Id_Lote, for
 * a new one it is a provisional number while the lot's Id_Lote stays 0. Estado carries the pending
 * change, 98 for new and 22 for deleted, so a deletion is only a mark until Guardar passes it on.
 */
#include "articles/stock/lotesseriestrabajo.h"

#include "articles/articulos.h"
#include "articles/consultasarticulos.h"
#include "articles/stock/lotes.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <QHash>
#include <algorithm>
#include <atomic>

using namespace articulos_detalle;

namespace {

std::atomic<int> g_instancias { 0 };

// Text for an IN condition: the states 98 and 36 give "98,36". They are integers, so they go into
// the statement without parameters. Cargar leaves the whole condition out for an empty list,
// because IN () is not valid SQL.
QString listaEstados(const QList<int> &estados)
{
    QStringList r;
    for (int e : estados)
        r << QString::number(e);
    return r.join(u',');
}

} // namespace

TTrabajoLotesSeries::TTrabajoLotesSeries(
    qint64 idArticulo, qint64 idEmpProv, const QList<int> &estados)
    : m_idArticulo(idArticulo)
    , m_idEmpProv(idEmpProv)
    , m_estados(estados)
{
    // The counter only grows, so a number is not taken again after its instance is gone. The first
    // instance works on LotesTMP_1 and LotesSeriesTMP_1, the second on LotesTMP_2 and
    // LotesSeriesTMP_2. Being atomic, it also gives distinct numbers to instances built on
    // different threads.
    const int n = ++g_instancias;
    m_lotes = QStringLiteral("LotesTMP_%1").arg(n);
    m_series = QStringLiteral("LotesSeriesTMP_%1").arg(n);
    TRArticulo a;
    if (CargarArticulo(ArtOrdXId, idArticulo, a))
        m_usaLotes = a.UsaLotes;
}

TTrabajoLotesSeries::~TTrabajoLotesSeries()
{
    if (!DtModConectado())
        return;
    // An exception that leaves a destructor ends the program, so errors of the drop stop here. IF
    // EXISTS covers an instance on which Cargar was never called.
    try {
        Ejecutar(
            { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1, %2;").arg(m_lotes, m_series) });
    } catch (const std::exception &) {
        // a lost connection took the temporary tables with it
    }
}

// Discards every unsaved change: both tables are dropped and built again from the stored rows.
void TTrabajoLotesSeries::Cargar()
{
    const QString estados = m_estados.isEmpty()
        ? QString()
        : QStringLiteral("    AND(Estado IN (%1))").arg(listaEstados(m_estados));
    // The same condition goes into both statements behind a fixed AND, so it has to be a complete
    // condition and not an empty text.
    const QString filtro = QStringLiteral("    AND ") + ArmaFiltroSistema(32);
    // The parameter prov exists in the statement only when there is a supplier, so it is bound
    // under the same test that adds its condition below.
    const auto vincular = [this](platform::Query &q) {
        q.paramByName(QStringLiteral("articulo")).setAsInteger(m_idArticulo);
        if (m_idEmpProv != 0)
            q.paramByName(QStringLiteral("prov")).setAsInteger(m_idEmpProv);
    };
    Ejecutar({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(m_lotes) });
    // SELECT * keeps the stored column names, which Guardar reads back by name, and Id_LoteTMP
    // starts as a copy of the stored id. A table created from a SELECT takes over neither the keys
    // nor the auto-increment, so several new lots can hold Id_Lote 0 side by side.
    Ejecutar({ QStringLiteral("CREATE TEMPORARY TABLE %1 SELECT *, Id_Lote AS Id_LoteTMP FROM "
                              "Articulos_Lotes WHERE(Id_Articulo = :articulo)")
                     .arg(m_lotes),
                 m_idEmpProv != 0 ? QStringLiteral("    AND(Id_EmpProv  = :prov)") : QString(),
                 estados, filtro },
        vincular);
    Ejecutar({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(m_series) });
    // No supplier condition here, unlike the lots: with a supplier set, the copy can hold series
    // whose lot is not in the lot table. Guardar passes over those.
    Ejecutar({ QStringLiteral("CREATE TEMPORARY TABLE %1 SELECT *, Id_Lote AS Id_LoteTMP FROM "
                              "Articulos_LotesSeries WHERE (Id_Articulo = :articulo)")
                     .arg(m_series),
                 estados, filtro },
        [this](platform::Query &q) {
            q.paramByName(QStringLiteral("articulo")).setAsInteger(m_idArticulo);
        });
}

qint64 TTrabajoLotesSeries::IdLoteTmpXNombre(const QString &lote) const
{
    // The name is compared in upper case because AgregarLote stores it that way. Rows marked 22
    // are ignored, so a new lot that was deleted before saving frees its name.
    return EscalarEntero({ QStringLiteral("SELECT Id_LoteTMP FROM %1").arg(m_lotes),
                             QStringLiteral("WHERE (Lote = :lote)AND NOT(Estado = 22) LIMIT 1") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("lote")).setAsString(lote.toUpper());
        });
}

qint64 TTrabajoLotesSeries::AgregarLote(const QString &lote, const QDate &vence, int unidades)
{
    // Normalized before the checks, so that the text compared is the text stored: "  ab1 " becomes
    // "AB1". A name of blanks only ends as empty and is refused without a message.
    const QString nombre = lote.trimmed().toUpper().left(60);
    if (nombre.isEmpty())
        return 0;
    // Both places are needed: the working table knows the lots not saved yet, and ExisteLote finds
    // stored ones that the state filter kept out of the copy. A stored lot marked deleted here
    // still holds its name until Guardar has run.
    if (IdLoteTmpXNombre(nombre) != 0 || ExisteLote(m_idArticulo, m_idEmpProv, nombre)) {
        MsjInformacion(QStringLiteral("Ya existe Lote \"%1\"").arg(nombre));
        return 0;
    }
    // Beyond every stored lot and every working one: two new lots never share an id.
    const qint64 guardado = EscalarEntero(
        { QStringLiteral("SELECT Id_Lote AS Result"), QStringLiteral("FROM Articulos_Lotes"),
            QStringLiteral("ORDER BY Id_Lote DESC"), QStringLiteral("LIMIT 1;") });
    const qint64 trabajo = EscalarEntero(
        { QStringLiteral("SELECT COALESCE(MAX(Id_LoteTMP), 0) AS Result FROM %1").arg(m_lotes) });
    // With 120 as the highest stored id and 122 as the highest working one, the new lot gets 123.
    // The number only links the lot to its series within the copy; the stored id comes from
    // InsertarLote.
    const qint64 id = std::max(guardado, trabajo) + 1;
    TRArticulo a;
    CargarArticulo(ArtOrdXId, m_idArticulo, a);
    // Id_Lote 0 together with state 98 marks a row that has no stored counterpart; Guardar decides
    // between insert, update and skip on these two columns.
    Ejecutar(
        { QStringLiteral("INSERT INTO %1(Id_Lote, Id_LoteTMP, Id_Articulo, CodigoArt, "
                         "DescripcionArt, Id_EmpProv, FechaHoraAlta, FechaVto, Lote, Unidades, "
                         "Usuario, Estado)")
                .arg(m_lotes),
            QStringLiteral("VALUES(0, :id, :articulo, :codigo, :descripcion, :prov, NOW(), "
                           ":vto, :lote, :unidades, :usuario, 98);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
            q.paramByName(QStringLiteral("articulo")).setAsInteger(m_idArticulo);
            q.paramByName(QStringLiteral("codigo")).setAsString(a.Codigo.left(20));
            q.paramByName(QStringLiteral("descripcion")).setAsString(a.Descripcion.left(80));
            q.paramByName(QStringLiteral("prov")).setAsInteger(m_idEmpProv);
            q.paramByName(QStringLiteral("vto")).setAsDate(vence);
            q.paramByName(QStringLiteral("lote")).setAsString(nombre);
            q.paramByName(QStringLiteral("unidades")).setAsInteger(unidades);
            q.paramByName(QStringLiteral("usuario")).setAsString(UsuarioActual.Usuario.left(20));
        });
    return id;
}

QString TTrabajoLotesSeries::nombreLote(qint64 idLoteTmp) const
{
    // Id 0 stands for series without a lot; the empty name is what ExisteLoteSerie expects for
    // them.
    if (idLoteTmp == 0)
        return {};
    return EscalarTexto(
        { QStringLiteral("SELECT Lote FROM %1 WHERE (Id_LoteTMP = :id) LIMIT 1").arg(m_lotes) },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idLoteTmp); });
}

bool TTrabajoLotesSeries::existeSerie(qint64 idLoteTmp, const QString &nro) const
{
    // Looks in the working series first, then among the stored ones under the lot's name. The
    // stored search goes by name because a new lot has only a provisional id.
    const qint64 enTrabajo = EscalarEntero(
        { QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_series),
            QStringLiteral("WHERE (Id_LoteTMP = :lote)AND(NroSerie = :nro)AND NOT(Estado = 22)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("lote")).setAsInteger(idLoteTmp);
            q.paramByName(QStringLiteral("nro")).setAsString(nro);
        });
    return enTrabajo > 0 || ExisteLoteSerie(m_idArticulo, nombreLote(idLoteTmp), nro);
}

bool TTrabajoLotesSeries::AgregarSerie(
    qint64 idLoteTmp, const QString &prefijo, const QString &numero)
{
    if (numero.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe establecer un valor a número de serie."));
        return false;
    }
    // Only the number is trimmed; blanks in the prefix are kept. The cut to 60 comes before the
    // duplicate check, so the check sees the value that will be stored.
    const QString nro = (prefijo + numero.trimmed()).left(60);
    if (existeSerie(idLoteTmp, nro)) {
        MsjInformacion(QStringLiteral("Ya existe la serie \"%1\"").arg(nro));
        return false;
    }
    const QString lote = nombreLote(idLoteTmp);
    // The working id goes into Id_Lote as well as Id_LoteTMP. For a new lot that is not a stored
    // id yet; Guardar reads Id_LoteTMP and puts the stored id in its place.
    Ejecutar(
        { QStringLiteral("INSERT INTO %1(Id_LoteSerie, Id_Lote, Id_LoteTMP, Lote, Id_Articulo, "
                         "Id_EmpProv, FechaHoraAlta, NroSerie, Usuario, Estado)")
                .arg(m_series),
            QStringLiteral("VALUES(0, :lote, :lote, :nombre, :articulo, :prov, NOW(), :nro, "
                           ":usuario, 98);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("lote")).setAsInteger(idLoteTmp);
            // A series without a lot gets NULL as its lot name, not an empty text.
            if (lote.isEmpty())
                q.paramByName(QStringLiteral("nombre")).setNull();
            else
                q.paramByName(QStringLiteral("nombre")).setAsString(lote);
            q.paramByName(QStringLiteral("articulo")).setAsInteger(m_idArticulo);
            q.paramByName(QStringLiteral("prov")).setAsInteger(m_idEmpProv);
            q.paramByName(QStringLiteral("nro")).setAsString(nro);
            q.paramByName(QStringLiteral("usuario")).setAsString(UsuarioActual.Usuario.left(20));
        });
    return true;
}

QStringList TTrabajoLotesSeries::GenerarSeriesRango(
    qint64 idLoteTmp, const QString &prefijo, qint64 desde, qint64 unidades)
{
    QStringList agregadas;
    // The upper end is exclusive: desde 5 with 3 units tries 5, 6 and 7, and 0 units or fewer
    // tries none. Numbers are not padded with zeros, so prefix "A" gives "A9" and then "A10".
    for (qint64 n = desde; n < desde + unidades; ++n)
        if (AgregarSerie(idLoteTmp, prefijo, QString::number(n)))
            agregadas << prefijo + QString::number(n);
    return agregadas;
}

void TTrabajoLotesSeries::EliminarLote(qint64 idLoteTmp)
{
    // Both tables carry Id_LoteTMP, so one statement text serves the lot and its series. The rows
    // stay in place, since Guardar needs them to mark the stored ones.
    for (const QString &t : { m_lotes, m_series })
        Ejecutar({ QStringLiteral("UPDATE %1 SET Estado = 22 WHERE (Id_LoteTMP = :id);").arg(t) },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idLoteTmp);
            });
}

void TTrabajoLotesSeries::EliminarSerie(qint64 idLoteTmp, const QString &nroSerie)
{
    Ejecutar({ QStringLiteral("UPDATE %1 SET Estado = 22").arg(m_series),
                 QStringLiteral("WHERE (Id_LoteTMP = :id)AND(NroSerie = :nro);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idLoteTmp);
            q.paramByName(QStringLiteral("nro")).setAsString(nroSerie);
        });
}

int TTrabajoLotesSeries::CantidadLotes() const
{
    return int(EscalarEntero(
        { QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT(Estado = 22)").arg(m_lotes) }));
}

int TTrabajoLotesSeries::CantidadSeries(qint64 idLoteTmp) const
{
    QStringList sql {
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT(Estado = 22)").arg(m_series)
    };
    // A negative id counts the series of the whole copy, while 0 counts only those without a lot.
    // The parameter is bound under the same test.
    if (idLoteTmp >= 0)
        sql << QStringLiteral("AND(Id_LoteTMP = :id)");
    return int(EscalarEntero(sql, [&](platform::Query &q) {
        if (idLoteTmp >= 0)
            q.paramByName(QStringLiteral("id")).setAsInteger(idLoteTmp);
    }));
}

bool TTrabajoLotesSeries::Guardar()
{
    // New rows deleted before saving never reach the stored tables.
    auto filas
        = ConsultaDtMod({ QStringLiteral("SELECT * FROM %1 ORDER BY Id_LoteTMP").arg(m_lotes) });
    auto series
        = ConsultaDtMod({ QStringLiteral("SELECT * FROM %1 ORDER BY NroSerie").arg(m_series) });
    try {
        // Both tables are locked before the first read and stay so while bloqueo is in scope,
        // which covers the lot loop and the series loop. The reload below runs after that scope
        // has ended.
        TBloqueoTablas bloqueo(
            QStringLiteral("Articulos_Lotes WRITE, Articulos_LotesSeries WRITE"));
        filas->open();
        series->open();
        QHash<qint64, std::pair<qint64, QString>> lotesGuardados; // working id -> stored id, name
        for (filas->first(); !filas->eof(); filas->next()) {
            const int estado = int(filas->fieldByName(QStringLiteral("Estado")).asInteger());
            const qint64 idTmp = filas->fieldByName(QStringLiteral("Id_LoteTMP")).asInteger();
            TRLote l;
            l.Id_Lote = filas->fieldByName(QStringLiteral("Id_Lote")).asInteger();
            l.Id_Articulo = m_idArticulo;
            l.FechaHoraAlta
                = QDateTimeAFecha(filas->fieldByName(QStringLiteral("FechaHoraAlta")).asDateTime());
            l.FechaVto = QDateAFecha(filas->fieldByName(QStringLiteral("FechaVto")).asDate());
            l.Id_EmpProv = filas->fieldByName(QStringLiteral("Id_EmpProv")).asInteger();
            l.Lote = filas->fieldByName(QStringLiteral("Lote")).asString();
            l.Unidades = int(filas->fieldByName(QStringLiteral("Unidades")).asInteger());
            l.Usuario = filas->fieldByName(QStringLiteral("Usuario")).asString();
            // A new lot goes in as 36. InsertarLote reloads the record, so l.Id_Lote holds the
            // stored id afterwards.
            if (estado == kNuevo) {
                l.Estado = kGuardado;
                InsertarLote(l);
            } else if (estado == kEliminado && l.Id_Lote == 0) {
                continue;
            } else {
                // Covers stored lots, changed or not: they are written back with the state they
                // have in the copy, and a deleted one thereby gets 22.
                l.Estado = estado;
                ActualizarLote(l);
            }
            // Has to follow the insert, when the real id is known: working id 123 may have been
            // stored as 121, and its series must point to 121.
            lotesGuardados.insert(idTmp, { l.Id_Lote, l.Lote });
        }
        for (series->first(); !series->eof(); series->next()) {
            const int estado = int(series->fieldByName(QStringLiteral("Estado")).asInteger());
            TRLoteSerie s;
            s.Id_LoteSerie = series->fieldByName(QStringLiteral("Id_LoteSerie")).asInteger();
            if (estado == kEliminado && s.Id_LoteSerie == 0)
                continue;
            const qint64 idTmp = series->fieldByName(QStringLiteral("Id_LoteTMP")).asInteger();
            // A series without a lot skips the lookup and keeps the record's defaults, Id_Lote 0
            // and an empty lot name.
            if (idTmp != 0) {
                const auto lote = lotesGuardados.value(idTmp, { 0, QString() });
                // The lookup also gives 0 for a lot that is not in the working table, such as one
                // of another supplier; its series stay as they are stored.
                if (lote.first == 0)
                    continue; // its lot was a new one deleted before saving
                s.Id_Lote = lote.first;
                s.Lote = lote.second;
            }
            s.Id_Articulo = m_idArticulo;
            s.Id_EmpProv = series->fieldByName(QStringLiteral("Id_EmpProv")).asInteger();
            s.FechaHoraAlta = QDateTimeAFecha(
                series->fieldByName(QStringLiteral("FechaHoraAlta")).asDateTime());
            s.NroSerie = series->fieldByName(QStringLiteral("NroSerie")).asString();
            s.Usuario = series->fieldByName(QStringLiteral("Usuario")).asString();
            if (estado == kNuevo) {
                s.Estado = kGuardado;
                InsertarLoteSerie(s);
            } else {
                s.Estado = estado;
                ActualizarLoteSerie(s);
            }
        }
    } catch (const std::exception &e) {
        MsjError(QStringLiteral("No se pudieron guardar los Lotes y Series: %1")
                     .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // After the reload Id_LoteTMP holds stored ids, so an id that AgregarLote returned before
    // saving must not be used any more; IdLoteTmpXNombre gives the current one.
    Cargar();
    return true;
}
