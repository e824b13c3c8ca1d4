#include "articles/archivoarticulos.h"

#include "articles/columnasarticulo.h"
#include "articles/serviciosexternosarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registroimportado.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QApplication>
#include <QHash>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <vector>

namespace {

const QString kFiltro = QStringLiteral("Archivo de exportación(*.ZPX)");
const QString kNombre = QStringLiteral("Articulos.zpx");
const QString kErrorArchivo = QStringLiteral("Error en archivo de Articulos.");

// The progress window, only where there is a screen to show it on.
std::unique_ptr<QProgressDialog> ventanaProgreso(const QString &leyenda, int maximo)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto v = std::make_unique<QProgressDialog>(leyenda, QString(), 0, maximo);
    v->setWindowModality(Qt::ApplicationModal);
    v->setMinimumDuration(0);
    v->setAutoClose(false);
    v->setAutoReset(false);
    v->setValue(0);
    return v;
}

void avanzar(QProgressDialog *v, const QString &leyenda, int n)
{
    if (!v)
        return;
    if (!leyenda.isEmpty())
        v->setLabelText(leyenda);
    v->setValue(n);
}

// Columns that hold an article id, besides the article table's own key.
const char *const kColumnasArticulo = "'Id_Articulo', 'Id_ArtInsumo', 'Id_ArticuloInsumo', "
                                      "'Id_ArtBase', 'Id_ArtMaestro', 'Id_ArtDetalle'";

bool hayFilas(const QString &sql, qint64 entidad)
{
    auto q = LeerDtMod({ sql }, QStringLiteral("entidad"), entidad);
    return !q->isEmpty();
}

// Inserts the records as new rows of the current entity and branch; the base-article ids move to
// the new ids of the same file (0 when the base is not in it). Inside the caller's unit of work.
void insertarRegistros(
    std::vector<TRArticulo> &registros, const QString &tabla, QProgressDialog *progreso)
{
    const qint64 entidad = GetIdEntidad();
    const int sucursal = GetIdSucursal();
    auto ins = ConsultaDtMod({ QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(')
        + ListaColumnasRegistro(ColumnasArticulo(), SeEscribeEnAlta) + QStringLiteral(")VALUES(")
        + ListaValoresRegistro(ColumnasArticulo(), SeEscribeEnAlta) + QStringLiteral(")") });
    QHash<qint64, qint64> nuevos; // the file's id -> the new row's id
    std::vector<std::pair<qint64, qint64>> bases; // new id, the file's base id
    int n = 0;
    for (TRArticulo &a : registros) {
        a.IdEntidad = entidad;
        a.IdSucursal = sucursal;
        const qint64 idArchivo = a.IdArticulo;
        const qint64 base = a.IdArtBase;
        a.IdArtBase = 0;
        a.Codigo = a.Codigo.left(10); // the file allows 20, the column holds 10
        EnlazarRegistro(ColumnasArticulo(), a, *ins, SeEscribeEnAlta);
        try {
            ins->execSql();
        } catch (const platform::DatabaseError &error) {
            throw platform::DatabaseError(
                RegistroImportado(n + 1, a.Codigo, MotivoRegistroRechazado(error)));
        }
        a.IdArticulo = ins->lastInsertId();
        if (idArchivo != 0)
            nuevos.insert(idArchivo, a.IdArticulo);
        if (base != 0)
            bases.emplace_back(a.IdArticulo, base);
        avanzar(progreso, {}, ++n);
    }
    if (bases.empty())
        return;
    auto upd = ConsultaDtMod({ QStringLiteral("UPDATE ") + tabla
        + QStringLiteral(" SET Id_ArtBase = :base WHERE Id_Articulo = :id") });
    for (const auto &[id, base] : bases) {
        EnteroParam(upd->paramByName(QStringLiteral("base")), nuevos.value(base, 0));
        upd->paramByName(QStringLiteral("id")).setAsInteger(id);
        upd->execSql();
    }
}

// (table, column) of every base table of the company database with a column that holds an
// article id; names from the server's own catalogue.
std::vector<std::pair<QString, QString>> columnasConArticulos()
{
    std::vector<std::pair<QString, QString>> r;
    auto q = LeerDtMod({ QStringLiteral("SELECT C.TABLE_NAME, C.COLUMN_NAME"),
        QStringLiteral("FROM information_schema.COLUMNS C"),
        QStringLiteral("JOIN information_schema.TABLES T ON (T.TABLE_SCHEMA = C.TABLE_SCHEMA)"),
        QStringLiteral("  AND (T.TABLE_NAME = C.TABLE_NAME) AND (T.TABLE_TYPE = 'BASE TABLE')"),
        QStringLiteral("WHERE (C.TABLE_SCHEMA = DATABASE())"),
        QStringLiteral("  AND (C.COLUMN_NAME IN (") + QLatin1String(kColumnasArticulo)
            + QStringLiteral("))"),
        QStringLiteral("ORDER BY C.TABLE_NAME, C.COLUMN_NAME") });
    for (q->first(); !q->eof(); q->next())
        r.emplace_back(q->field(0).asString(), q->field(1).asString());
    return r;
}

QStringList referencias(const std::vector<std::pair<QString, QString>> &columnas)
{
    QStringList r;
    const QString tabla = TablaArticulos();
    const qint64 entidad = GetIdEntidad();
    // Names from the server's own catalogue, quoted all the same.
    const QString deLaEntidad = QStringLiteral("(SELECT Id_Articulo FROM ") + tabla
        + QStringLiteral(" WHERE Id_Entidad = :entidad)");
    for (const auto &[t, c] : columnas) {
        QString sql = QStringLiteral("SELECT 1 FROM `%1` WHERE `%2` IN ").arg(t, c) + deLaEntidad;
        if (t.compare(tabla, Qt::CaseInsensitive) == 0) {
            if (c == QLatin1String("Id_Articulo"))
                continue;
            // The entity's own articles are replaced with their bases; others' are not.
            sql = QStringLiteral("SELECT 1 FROM `%1` X WHERE (X.`%2` IN ").arg(t, c)
                + QStringLiteral(
                    "(SELECT Y.Id_Articulo FROM `%1` Y WHERE Y.Id_Entidad = :entidad))")
                      .arg(t)
                + QStringLiteral(" AND NOT (X.Id_Entidad <=> :entidad)");
        }
        if (hayFilas(sql + QStringLiteral(" LIMIT 1"), entidad))
            r << t + QLatin1Char('.') + c;
    }
    return r;
}

// The replacement's table locks: the articles for writing (and under the aliases of the check),
// every table that may point at them for reading, so that no workstation writes a row pointing
// at an article between the check and the replacement. Empty when a name could not be listed.
QString bloqueoImportacion(const std::vector<std::pair<QString, QString>> &columnas)
{
    const QString tabla = TablaArticulos();
    QStringList lista { tabla + QStringLiteral(" WRITE"), tabla + QStringLiteral(" AS X READ"),
        tabla + QStringLiteral(" AS Y READ") };
    QSet<QString> vistas { tabla.toLower() };
    for (const auto &par : columnas) {
        const QString &t = par.first;
        if (vistas.contains(t.toLower()))
            continue;
        vistas.insert(t.toLower());
        lista << t + QStringLiteral(" READ");
    }
    const QString bloqueo = lista.join(QStringLiteral(", "));
    return platform::UnitOfWork::isValidLockList(bloqueo) ? bloqueo : QString();
}

} // namespace

QStringList TablasQueUsanArticulosEntidad()
{
    if (!DtModArticulosListo())
        return {};
    return referencias(columnasConArticulos());
}

bool ExportarArticulosArchivo(const QString &archivo)
{
    if (!DtModArticulosListo())
        return false;
    auto ids = LeerDtMod(
        { QStringLiteral("SELECT Id_Articulo AS Id"), QStringLiteral("FROM ") + TablaArticulos(),
            QStringLiteral("WHERE Id_Entidad = :entidad"), QStringLiteral("ORDER BY Id_Articulo") },
        QStringLiteral("entidad"), GetIdEntidad());
    if (ids->isEmpty()) {
        MsjInformacion(QStringLiteral("La Entidad no tiene Artículos para exportar."));
        return false;
    }
    const QString error
        = QStringLiteral("ERROR: imposible acceder al archivo ") + MayusculasConAcentos(archivo);
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) {
        MsjError(error);
        return false;
    }
    const int total = ids->recordCount();
    auto progreso = ventanaProgreso(QStringLiteral("Exportando Articulos..."), total);
    int n = 0;
    for (ids->first(); !ids->eof(); ids->next()) {
        ++n;
        avanzar(
            progreso.get(), QStringLiteral("Exportando Articulos %1 de %2").arg(n).arg(total), n);
        TRArticulo a;
        // An article deleted meanwhile is written cleared, so the count still matches.
        CargarArticulo(ArtOrdXId, ids->field(0).asInteger(), a);
        f.write(CodificarRegistroArticulo(a));
    }
    progreso.reset();
    if (!f.commit()) {
        MsjError(error);
        return false;
    }
    RegistrarLog(QStringLiteral("Exportados %1 Artículos a ").arg(total) + archivo);
    return true;
}

bool ImportarArticulosArchivo(const QString &archivo)
{
    if (!DtModArticulosListo())
        return false;
    // A damaged or foreign file (not a whole number of records, an amount that is not a
    // number): nothing is read from it.
    std::vector<TRArticulo> registros;
    if (!LeerRegistrosArchivo(archivo, kErrorArchivo,
            QStringLiteral("El archivo no contiene Artículos."), TamanioRegistroArticulo,
            DecodificarRegistroArticulo, registros))
        return false;
    const int total = int(registros.size());

    const auto avisarUsadas = [](const QStringList &usadas) {
        MsjError(QStringLiteral("No se pueden importar Artículos: hay registros que usan los "
                                "Artículos de la Entidad (")
            + usadas.join(QStringLiteral(", ")) + QStringLiteral(")."));
    };
    if (const QStringList usadas = TablasQueUsanArticulosEntidad(); !usadas.isEmpty()) {
        avisarUsadas(usadas);
        return false;
    }

    quint8 tasa = 5;
    bool unaTasa = false;
    if (MsjConfirmacion(
            QStringLiteral("Utiliza un sola Tasa de IVA para los todos Artículos Importados?")))
        unaTasa = ServiciosExternosArticulos().SeleccionarTasaIVA(tasa) && tasa != 0;
    if (unaTasa) {
        const TImporte porcentaje
            = TImporte::DesdeDoubleAproximado(GetPorcentajeIVA(tasa), TModoRedondeo::Truncar);
        for (TRArticulo &a : registros) {
            a.IdTasaIva = tasa;
            a.PorcentajeAlicuotaIVA = porcentaje;
        }
    }

    if (!MsjConfirmacion(QStringLiteral("Esta operación es IRREVERSIBLE, \reliminará todos los "
                                        "Artículos de la Entidad \ry los reemplazará por los "
                                        "datos importados,\rContinua?")))
        return false;

    auto progreso = ventanaProgreso(QStringLiteral("Importando Artículos..."), total);
    bool ok = false;
    QString motivo;
    QStringList usadas;
    try {
        // Looked at again under the locks: a voucher may have been saved meanwhile, and none can
        // be saved between this check and the replacement.
        const auto columnas = columnasConArticulos();
        const QString bloqueo = bloqueoImportacion(columnas);
        if (bloqueo.isEmpty())
            throw platform::DatabaseError(
                QStringLiteral("No se pudo bloquear las tablas que usan los Artículos."));
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase(), bloqueo);
        if (unidad.isActive() && (usadas = referencias(columnas)).isEmpty()) {
            const QString tabla = TablaArticulos();
            auto del = ConsultaDtMod({ QStringLiteral("DELETE FROM ") + tabla
                + QStringLiteral(" WHERE Id_Entidad = :entidad") });
            del->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            del->execSql();
            insertarRegistros(registros, tabla, progreso.get());
            ok = unidad.commit();
        }
        if (!ok && usadas.isEmpty())
            motivo = unidad.errorText();
    } catch (const platform::DatabaseError &e) {
        ok = false;
        motivo = e.message();
    }
    progreso.reset();
    if (!usadas.isEmpty()) {
        avisarUsadas(usadas);
        return false;
    }
    if (!ok) {
        MsjError(kErrorArchivo + QLatin1Char('\n') + motivo);
        return false;
    }
    RegistrarLog(QStringLiteral("Importados %1 Artículos de ").arg(total) + archivo);
    MsjInformacion(QStringLiteral("Artículos importados con éxito."));
    return true;
}

void ExportarArticulos()
{
    if (DtModArticulosListo())
        ExportarAArchivoElegido(QStringLiteral("Guardar exportación de Artículos"), kFiltro,
            kNombre, &ExportarArticulosArchivo);
}

void ImportarArticulos()
{
    if (DtModArticulosListo())
        ImportarDeArchivoElegido(QStringLiteral("Abrir exportación de Artículos"), kFiltro, kNombre,
            &ImportarArticulosArchivo);
}
