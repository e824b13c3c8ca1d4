/*
 * Keeps the appointment settings in one shared in-memory copy, m_datos, read from a single row of
 * MedTurnosDatos. AbrirMedTurnosDatos reads that row, or inserts one and reads it back when there
 * is none; until it succeeds, EsDiaLaboral answers from default values and not from stored ones.
 * Saving replaces the copy only after the update went through. Changing an appointment's state is
 * a separate update that does not use the settings.
 */
#include "operations/turnos/dtmodmed.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

// Same order as Atiende, Sunday first, which EsDiaLaboral relies on when it turns a weekday number
// into an index. Each name serves both as column and as parameter name in the update.
const char *const kColumnasAtiende[7] = { "AtiendeDomingo", "AtiendeLunes", "AtiendeMartes",
    "AtiendeMiercoles", "AtiendeJueves", "AtiendeViernes", "AtiendeSabado" };

bool TRMedTurnosDatos::AtiendeAlgunDia() const
{
    for (bool d : Atiende)
        if (d)
            return true;
    return false;
}

// Gives the text of the first rule broken, so the user sees one problem at a time; empty means the
// settings can be used.
QString ErrorConfiguracionTurnos(const TRMedTurnosDatos &datos)
{
    // ArmarFilasAgenda returns no slots at all for a step under one minute.
    if (datos.BlockTurno < 1)
        return QStringLiteral("La duración de los turnos debe ser de al menos un minuto.");
    if (!datos.AtiendeAlgunDia())
        return QStringLiteral("Debe establecer al menos un día de atención.");
    return {};
}

TDtModMed &DtModMed()
{
    static TDtModMed m;
    return m;
}

bool TDtModMed::leer()
{
    // Cleared before anything can fail, so that a read without connection or row leaves defaults
    // and not the settings of an earlier read.
    m_datos = TRMedTurnosDatos();
    if (!DtModConectado())
        return false;
    // The oldest live row, so that two rows created at once by two workstations read as one.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM MedTurnosDatos"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("ORDER BY Id_MedTurnoDato"), QStringLiteral("LIMIT 1") });
    q->open();
    if (q->isEmpty())
        return false;
    m_datos.IdMedTurnoDato = EnteroCampo(*q, "Id_MedTurnoDato");
    for (size_t d = 0; d < 7; ++d)
        m_datos.Atiende[d] = EnteroCampo(*q, kColumnasAtiende[d]) != 0;
    m_datos.InicioJornada = Campo(*q, "InicioJornada").asTime();
    m_datos.FinJornada = Campo(*q, "FinJornada").asTime();
    m_datos.BlockTurno = int(EnteroCampo(*q, "BlockTurno"));
    m_datos.UsaProfesionales = EnteroCampo(*q, "UsaProfesionales") != 0;
    m_datos.UsaObrasSociales = EnteroCampo(*q, "UsaObrasSociales") != 0;
    return true;
}

bool TDtModMed::AbrirMedTurnosDatos()
{
    try {
        if (leer())
            return true;
        // The insert names only entity, branch and user; the second read brings the new row's id,
        // which saving needs, and the values the server gave the other columns.
        return CrearMedTurnosDatos() && leer();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo leer la configuración de los turnos: ") + e.message());
        // The exception may have come halfway through the fields, so a partly filled copy is
        // discarded.
        m_datos = TRMedTurnosDatos();
        return false;
    }
}

bool TDtModMed::CrearMedTurnosDatos()
{
    if (!DtModConectado())
        return false;
    return EjecutarDtMod({ QStringLiteral("INSERT INTO MedTurnosDatos(Id_Entidad, Id_Sucursal, "
                                          "Id_Usuario)VALUES(:entidad, :sucursal, :usuario);") },
        [](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
        });
}

bool TDtModMed::GrabarMedTurnosDatos(const TRMedTurnosDatos &datos)
{
    QStringList sql { QStringLiteral("UPDATE MedTurnosDatos SET") };
    // Both %1 are replaced, giving for instance "AtiendeLunes = :AtiendeLunes,". The trailing
    // comma is valid because the fixed columns follow.
    for (const char *columna : kColumnasAtiende)
        sql << QStringLiteral("  %1 = :%1,").arg(QLatin1String(columna));
    sql << QStringLiteral("  InicioJornada = :inicio, FinJornada = :fin, BlockTurno = :block,")
        << QStringLiteral("  UsaProfesionales = :profesionales, UsaObrasSociales = :obras,")
        << QStringLiteral("  Id_Usuario = :usuario")
        << QStringLiteral("WHERE (Id_MedTurnoDato = :id)");
    const bool ok = EjecutarDtMod(
        sql,
        [&](platform::Query &q) {
            for (size_t d = 0; d < 7; ++d)
                q.paramByName(QLatin1String(kColumnasAtiende[d])).setAsBoolean(datos.Atiende[d]);
            q.paramByName(QStringLiteral("inicio")).setValue(datos.InicioJornada);
            q.paramByName(QStringLiteral("fin")).setValue(datos.FinJornada);
            q.paramByName(QStringLiteral("block")).setAsInteger(datos.BlockTurno);
            q.paramByName(QStringLiteral("profesionales")).setAsBoolean(datos.UsaProfesionales);
            q.paramByName(QStringLiteral("obras")).setAsBoolean(datos.UsaObrasSociales);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            // The row is found by the id inside datos, so the caller has to edit a copy of the
            // loaded settings and not a fresh record.
            q.paramByName(QStringLiteral("id")).setAsInteger(datos.IdMedTurnoDato);
        },
        QStringLiteral("No se pudo grabar la configuración de los turnos"));
    // After a failed update the memory keeps the previous settings, which EsDiaLaboral goes on
    // using.
    if (ok)
        m_datos = datos;
    return ok;
}

bool TDtModMed::EsDiaLaboral(TDateTime fecha) const
{
    const int dia = DiaDeLaSemana(fecha); // 1 = Sunday
    // The range test comes first because it guards the index: Sunday, 1, reads Atiende[0] and
    // Saturday, 7, reads Atiende[6]; a number outside 1 to 7 is not a working day.
    return dia >= 1 && dia <= 7 && m_datos.Atiende[size_t(dia - 1)];
}

// Writes the state whatever the current one is, so the caller decides beforehand whether the
// change is allowed. Only the MedTurnos row is updated, stamped with the session's user; the rows
// of MedTurnosConceptos keep their state.
bool TDtModMed::CambiarEstadoTurno(qint64 idTurno, quint8 estado)
{
    if (!DtModConectado())
        return false;
    return EjecutarDtMod({ QStringLiteral("UPDATE MedTurnos"),
                             QStringLiteral("SET Estado:= :estado, Id_Usuario = :usuario"),
                             QStringLiteral("WHERE (Id_Turno = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            q.paramByName(QStringLiteral("id")).setAsInteger(idTurno);
        });
}
